/*
 * Chooses the MIME type of a served file. mime_type_for first lets sniff compare the content with
 * known signatures and HTML openings, then falls back to a table keyed by the path's extension,
 * and last to a default type. Content thus outranks the name: a "notes.txt" that starts with
 * "<html>" is served as text/html.
 */
#include "core/mime.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace orvanne::runtime {

namespace {

constexpr std::string_view kDefaultType = "text/html";

bool starts_with_bytes(std::string_view content, std::string_view magic) {
    return content.substr(0, magic.size()) == magic;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// An HTML document: after an optional byte-order mark and white space, a doctype or a
// leading html, head, body or comment tag.
bool looks_like_html(std::string_view content) {
    if (starts_with_bytes(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
    std::size_t i = 0;
    while (i < content.size() && std::isspace(static_cast<unsigned char>(content[i]))) ++i;
    // Sixteen bytes hold the longest tag, "<!doctype html" with 14, and the character after it
    // that is tested below.
    const std::string head = lower(content.substr(i, 16));
    for (const std::string_view tag : {"<!doctype html", "<html", "<head", "<body", "<!--"}) {
        if (head.rfind(tag, 0) == 0) {
            if (tag == "<!--") return true;
            const std::size_t end = tag.size();
            // The tag name must end here, so "<header>" does not pass for "<head": the character
            // at index 5 is "e".
            return head.size() == end || head[end] == '>' || head[end] == ' ' || head[end] == '\n' ||
                   head[end] == '\t' || head[end] == '\r';
        }
    }
    return false;
}

// The formats recognised by their content; plain text is deliberately absent.
std::optional<std::string_view> sniff(std::string_view content) {
    // The size must equal the number of entries, because a spare slot would hold an empty
    // signature, with which all content begins. Signatures containing a NUL byte give their
    // length, as a bare literal would be cut at it.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMagic{{
        {"wOFF", "application/font-woff"},
        {"wOF2", "application/font-woff"},
        {"\x89PNG\r\n\x1A\n", "image/png"},
        {"\xFF\xD8\xFF", "image/jpeg"},
        {"GIF87a", "image/gif"},
        {"GIF89a", "image/gif"},
        {"%PDF-", "application/pdf"},
        {std::string_view("\0asm", 4), "application/wasm"},
        {"PK\x03\x04", "application/zip"},
        {"\x1F\x8B", "application/gzip"},
        {"BM", "image/bmp"},
        {std::string_view("\0\0\1\0", 4), "image/vnd.microsoft.icon"},
    }};
    for (const auto& [magic, type] : kMagic) {
        if (starts_with_bytes(content, magic)) return type;
    }
    // Bytes 4 to 7 hold a RIFF file's size, so the format name is looked for at 8.
    if (content.size() >= 12 && starts_with_bytes(content, "RIFF") && content.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    if (content.size() >= 12 && content.substr(4, 4) == "ftyp") return "video/mp4";
    if (looks_like_html(content)) return "text/html";
    return std::nullopt;
}

// Only the last path component counts: "v1.2/readme" has no extension, and "a.tar.gz" gives "gz".
std::string_view extension_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::string mime_type_for_extension(std::string_view extension) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"bin", "application/octet-stream"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    }};
    for (const auto& [ext, type] : kTypes) {
        if (ext == extension) return std::string(type);
    }
    return std::string(kDefaultType);
}

std::string mime_type_for(std::string_view requested_path, std::string_view content) {
    const std::string_view extension = extension_of(requested_path);
    // An SVG file may open with "<!--", which looks_like_html would report as text/html, so its
    // extension decides alone.
    if (extension != "svg") {
        if (const auto sniffed = sniff(content)) return std::string(*sniffed);
    }
    return mime_type_for_extension(extension);
}

}  // namespace orvanne::runtime
