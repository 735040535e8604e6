/*
 * Checks which files a page's head needs for its first screen, and the prefetch that holds those
 * files ready. `first_screen_files` turns the HTML into a list of asset paths, an `AssetPrefetch`
 * is built from that list, and `serve_asset` may draw on it. The answers must be the same with and
 * without the prefetch.
 */
#include "core/asset_prefetch.hpp"

#include <gtest/gtest.h>

#include "core/asset_server.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;

namespace {

const AssetProvider& assets() {
    // Built on first use and kept until the process ends, so a prefetch may refer to it in any
    // test.
    static const AssetProvider provider(fixture_assets());
    return provider;
}

}  // namespace

TEST(FirstScreenFiles, NamesThePageOwnScriptsStyleSheetsAndPreloadsInOrder) {
    struct Case {
        const char* html;
        const char* page;
        std::vector<std::string> files;
    };
    // References are resolved against the page: "b.js?v=2#x" on "/docs/index.html" becomes
    // "/docs/b.js", without query and fragment. Tag and attribute names match in any letter case.
    const Case cases[] = {
        {R"(<head><script type="module" blocking="render" crossorigin src="./assets/a.js"></script>
            <link rel="stylesheet" crossorigin href="./assets/a.css">
            <link rel="preload" href="./assets/f.woff2" as="font" crossorigin></head>)",
         "/index.html", {"/assets/a.js", "/assets/a.css", "/assets/f.woff2"}},
        {R"(<HEAD><SCRIPT SRC='/top.js'></SCRIPT><LINK REL="modulepreload" HREF="b.js?v=2#x"></HEAD>)", "/docs/index.html",
         {"/top.js", "/docs/b.js"}},
        // Not fetched for the first screen, or not the page's own files.
        {R"(<head><link rel="icon" href="./favicon.svg"><script data-src="./x.js"></script>
            <script src="https://cdn.example/x.js"></script><link rel="stylesheet" href="//cdn.example/x.css">
            <script src="data:text/javascript,1"></script><script>inline()</script></head>)",
         "/index.html", {}},
        // Only the head counts; a tag cut short ends the list.
        {R"(<head></head><body><script src="./late.js"></script></body>)", "/index.html", {}},
        {R"(<head><script src="./a.js"></script><link rel="stylesheet" href="./b.css")", "/index.html", {"/a.js"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_screen_files(c.html, c.page), c.files) << c.html;
    }
}

TEST(AssetPrefetch, HandsEachPrefetchedFileOutOnceWithTheTableBytes) {
    const std::string script = "/assets/index-Ab3_x-9Z.js";
    const std::string sheet = "/assets/index-Qq1_2-3W.css";
    // The script is listed twice and one file does not exist. Neither may fail the construction,
    // and the duplicate must not allow a second `take`.
    AssetPrefetch prefetch(assets(), {script, sheet, "/assets/absent.js", script});
    EXPECT_EQ(prefetch.take(sheet), assets().get(sheet));
    EXPECT_EQ(prefetch.take(script), assets().get(script));
    // Used up, absent and never listed paths all give an empty result.
    for (const std::string& again : {script, sheet, std::string("/assets/absent.js"), std::string("/index.html")}) {
        EXPECT_FALSE(prefetch.take(again)) << again;
    }
}

TEST(AssetPrefetch, ServesTheSameAnswersAsTheTableAlone) {
    const std::string shell = *assets().get("/index.html");
    const std::vector<std::string> files = first_screen_files(shell, "/index.html");
    ASSERT_EQ(files, std::vector<std::string>{"/assets/index-Ab3_x-9Z.js"});
    AssetPrefetch prefetch(assets(), files);
    // The repeated script finds its prefetched copy already taken and must come from the table, as
    // must "/" and the missing file, which were never prefetched.
    for (const char* request : {"/assets/index-Ab3_x-9Z.js", "/assets/index-Ab3_x-9Z.js", "/", "/missing.js"}) {
        auto direct = serve_asset(assets(), request);
        auto prefetched = serve_asset(assets(), request, &prefetch);
        ASSERT_TRUE(direct && prefetched) << request;
        EXPECT_EQ(prefetched->body, direct->body) << request;
        EXPECT_EQ(prefetched->mime_type, direct->mime_type) << request;
    }
}
