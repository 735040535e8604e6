/*
 * Checks the two parsers behind the application's configuration: version strings, and the JSON
 * document that describes the application and its windows. Both hand back a result that is false
 * when the input is refused.
 */
#include <gtest/gtest.h>

#include "core/app_config.hpp"
#include "core/semver.hpp"

using namespace orvanne::runtime;

TEST(SemVer, ParsesVersionsAndRefusesMalformedOnes) {
    EXPECT_EQ(*SemVer::parse("0.8.5"), (SemVer{0, 8, 5, "", ""}));
    EXPECT_EQ(*SemVer::parse("1.2.3-beta.1+build.5"), (SemVer{1, 2, 3, "beta.1", "build.5"}));
    // Among these, `01.2.3` fails for its leading zero and `1.2.3-` for the empty pre-release
    // after the dash.
    for (const char* bad : {"", "1", "1.2", "1.2.x", "01.2.3", "1.2.3-", "1..3", "v1.2.3"}) {
        EXPECT_FALSE(SemVer::parse(bad)) << bad;
    }
}

TEST(ApplicationConfig, ReadsWindowsWithDefaultsAndRefusesUnknownKeys) {
    // The first window has no label, url or height and the second nothing but a label, so the
    // defaults show up beside values that were set. The null `csp` must read as no policy at all.
    const Json document = Json::parse(R"({
      "productName": "P", "version": "1.0.0", "identifier": "org.example.p",
      "build": {"frontendDist": "dist", "devUrl": "http://127.0.0.1:5173"},
      "app": {"windows": [{"title": "T", "width": 1000, "minWidth": 500, "dragDropEnabled": false,
                           "windowEffects": {"effects": ["underWindowBackground"]}}, {"label": "second"}],
              "security": {"csp": null, "freezePrototype": false, "pattern": "brownfield"}}
    })");
    auto config = ApplicationConfig::parse(document);
    ASSERT_TRUE(config) << config.error().message;
    ASSERT_EQ(config->windows.size(), 2u);
    EXPECT_EQ(config->windows[0].label, "main");
    EXPECT_EQ(config->windows[0].url, "index.html");
    EXPECT_EQ(config->windows[0].width, 1000.0);
    EXPECT_EQ(config->windows[0].height, 600.0);
    EXPECT_EQ(config->windows[0].min_width, 500.0);
    EXPECT_FALSE(config->windows[0].drag_drop_enabled);
    EXPECT_EQ(config->windows[0].window_effects, std::vector<std::string>{"underWindowBackground"});
    EXPECT_EQ(config->windows[1].width, 800.0);
    EXPECT_FALSE(config->csp);

    // Both broken documents start as copies of the accepted one, so the single change is what gets
    // them refused.
    Json typo = document;
    typo["app"]["windows"][0]["widht"] = 3;
    EXPECT_NE(ApplicationConfig::parse(typo).error().message.find("unknown setting window.widht"), std::string::npos);
    Json wrong = document;
    wrong["build"]["devUrl"] = "not a url";
    EXPECT_FALSE(ApplicationConfig::parse(wrong));
}
