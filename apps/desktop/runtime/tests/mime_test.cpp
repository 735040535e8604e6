/*
 * Checks the MIME type chosen from a path and its content in one table. The early rows hold
 * content without a known signature, so the extension decides, with text/html for an unknown or
 * absent one; the later rows set content against extension.
 */
#include "core/mime.hpp"

#include <gtest/gtest.h>

using orvanne::runtime::mime_type_for;

TEST(MimeType, ContentDecidesForRecognisedFormatsAndTheExtensionOtherwise) {
    struct Case {
        const char* path;
        std::string content;
        const char* mime;
    };
    // `font.bin` shows a signature winning over an extension, and `page.css` that blanks before
    // `<html` are skipped. `icon.svg` keeps its type even with an HTML doctype, and `<htmlish()`
    // is no `<html` tag, so `a.js` stays JavaScript.
    const Case cases[] = {
        {"a.js", "export {}", "text/javascript"},
        {"a.mjs", "export {}", "text/javascript"},
        {"a.css", "body{}", "text/css"},
        {"a.less", "@x: 1;", "text/css"},
        {"a.sass", "a", "text/css"},
        {"a.styl", "a", "text/css"},
        {"a.csv", "a,b", "text/csv"},
        {"a.ico", "x", "image/vnd.microsoft.icon"},
        {"a.json", "{}", "application/json"},
        {"a.jsonld", "{}", "application/ld+json"},
        {"a.mp4", "x", "video/mp4"},
        {"a.bin", "x", "application/octet-stream"},
        {"a.rtf", "x", "application/rtf"},
        {"a.txt", "x", "text/plain"},
        {"a.unknown", "x", "text/html"},
        {"noextension", "x", "text/html"},
        {"font.woff", "wOFFxxxx", "application/font-woff"},
        {"font.woff2", "wOF2xxxx", "application/font-woff"},
        {"font.bin", "wOF2xxxx", "application/font-woff"},
        {"page.js", "<!DOCTYPE html><html>", "text/html"},
        {"page.css", "\n  <html lang=fr>", "text/html"},
        {"image.txt", "\x89PNG\r\n\x1A\nrest", "image/png"},
        {"icon.svg", "<!DOCTYPE html>", "image/svg+xml"},
        {"icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
        {"a.js", "<htmlish()", "text/javascript"},
    };
    for (const Case& c : cases) EXPECT_EQ(mime_type_for(c.path, c.content), c.mime) << c.path << " " << c.content;
}
