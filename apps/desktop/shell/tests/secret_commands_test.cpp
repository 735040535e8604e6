// The credential store commands against a real Secret Service (gnome-keyring, started by
// with_keyring.sh), and without one (a session bus address where nothing listens).
#include <gtest/gtest.h>

#include "lib/credential_store.hpp"
#include "lib/invoke_handler.hpp"
#include "support/test_app.hpp"

using namespace orvanne::shell;
using namespace orvanne::runtime::testing;
using orvanne::runtime::AppBuilder;
using orvanne::runtime::Json;

namespace {

// Returning the temporary directly builds the application in the caller's variable, with no move.
// Each test gets its own application, but the stored items live in the service and outlast it.
TestApp shell_app() {
    AppBuilder builder;
    builder.invoke_handler(invoke_handler);
    return TestApp(std::move(builder));
}

}  // namespace

// Needs a store without a "sync-password" at the start. Another test in this suite stores one and
// leaves it there, so this test relies on running first, against a fresh keyring.
TEST(SecretCommands, StoreReadReplaceAndDeleteEachNameOnItsOwn) {
    TestApp app = shell_app();
    EXPECT_EQ(app.call("get_secret", {{"name", "sync-password"}}).value, nullptr) << "never set";
    EXPECT_EQ(app.call("delete_secret", {{"name", "sync-password"}}).value, nullptr) << "nothing to delete is no error";

    // Multi-byte characters, quotes and a backslash must survive both the JSON arguments and the
    // store unchanged.
    const std::string key = "sk-clé-Ω-🔑 \"quoted\" \\ end";
    Answer set = app.call("set_secret", {{"name", "ai-api-key"}, {"value", key}});
    ASSERT_TRUE(set.ok) << set.error;
    EXPECT_EQ(set.value, nullptr);
    EXPECT_EQ(app.call("get_secret", {{"name", "ai-api-key"}}).value, key);

    // Both names hold a value before one is replaced and deleted, so a change that touched the
    // wrong item would be seen.
    ASSERT_TRUE(app.call("set_secret", {{"name", "sync-password"}, {"value", "mot de passe"}}).ok);
    ASSERT_TRUE(app.call("set_secret", {{"name", "ai-api-key"}, {"value", "sk-second"}}).ok);
    EXPECT_EQ(app.call("get_secret", {{"name", "ai-api-key"}}).value, "sk-second") << "a second set replaces";
    EXPECT_EQ(app.call("get_secret", {{"name", "sync-password"}}).value, "mot de passe");

    EXPECT_EQ(app.call("delete_secret", {{"name", "ai-api-key"}}).value, nullptr);
    EXPECT_EQ(app.call("get_secret", {{"name", "ai-api-key"}}).value, nullptr);
    EXPECT_EQ(app.call("get_secret", {{"name", "sync-password"}}).value, "mot de passe") << "the other name stays";
}

TEST(SecretCommands, KeepValuesWholeIncludingEmptyOnesAndNulCharacters) {
    TestApp app = shell_app();
    // The length is given because the literal alone would end at the NUL: 5 bytes for "avant", 1
    // for the NUL and 6 for "après", whose "è" takes two, make 12.
    const std::string with_nul("avant\0après", 12);
    ASSERT_TRUE(app.call("set_secret", {{"name", "nul"}, {"value", with_nul}}).ok);
    EXPECT_EQ(app.call("get_secret", {{"name", "nul"}}).value, with_nul);
    ASSERT_TRUE(app.call("set_secret", {{"name", "vide"}, {"value", ""}}).ok);
    // An empty stored value reads back as an empty string, distinct from the null that a name
    // never set gives.
    EXPECT_EQ(app.call("get_secret", {{"name", "vide"}}).value, "");
}

