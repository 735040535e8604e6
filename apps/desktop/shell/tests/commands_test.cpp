/*
 * Tests the two inline commands, the JSON text of an opened file and the lookup of command names.
 * Some tests call the functions directly, others go through a TestApp built by shell_builder,
 * which shares its PendingOpen with the test. UserVariables fixes the user variables of the
 * process, so it has to be in place before a name is asked for.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <stdexcept>

#include "lib/commands/get_os_username.hpp"
#include "lib/commands/take_opened_file.hpp"
#include "lib/invoke_handler.hpp"
#include "support/test_app.hpp"

using namespace orvanne::shell;
using namespace orvanne::runtime::testing;
using orvanne::runtime::AppBuilder;
using orvanne::runtime::Json;

namespace {

// Sets the three user variables for one test and puts the old values back afterwards.
class UserVariables {
public:
    // A variable that is missing from the map, or null in it, is unset; an empty string sets it to
    // empty. The three are always replaced together, so a value from the real session cannot leak
    // into a test.
    explicit UserVariables(std::map<std::string, const char*> values) {
        for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
            const char* old = std::getenv(name);
            // nullopt records "was not set", which the destructor must tell apart from "was
            // empty".
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto value = values.find(name);
            if (value == values.end() || !value->second) ::unsetenv(name);
            else ::setenv(name, value->second, 1);
        }
    }
    ~UserVariables() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The caller can keep its own pointer to the state and fill the slot before the application
// exists.
AppBuilder shell_builder(std::shared_ptr<PendingOpen> pending) {
    AppBuilder builder;
    builder.manage(std::move(pending)).invoke_handler(invoke_handler);
    return builder;
}

}  // namespace

// Being set is what counts, not being filled: an empty USER wins over "other". A value that is not
// UTF-8 is passed over, so "bad\xFF" gives way to "valid". Spaces are kept.
TEST(GetOsUsername, TakesTheFirstSetVariableInOrderAsItStands) {
    struct Case {
        const char* user;
        const char* username;
        const char* logname;
        const char* expected;
    };
    const Case cases[] = {
        {"zoe", "other", "third", "zoe"},
        {"", "other", "third", ""},
        {nullptr, "other", "third", "other"},
        {nullptr, nullptr, "third", "third"},
        {nullptr, nullptr, nullptr, ""},
        {" spaced ", nullptr, nullptr, " spaced "},
        {"bad\xFF", "valid", nullptr, "valid"},
        {"Zoé", nullptr, nullptr, "Zoé"},
    };
    for (const Case& c : cases) {
        UserVariables vars({{"USER", c.user}, {"USERNAME", c.username}, {"LOGNAME", c.logname}});
        EXPECT_EQ(get_os_username(), c.expected);
    }
}

TEST(TakeOpenedFile, DeliversThePendingFileOnceAndNullAfterwards) {
    auto pending = std::make_shared<PendingOpen>();
    // Quotes, a backslash, a carriage return, a tab and a control byte have to survive the trip
    // through JSON.
    const std::string content = "# Titre\n\"cité\" \\ chemin\r\n\ttab \x01";
    pending->store({"note.md", "docs/note.md", content});
    TestApp app(shell_builder(pending));
    Answer first = app.call("take_opened_file");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.value, (Json{{"name", "note.md"}, {"path", "docs/note.md"}, {"content", content}}));
    // The raw text is compared as well, because equality of parsed objects does not depend on the
    // order of their keys.
    EXPECT_EQ(first.wire, "{\"ok\":true,\"value\":" + opened_file_json({"note.md", "docs/note.md", content}) + "}")
        << "the page receives the keys in the order name, path, content";
    EXPECT_EQ(app.call("take_opened_file").value, nullptr);
    EXPECT_EQ(app.call("take_opened_file").value, nullptr);
}

// An empty slot and a poisoned lock look the same to the page. The poisoned one held a file, which
// shows that poisoning hides what was stored before it.
TEST(TakeOpenedFile, AnswersNullWhenNothingIsPendingOrTheLockIsPoisoned) {
    PendingOpen empty;
    EXPECT_EQ(take_opened_file(empty), "null");

    PendingOpen poisoned;
    poisoned.store({"a.md", "a.md", "x"});
    // with_lock passes the exception on after poisoning the lock, so the caller still sees the
    // failure.
    EXPECT_THROW(poisoned.with_lock([](auto&) { throw std::runtime_error("holder failed"); }), std::runtime_error);
    EXPECT_EQ(take_opened_file(poisoned), "null");
    EXPECT_FALSE(poisoned.store({"b.md", "b.md", "y"}));
}

TEST(OpenedFileJson, IsCompactWithKeysInOrderAndStandardEscapes) {
    EXPECT_EQ(opened_file_json({"a \"b\".md", "C:\\x\\a.md", "l1\nl2\t\x01é"}),
              "{\"name\":\"a \\\"b\\\".md\",\"path\":\"C:\\\\x\\\\a.md\",\"content\":\"l1\\nl2\\t\\u0001é\"}");
}

TEST(InvokeHandler, AnswersTheProgramsCommandsAndRejectsOtherNames) {
    UserVariables vars({{"USER", "camille"}, {"USERNAME", nullptr}});
    TestApp app(shell_builder(std::make_shared<PendingOpen>()));
    EXPECT_EQ(app.call("get_os_username").value, "camille");
    EXPECT_EQ(app.call("take_opened_file").value, nullptr);
    // A shortened name, other letter cases, an added character and the empty name: the lookup
    // takes exact matches only.
    for (const char* name : {"get_os_user", "Get_os_username", "GET_OS_USERNAME", "take_opened_file2", ""}) {
        Answer answer = app.call(name);
        EXPECT_FALSE(answer.ok) << name;
        EXPECT_EQ(answer.error, std::string("Command ") + name + " not found");
    }
}
