#pragma once
// Process-wide publish/subscribe by message name. Dispatch is synchronous, on the sender's
// call stack, in registration order; there are no priorities, queues or sender filters.
#include <any>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/message/message.h"
#include "framework/message/message_event_handler.h"
#include "framework/singleton/singleton.h"

namespace Zeph::Common::Message {

class MessageCenter : public Singleton::Singleton<MessageCenter> {
public:
    // Appends the handler under the name unless an equal handler is already registered there.
    void AddListener(const std::string& name, MessageEventHandler handler);
    // Removes the equal handler, if any; a name whose last handler goes is removed.
    void RemoveListener(const std::string& name, const MessageEventHandler& handler);
    // Clears every name and every handler; the center stays usable.
    void RemoveAllListener();

    void SendMessage(Message& message) { _SendMessage(message); }
    void SendMessage(std::string name, std::any sender);
    void SendMessage(std::string name, std::any sender, std::any content);
    template <typename First, typename... Rest>
    void SendMessage(std::string name, std::any sender, std::any content, const First& first,
                     const Rest&... rest) {
        Message message(std::move(name), std::move(sender), std::move(content), first, rest...);
        _SendMessage(message);
    }

    // Calls the handlers registered under message.Name with the message itself.
    //
    // The list length is read once, before anyone is called, so a handler registered during
    // the dispatch waits for the next message. A handler removed during the dispatch (by
    // RemoveListener or RemoveAllListener) is not called if its turn has not come yet; removed
    // entries are only marked while a dispatch walks the list and are swept when the
    // outermost dispatch of that name ends, so nobody is called twice or read past the end.
    void _SendMessage(Message& message);

    // Whether the name currently holds at least one handler.
    bool HasListener(std::string_view name) const;
    // Live handlers under the name.
    int ListenerCount(std::string_view name) const;

protected:
    void OnInit() override;

private:
    struct Slot {
        MessageEventHandler handler;
        bool removed = false;
    };
    struct HandlerList {
        // A deque: appending during a dispatch keeps references to the other slots valid.
        std::deque<Slot> slots;
        int live = 0;        // slots not marked removed
        int marked = 0;      // slots marked removed, waiting for the sweep
        int dispatching = 0; // dispatches currently walking this list
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Lists are shared so that a dispatch keeps walking its list even when the name is removed
    // from the table (or the table is cleared) by one of the handlers.
    using Table = std::unordered_map<std::string, std::shared_ptr<HandlerList>, NameHash, std::equal_to<>>;

    const HandlerList* FindList(std::string_view name) const;
    static void Sweep(HandlerList& list);

    std::optional<Table> _dicMessageEvents; // made by OnInit
};

} // namespace Zeph::Common::Message

namespace Zeph {
using Common::Message::MessageCenter;
} // namespace Zeph
