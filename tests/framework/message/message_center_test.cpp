/*
 * Pins down how the message center registers, removes and calls handlers, above all when a handler
 * changes the list while it is being walked. Most tests append one character per call to a shared
 * log, so one string comparison checks both who was called and in what order. A handler is
 * recognised by its object and method, or by the key address given to FromFunction, so a test can
 * build an equal handler later to remove an earlier one. The last test looks at the message object
 * itself instead of the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "framework/message/message_center.h"

using Zeph::Message;
using Zeph::MessageCenter;
using Zeph::MessageEventHandler;

namespace {

// The case of the letter tells the two methods apart: with id 'b', OnA writes b and OnB writes B.
// Their parameters differ in const, so Bind has to accept both forms.
struct Listener {
    std::string* log;
    char id;
    void OnA(Message&) { *log += id; }
    void OnB(const Message&) { *log += char(id - 'a' + 'A'); }
};

class MessageCenterTest : public ::testing::Test {
protected:
    // The center is process-wide: every test starts from an empty table.
    void SetUp() override { Center().RemoveAllListener(); }
    // Handlers left by a test refer to its local variables, which no longer exist here, so they
    // must go before anything else sends a message.
    void TearDown() override { Center().RemoveAllListener(); }
    static MessageCenter& Center() { return MessageCenter::Instance(); }
    void Send(const char* name) { Center().SendMessage(name, {}); }
    std::string log;
};

} // namespace

TEST_F(MessageCenterTest, EqualHandlersRegisterOncePerNameAndCallInOrder) {
    Listener a{&log, 'a'}, b{&log, 'b'};
    Center().AddListener("A", MessageEventHandler::Bind(&b, &Listener::OnA));
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Center().AddListener("A", MessageEventHandler::Bind(&b, &Listener::OnA)); // duplicate
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnB)); // other method
    Center().AddListener("B", MessageEventHandler::Bind(&a, &Listener::OnA)); // other name
    Send("A");
    // The duplicate b neither adds a call, which would give "bbaA", nor moves b behind a, which
    // would give "abA".
    EXPECT_EQ(log, "baA");
    log.clear();
    Send("B");
    Send("a"); // names are case-sensitive
    EXPECT_EQ(log, "a");
}

TEST_F(MessageCenterTest, HandlerBuiltAnewRemovesTheRegistration) {
    Listener a{&log, 'a'}, b{&log, 'b'};
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Center().AddListener("A", MessageEventHandler::Bind(&b, &Listener::OnA));

    // Not registered, or under an absent name: nothing happens.
    Center().RemoveListener("A", MessageEventHandler::Bind(&a, &Listener::OnB));
    Center().RemoveListener("Z", MessageEventHandler::Bind(&a, &Listener::OnA));
    // Both registrations survive: the same object with another method is a different handler, and
    // so is an equal handler under another name.
    EXPECT_EQ(Center().ListenerCount("A"), 2);

    Center().RemoveListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Send("A");
    EXPECT_EQ(log, "b");

    Center().RemoveListener("A", MessageEventHandler::Bind(&b, &Listener::OnA));
    EXPECT_FALSE(Center().HasListener("A")); // last handler gone: name gone
    Send("A");                                // dropped silently
    EXPECT_EQ(log, "b");
}

TEST_F(MessageCenterTest, HandlerAddedDuringDispatchWaitsForTheNextMessage) {
    Listener late{&log, 'l'};
    // The address of key identifies the handler, since two lambdas cannot be compared with each
    // other.
    int key = 0;
    Center().AddListener("A", MessageEventHandler::FromFunction(&key, [&](Message&) {
        log += '0';
        // This runs on each call. At the second send the late listener is already registered, so
        // adding it again changes nothing and it is called once.
        Center().AddListener("A", MessageEventHandler::Bind(&late, &Listener::OnA));
    }));
    Send("A");
    EXPECT_EQ(log, "0");
    Send("A");
    EXPECT_EQ(log, "00l");
}

// Three handlers 0, 1, 2 under "A"; one of them acts on its first call.
TEST_F(MessageCenterTest, RemovalDuringDispatchCallsNobodyTwiceAndSkipsTheRemoved) {
    // The first string is the log of the send during which the change is made, the second that of
    // the next send. The act function receives the handler factory, so it can remove or re-add any
    // of the three.
    struct Case {
        const char* what;
        int actor;
        std::function<void(MessageCenter&, const std::function<MessageEventHandler(int)>&)> act;
        const char* first;
        const char* second;
    };
    // In the re-adding case, 0 has already run when it moves to the end, so the current send stays
    // "012" rather than "0120" and the next gives "120". When 1 removes everyone, 2 loses its turn
    // in the same send, which leaves "01".
    const Case cases[] = {
        {"removes itself", 0, [](auto& c, auto& h) { c.RemoveListener("A", h(0)); }, "012", "12"},
        {"removes a later one", 0, [](auto& c, auto& h) { c.RemoveListener("A", h(2)); }, "01", "01"},
        {"removes an earlier one", 2, [](auto& c, auto& h) { c.RemoveListener("A", h(0)); }, "012", "12"},
        {"removes and re-adds itself", 0,
         [](auto& c, auto& h) { c.RemoveListener("A", h(0)); c.AddListener("A", h(0)); }, "012", "120"},
        {"removes everyone", 1,
         [](auto& c, auto& h) { for (int i = 0; i < 3; ++i) c.RemoveListener("A", h(i)); }, "01", ""},
        {"clears the center", 1, [](auto& c, auto&) { c.RemoveAllListener(); }, "01", ""},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The fixture clears the center once per test, not once per case, so leftovers of the
        // previous case are removed here.
        Center().RemoveAllListener();
        log.clear();
        int keys[3];
        // Limits the change to one call, so that the second send shows only its lasting effect.
        bool acted = false;
        // A std::function instead of auto, because the lambda refers to itself by name and needs a
        // known type for that.
        std::function<MessageEventHandler(int)> handler = [&](int i) {
            // The index is captured by value: the factory's parameter is gone by the time a
            // message arrives.
            return MessageEventHandler::FromFunction(&keys[i], [&, i](Message&) {
                log += char('0' + i);
                if (i == tc.actor && !acted) {
                    acted = true;
                    tc.act(Center(), handler);
                }
            });
        };
        for (int i = 0; i < 3; ++i) Center().AddListener("A", handler(i));
        Send("A");
        EXPECT_EQ(log, tc.first);
        log.clear();
        Send("A");
        EXPECT_EQ(log, tc.second);
        // The name must be registered exactly when the second send is expected to reach somebody.
        EXPECT_EQ(Center().HasListener("A"), *tc.second != '\0');
    }
}

TEST_F(MessageCenterTest, NestedDispatchOfTheSameNameKeepsRemovalsUntilTheOuterEnds) {
    int keys[3];
    bool resent = false;
    // Built for removal only. The body is empty, but the shared key address makes it equal to the
    // registered handler.
    auto h = [&](int i) { return MessageEventHandler::FromFunction(&keys[i], [](Message&) {}); };
    Center().AddListener("A", MessageEventHandler::FromFunction(&keys[0], [&](Message&) {
        log += '0';
        // Without this flag each nested send would start another and the recursion would never
        // end.
        if (!resent) {
            resent = true;
            Send("A");
        }
    }));
    Center().AddListener("A", MessageEventHandler::FromFunction(&keys[1], [&](Message&) {
        log += '1';
        // Two walks over the list are in progress at this point. The removed handler must not be
        // called again, yet the outer walk still has to find 2 in its place.
        Center().RemoveListener("A", h(1));
    }));
    Center().AddListener("A", MessageEventHandler::FromFunction(&keys[2], [&](Message&) { log += '2'; }));
    Send("A");
    EXPECT_EQ(log, "00122"); // outer 0, inner 0 1 2, outer skips the removed 1, then 2
    log.clear();
    Send("A");
    // With no dispatch running any more, 1 is gone for good and the other two keep their order.
    EXPECT_EQ(log, "02");
}

TEST_F(MessageCenterTest, ErrorInHandlerEndsThatDispatchOnly) {
    int keys[2];
    auto thrower = MessageEventHandler::FromFunction(&keys[0], [&](Message&) {
        log += 't';
        throw std::runtime_error("handler failed");
    });
    Center().AddListener("A", thrower);
    Center().AddListener("A", MessageEventHandler::FromFunction(&keys[1], [&](Message&) { log += '1'; }));
    // The exception passes through the center to the sender, and the handler after the thrower is
    // not reached.
    EXPECT_THROW(Send("A"), std::runtime_error);
    EXPECT_EQ(log, "t");
    // The list is no longer being walked: removal and re-adding work as usual.
    Center().RemoveListener("A", thrower);
    Center().AddListener("A", MessageEventHandler::FromFunction(&keys[0], [&](Message&) { log += '0'; }));
    Send("A");
    // The new handler reuses the key of the removed one but goes to the end, so 1 is called before
    // 0.
    EXPECT_EQ(log, "t10");
}

TEST_F(MessageCenterTest, RemoveAllListenerLeavesTheCenterUsable) {
    Listener a{&log, 'a'};
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Center().AddListener("B", MessageEventHandler::Bind(&a, &Listener::OnA));
    Center().RemoveAllListener();
    EXPECT_FALSE(Center().HasListener("A"));
    EXPECT_FALSE(Center().HasListener("B"));
    Send("A");
    EXPECT_EQ(log, "");
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Center().AddListener("A", MessageEventHandler::Bind(&a, &Listener::OnA));
    Send("A");
    // One call for two equal registrations: the duplicate check still works after the center was
    // cleared.
    EXPECT_EQ(log, "a");
}

TEST_F(MessageCenterTest, EverySendFormDeliversTheBuiltMessageItself) {
    int key = 0, sender = 0;
    // Compared only with a message the test owns, whose address stays valid after the send.
    Message* seen = nullptr;
    std::string fields;
    Center().AddListener("A", MessageEventHandler::FromFunction(&key, [&](Message& m) {
        seen = &m;
        fields = m.Name + (m.Sender.has_value() ? " sender" : "") + (m.Content.has_value() ? " content" : "") +
                 " " + std::to_string(m.Get<int>("Coin", -1));
        m.Set("reply", 1); // listeners share the sender's object, not a copy
    }));

    Center().SendMessage("A", {});
    EXPECT_EQ(fields, "A -1");
    // The 3 is the content, not a table entry, so Coin still reads as the fallback -1.
    Center().SendMessage("A", &sender, 3);
    EXPECT_EQ(fields, "A sender content -1");
    // The two empty values stand for sender and content, so that the table lands in its own
    // parameter and both read as absent.
    Center().SendMessage("A", {}, {}, Message::Table{{"Coin", std::any(9)}});
    EXPECT_EQ(fields, "A 9");

    Message built("A", {});
    built.Set("Coin", 5);
    built.Send();
    EXPECT_EQ(seen, &built);
    EXPECT_EQ(fields, "A 5");
    // The listener's write is visible to the sender once the send has returned.
    EXPECT_EQ(built.Get<int>("reply"), 1);
    Center().SendMessage(built);
    EXPECT_EQ(seen, &built);
}
