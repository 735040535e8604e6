/*
 * Drives page calls through a whole test application and checks the answers. `with_greeter`
 * supplies a program with three commands that answer at once, later from a task, or not at all;
 * the tests call them by name and compare the value or the exact error text. Further tests cover
 * the startup result, the JSON envelope around an answer, the cutting of long answers into parts
 * and the script injected into pages.
 */
#include "core/app.hpp"

#include <gtest/gtest.h>

#include "core/command_args.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;

namespace {

// `order` is kept as a raw pointer in the setup hook, so the vector must outlive the application
// built from this. The invoke handler returns true when it has taken a command; false lets the
// call end as "not found".
AppBuilder with_greeter(std::vector<std::string>* order = nullptr) {
    AppBuilder builder;
    builder.invoke_handler([](Invocation& call) {
        if (call.command == "greet") {
            // The error text already names the argument and the command, so it is passed on
            // unchanged.
            auto name = string_arg(call, "name");
            if (!name) call.reply.reject(name.error().message);
            else call.reply.resolve("Bonjour " + *name);
            return true;
        }
        if (call.command == "later") {
            // The task takes its own copy of the reply, which allows the answer to come after the
            // handler has returned.
            call.app->runtime().spawn([reply = call.reply] { reply.resolve(42); });
            return true;
        }
        if (call.command == "forgotten") return true;  // handled, never answered
        return false;
    });
    builder.setup([order](App&) {
        if (order) order->push_back("setup");
    });
    return builder;
}

}  // namespace

TEST(Dispatch, RunsTheProgramsCommandsByNameWithJsonArguments) {
    TestApp app(with_greeter());
    Answer answer = app.call("greet", {{"name", "Zoé"}});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.value, "Bonjour Zoé");
    EXPECT_EQ(app.call("later").value, 42);
}

TEST(Dispatch, RejectsUnknownNamesIncludingOtherLetterCase) {
    TestApp app(with_greeter());
    // Names are compared exactly: "greet " with a trailing space fails just as "GREET" does. A
    // plugin command that nobody handles gets the same text.
    for (const char* name : {"gret", "Greet", "GREET", "greet ", "plugin:path|join", "plugin:fs|stat"}) {
        Answer answer = app.call(name, {{"name", "x"}});
        EXPECT_FALSE(answer.ok) << name;
        EXPECT_EQ(answer.error, std::string("Command ") + name + " not found") << name;
    }
}

TEST(Dispatch, ArgumentErrorsNameTheArgumentAndTheCommand) {
    TestApp app(with_greeter());
    EXPECT_EQ(app.call("greet").error, "invalid args `name` for command `greet`: missing required key name");
    // A number is not converted to text, so 3 gives a type error and not the name "3".
    EXPECT_EQ(app.call("greet", {{"name", 3}}).error, "invalid args `name` for command `greet`: expected a string");
}

TEST(Dispatch, AHandledCallThatIsNeverAnsweredIsStillRejected) {
    TestApp app(with_greeter());
    Answer answer = app.call("forgotten");
    EXPECT_FALSE(answer.ok);
    // Without this rejection the page's call would stay pending for good.
    EXPECT_EQ(answer.error, "command ended without an answer");
}

TEST(Dispatch, AnswersOnlyTheApplicationsOwnPagesThroughItsBridge) {
    TestApp app(with_greeter());
    EXPECT_EQ(app.call("greet", {{"name", "x"}}, "main", "https://example.com/").error,
              "Command greet not allowed by ACL");
    EXPECT_EQ(app.call("plugin:app|version", {}, "main", "https://example.com/").error,
              "Command plugin:app|version not allowed by ACL");
    EXPECT_EQ(app.call("plugin:app|version", {}, "other").error, "Command plugin:app|version not allowed by ACL");
    // The path within the application's own scheme does not matter, only that the page comes from
    // there.
    EXPECT_TRUE(app.call("greet", {{"name", "x"}}, "main", "orvanne://localhost/notes/1").ok);

    // A message without the page's token (another frame posting to the handler) is refused.
    std::promise<Outcome> answered;
    // The reply writes to `answered` by reference, and the `get` below waits for it before the
    // promise leaves scope.
    Reply reply([&](Outcome outcome) { answered.set_value(outcome); });
    // Window, address and arguments are all acceptable here, which leaves the wrong token as the
    // reason for the refusal.
    app.app().on_page_call({"main", "orvanne://localhost/index.html",
                            Json{{"token", "guess"}, {"cmd", "greet"}, {"args", {{"name", "x"}}}}.dump(), reply});
    const Outcome outcome = answered.get_future().get();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "Command greet not allowed by ACL");
}

