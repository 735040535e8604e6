/*
 * Checks the path from a request to an embedded file. `serve_asset` maps a request to a table
 * entry and a MIME type, falling back to the page shell, while the table itself finds entries by
 * exact path and unpacks their Brotli bodies. The remaining tests cover the script hashes and
 * damaged compressed data. All of them share one provider over the fixture files.
 */
#include "core/asset_server.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/test_app.hpp"

using namespace orvanne::runtime;

namespace {

const AssetProvider& assets() {
    static const AssetProvider provider(fixture_assets());
    return provider;
}

// Dereferenced unchecked, so the fixture must contain "/index.html".
std::string shell() { return *assets().get("/index.html"); }

}  // namespace

TEST(AssetServer, AnswersEachRequestWithTheRightFileAndType) {
    struct Case {
        const char* request;
        const char* file;
        const char* mime;
    };
    // The rows cover each way to a file: an empty path or "/" means the index page, "%20" is
    // decoded to a space, "/about" finds "about.html", and "/docs" finds its index with or without
    // the slash. Both font formats are reported with the same type.
    const Case cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/assets/index-Ab3_x-9Z.js", "/assets/index-Ab3_x-9Z.js", "text/javascript"},
        {"/assets/index-Qq1_2-3W.css", "/assets/index-Qq1_2-3W.css", "text/css"},
        {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        {"/assets/jetbrains-mono-latin-400-normal-Ab12Cd34.woff", "/assets/jetbrains-mono-latin-400-normal-Ab12Cd34.woff",
         "application/font-woff"},
        {"/assets/jetbrains-mono-latin-400-normal-Ef56Gh78.woff2",
         "/assets/jetbrains-mono-latin-400-normal-Ef56Gh78.woff2", "application/font-woff"},
        {"/assets/notes%20file.txt", "/assets/notes file.txt", "text/plain"},
        {"/about", "/about.html", "text/html"},
        {"/docs/", "/docs/index.html", "text/html"},
        {"/docs", "/docs/index.html", "text/html"},
    };
    for (const Case& c : cases) {
        auto response = serve_asset(assets(), c.request);
        ASSERT_TRUE(response) << c.request;
        EXPECT_EQ(response->body, *assets().get(c.file)) << c.request;
        EXPECT_EQ(response->mime_type, c.mime) << c.request;
    }
}

TEST(AssetServer, AnswersUnknownPathsWithThePageShellAsHtml) {
    // The type follows the file served and not the one requested, so "/missing.js" comes back as
    // HTML. "/a%zz" holds an invalid escape and must fall back as well, not fail.
    for (const char* request : {"/notes/42", "/missing.js", "/assets/gone.css", "/deep/er/path.png", "/a%zz"}) {
        auto response = serve_asset(assets(), request);
        ASSERT_TRUE(response) << request;
        EXPECT_EQ(response->body, shell()) << request;
        EXPECT_EQ(response->mime_type, "text/html") << request;
    }
}

TEST(AssetTable, FindsEveryEntryAndNothingElse) {
    std::set<std::string> paths;
    for (const AssetEntry& entry : assets().iterate()) {
        paths.insert(std::string(entry.path));
        auto body = assets().get(entry.path);
        ASSERT_TRUE(body) << entry.path;
        // The entry holds the compressed bytes and `get` returns the unpacked ones, so both ways
        // must agree.
        EXPECT_EQ(*body, *brotli_decompress(entry.body));
    }
    // The paths are collected in a set, so a duplicate entry would lower this number.
    EXPECT_EQ(paths.size(), 10u);
    EXPECT_TRUE(paths.contains("/index.html"));
    // The table does no mapping of its own: letter case, the leading slash and the full name all
    // count, and the empty path that `serve_asset` accepts finds nothing.
    for (const char* absent : {"/Index.html", "index.html", "/index.htm", "/assets/", "/favicon.svg/", ""}) {
        EXPECT_FALSE(assets().get(absent)) << absent;
    }
}

TEST(AssetTable, ListsOneHashPerScriptInWalkOrder) {
    const std::vector<std::string> expected = {
        "'sha256-17zJphSN0A+l6TF0XqDZPk75FrYL8l2GK9ojht2v1TM='",  // assets/core-Zz09_-aB.js
        "'sha256-riIIlQP2+J7FwzMiLRrc1Vfb1v1zA97fwLiPuMWLUwA='",  // assets/index-Ab3_x-9Z.js
    };
    EXPECT_EQ(assets().script_hashes("index.html"), expected);
    // A SHA-256 digest has 32 bytes, which make 44 Base64 characters; with "sha256-" (7) and the
    // two quotes that gives 53.
    for (const std::string& hash : expected) EXPECT_EQ(hash.size(), 53u);
}

TEST(Brotli, RefusesACorruptOrTruncatedStream) {
    const AssetEntry& entry = assets().iterate().front();
    // Half a stream may decode without error up to the cut, so the function must also insist on
    // reaching its end.
    EXPECT_FALSE(brotli_decompress(entry.body.substr(0, entry.body.size() / 2)));
    EXPECT_FALSE(brotli_decompress("not brotli at all"));
}