TEST(SecretCommands, RefuseANameThatIsEmptyOrHoldsANulAndLeaveTheOtherItemsAlone) {
    TestApp app = shell_app();
    // This item is the bait: if "a\0b" were cut at its NUL, the set or delete below would hit "a".
    ASSERT_TRUE(app.call("set_secret", {{"name", "a"}, {"value", "première"}}).ok);
    const std::string with_nul("a\0b", 3);
    // Three names go through three commands, nine refusals in all. The single NUL has length 1, so
    // it gets the NUL message and not the one for an empty name.
    for (const auto& [name, error] : std::vector<std::pair<std::string, std::string>>{
             {with_nul, "Nom de secret invalide : il contient un caractère nul"},
             {std::string("\0", 1), "Nom de secret invalide : il contient un caractère nul"},
             {"", "Nom de secret vide"}}) {
        for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
                 {"set_secret", {{"name", name}, {"value", "seconde"}}},
                 {"get_secret", {{"name", name}}},
                 {"delete_secret", {{"name", name}}}}) {
            const Answer answer = app.call(command, args);
            // The label prints the name's length, as the name itself may be empty or hold a NUL.
            EXPECT_FALSE(answer.ok) << command << " " << name.size();
            EXPECT_EQ(answer.error, error) << command << " " << name.size();
        }
    }
    EXPECT_EQ(app.call("get_secret", {{"name", "a"}}).value, "première") << "\"a\\0b\" is not \"a\"";
}

TEST(SecretCommands, ItemsBelongToTheApplicationsService) {
    TestApp app = shell_app();
    ASSERT_TRUE(app.call("set_secret", {{"name", "sync-password"}, {"value", "à nous"}}).ok);
    // Reads past the command, straight from the store. The result has two layers: the outer one
    // tells whether the read worked, the inner one whether an item was found.
    const auto ours = read_secret(app.app().context().config.identifier, "sync-password");
    ASSERT_TRUE(ours);
    EXPECT_EQ(*ours, std::optional<std::string>("à nous"));
    const auto elsewhere = read_secret("org.example.other", "sync-password");
    ASSERT_TRUE(elsewhere);
    // The lookup succeeds but finds nothing, so the same name under another service is a separate
    // item.
    EXPECT_EQ(*elsewhere, std::nullopt);
}

TEST(SecretCommands, RefuseMissingArgumentsBeforeTouchingTheStore) {
    TestApp app = shell_app();
    EXPECT_EQ(app.call("set_secret", {{"name", "x"}}).error,
              "invalid args `value` for command `set_secret`: missing required key value");
    EXPECT_EQ(app.call("get_secret", {{"name", 3}}).error, "invalid args `name` for command `get_secret`: expected a string");
}

// With no service to reach, a message about the name shows that the name is checked before any
// connection is tried.
TEST(SecretCommandsWithoutService, RefuseAnInvalidNameBeforeReachingTheStore) {
    TestApp app = shell_app();
    EXPECT_EQ(app.call("set_secret", {{"name", std::string("a\0b", 3)}, {"value", "x"}}).error,
              "Nom de secret invalide : il contient un caractère nul");
    EXPECT_EQ(app.call("get_secret", {{"name", ""}}).error, "Nom de secret vide");
}

TEST(SecretCommandsWithoutService, RejectWithTheSystemsTextAndNeverTheValue) {
    TestApp app = shell_app();
    const std::string value = "très-secret-4242";
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"set_secret", {{"name", "ai-api-key"}, {"value", value}}},
             {"get_secret", {{"name", "ai-api-key"}}},
             {"delete_secret", {{"name", "ai-api-key"}}}}) {
        const Answer answer = app.call(command, args);
        EXPECT_FALSE(answer.ok) << command;
        // The wording depends on the system, so the test only asks for some text and prints it for
        // the log.
        EXPECT_FALSE(answer.error.empty()) << command;
        // Only set_secret is given the value, so that is the call whose error could repeat it.
        EXPECT_EQ(answer.error.find(value), std::string::npos) << command;
        std::cout << command << ": " << answer.error << "\n";
    }
}