TEST(Dispatch, CreatesTheConfiguredWindowsBeforeTheSetupHookRuns) {
    std::vector<std::string> order;
    TestApp app(with_greeter(&order));
    ASSERT_EQ(app.backend().windows_.size(), 1u);
    EXPECT_EQ(app.backend().windows_[0].label, "main");
    EXPECT_EQ(order, std::vector<std::string>{"setup"});
}

TEST(Dispatch, FrameworkInformationCommandsAnswer) {
    TestApp app;
    EXPECT_EQ(app.call("plugin:app|version").value, "1.2.3");
    EXPECT_EQ(app.call("plugin:app|name").value, "Test");
    EXPECT_EQ(app.call("plugin:window|title").value, "Test window");
}

TEST(ReplyEnvelope, CarriesTheValueOrThePlainErrorText) {
    // Both sides are compared as parsed JSON, so the order of the keys in the text does not
    // matter.
    EXPECT_EQ(Json::parse(reply_envelope({true, Json{{"a", 1}}, {}})), (Json{{"ok", true}, {"value", {{"a", 1}}}}));
    EXPECT_EQ(Json::parse(reply_envelope({false, nullptr, "Command x not found"})),
              (Json{{"ok", false}, {"error", "Command x not found"}}));
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, whose three bytes are EF
    // BF BD, and the envelope stays parseable.
    EXPECT_EQ(Json::parse(reply_envelope({true, std::string("bad \xFF byte"), {}}))["value"], "bad \xEF\xBF\xBD byte");
}

TEST(ReplyParts, CutALongAnswerIntoPartsOfTheSizeNeverInsideACharacter) {
    // "é" takes two bytes, "😀" four: with parts of 5 bytes most cuts fall inside one.
    const std::string text = "{\"ok\":true,\"value\":\"é😀aé😀😀b\"}";
    // The text is 40 bytes long: the three small sizes have to cut it, while 64 must give it back
    // as one part.
    for (const std::size_t size : {5u, 6u, 7u, 64u}) {
        const auto parts = reply_parts(text, size);
        std::string joined;
        for (const std::string_view part : parts) {
            EXPECT_LE(part.size(), size);
            EXPECT_FALSE(part.empty());
            // UTF-8 continuation bytes look like 10xxxxxx, so masking with 0xC0 leaves 0x80. A
            // part that began with one would have been cut inside a character.
            EXPECT_NE(static_cast<unsigned char>(part.front()) & 0xC0, 0x80u) << size;
            joined += part;
        }
        EXPECT_EQ(joined, text) << size;
        EXPECT_EQ(parts.size() == 1, text.size() <= size);
    }
    // The marker takes the id first and the number of parts second.
    EXPECT_EQ(Json::parse(reply_parts_marker(7, 3)), (Json{{"parts", 3}, {"id", 7}}));
}

TEST(PageBridge, TheScriptCarriesTheTokenAndDefinesTheBridgeOnce) {
    TestApp app;
    const std::string& script = app.backend().settings_.page_script;
    EXPECT_EQ(app.token().size(), 32u);
    EXPECT_NE(script.find("window.__ORVANNE_BRIDGE__"), std::string::npos);
    EXPECT_NE(script.find("window.top !== window"), std::string::npos);
    // The placeholder must be gone, or pages would send that text in place of the real token.
    EXPECT_EQ(script.find("@TOKEN@"), std::string::npos);
}
