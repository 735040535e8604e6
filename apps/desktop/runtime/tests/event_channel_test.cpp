/*
 * Checks how messages reach a page through channels and events. `RecordingLink` takes the place of
 * the page and keeps what would have been delivered, so the tests can compare window, callback id
 * and message. Channels are tested for their numbering under several threads, the event bus for
 * who receives what, and a last test goes through the page's own event commands.
 */
#include <gtest/gtest.h>

#include "core/channel.hpp"
#include "core/event_bus.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;

namespace {

struct RecordingLink final : PageLink {
    struct Sent {
        std::string window;
        std::uint64_t id;
        Json message;
    };
    // Guards `sent` during deliveries from several threads; the tests read the list without it
    // only after the senders are done.
    std::mutex mutex;
    std::vector<Sent> sent;
    void deliver_text(const std::string& window, std::uint64_t id, std::string message) override {
        std::lock_guard lock(mutex);
        sent.push_back({window, id, Json::parse(message)});
    }
};

}  // namespace

TEST(Channel, NumbersMessagesInSendOrderAcrossThreads) {
    auto link = std::make_shared<RecordingLink>();
    Channel channel(link, "main", 9);
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&channel, t] {
            for (int i = 0; i < 50; ++i) channel.send(t * 100 + i);
        });
    }
    for (auto& s : senders) s.join();
    ASSERT_EQ(link->sent.size(), 200u);
    for (std::size_t i = 0; i < link->sent.size(); ++i) {
        // The position in the list must equal the number in the message, so numbering and delivery
        // have to happen as one step. Otherwise two threads could take numbers 5 and 6 and deliver
        // 6 first.
        EXPECT_EQ(link->sent[i].message["index"], i);
        EXPECT_EQ(link->sent[i].id, 9u);
    }
}

TEST(Channel, ReadsTheChannelArgumentForm) {
    EXPECT_EQ(Channel::id_from(Json{{"__channel__", 12}}), 12u);
    // The id must be a number inside the marker object; a string or a bare number is not taken for
    // a channel.
    EXPECT_EQ(Channel::id_from(Json{{"__channel__", "12"}}), std::nullopt);
    EXPECT_EQ(Channel::id_from(Json(12)), std::nullopt);
}

TEST(EventBus, DeliversToTheListenersOfTheEventUntilTheyUnlisten) {
    auto link = std::make_shared<RecordingLink>();
    EventBus bus(link);
    const auto first = *bus.listen("opened-file", "main", 1);
    const auto second = *bus.listen("opened-file", "main", 2);
    bus.listen("other", "main", 3);
    bus.emit("opened-file", Json{{"name", "a.md"}});
    ASSERT_EQ(link->sent.size(), 2u);
    // The "id" in the message is the one `listen` returned, not the callback id 1, which travels
    // beside the message.
    EXPECT_EQ(link->sent[0].message, (Json{{"event", "opened-file"}, {"id", first}, {"payload", {{"name", "a.md"}}}}));
    bus.unlisten("opened-file", second);
    bus.emit("opened-file", nullptr);
    // Only the first listener is left, so the count goes from 2 to 3.
    EXPECT_EQ(link->sent.size(), 3u);
    // Drops the window's listeners for every event, so neither of the next two emits adds a
    // delivery.
    bus.forget_window("main");
    bus.emit("opened-file", nullptr);
    bus.emit("other", nullptr);
    EXPECT_EQ(link->sent.size(), 3u);
}

TEST(EventBus, RefusesInvalidEventNames) {
    EventBus bus(std::make_shared<RecordingLink>());
    // An empty name, a space, a non-ASCII letter, a dot and a bar are each refused, while "/",
    // ":", "_" and "-" are allowed.
    for (const char* name : {"", "with space", "é", "a.b", "a|b"}) EXPECT_FALSE(bus.listen(name, "main", 1)) << name;
    for (const char* name : {"opened-file", "a/b:c_d-1"}) EXPECT_TRUE(bus.listen(name, "main", 1)) << name;
}

TEST(EventBus, ThePageListensThroughTheEventCommands) {
    TestApp app;
    Answer listen = app.call("plugin:event|listen", {{"event", "ping"}, {"target", {{"kind", "Any"}}}, {"handler", 5}});
    ASSERT_TRUE(listen.ok);
    EXPECT_TRUE(app.call("plugin:event|emit", {{"event", "ping"}, {"payload", {1, 2}}}).ok);
    app.backend().drain(1);
    auto sent = app.backend().deliveries();
    ASSERT_EQ(sent.size(), 1u);
    // The number the page gave as "handler" is the callback the event is delivered to.
    EXPECT_EQ(sent[0].callback_id, 5u);
    EXPECT_EQ(sent[0].message["payload"], Json::array({1, 2}));
    // The value answered by "listen" is the event id that "unlisten" needs.
    EXPECT_TRUE(app.call("plugin:event|unlisten", {{"event", "ping"}, {"eventId", listen.value}}).ok);
    EXPECT_FALSE(app.call("plugin:event|listen", {{"event", "bad name"}, {"handler", 5}}).ok);
}
