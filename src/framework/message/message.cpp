/*
 * Stores a message's named values in a small list that is searched from the front and created on
 * the first write. Reads, writes and removal share this list, and sending passes the message
 * itself to the message center.
 */
#include "framework/message/message.h"

#include "framework/message/message_center.h"

namespace Zeph::Common::Message {

namespace {
// Reads return a reference, so a missing key needs an object that outlives the call.
const std::any kEmpty;
// Both begin and end take their iterators from this one empty table, which keeps them comparable
// when the message has none.
const Message::Table kNoEntries;
} // namespace

Message::Message(std::string name, std::any sender) : Name(std::move(name)), Sender(std::move(sender)) {}

Message::Message(std::string name, std::any sender, std::any content)
    : Name(std::move(name)), Sender(std::move(sender)), Content(std::move(content)) {}

Message::Entry* Message::Find(std::string_view key) {
    if (!_dic) return nullptr;
    for (auto& entry : *_dic)
        if (entry.first == key) return &entry;
    return nullptr;
}

const Message::Entry* Message::Find(std::string_view key) const {
    return const_cast<Message*>(this)->Find(key);
}

const std::any& Message::operator[](std::string_view key) const {
    const Entry* entry = Find(key);
    return entry ? entry->second : kEmpty;
}

void Message::Set(std::string key, std::any value) {
    if (Entry* entry = Find(key)) {
        // Replacing in place keeps the entry's position and the keys unique, which lets Remove
        // stop at its first match.
        entry->second = std::move(value);
        return;
    }
    if (!_dic) _dic.emplace();
    _dic->emplace_back(std::move(key), std::move(value));
}

void Message::Remove(std::string_view key) {
    if (!_dic) return;
    for (auto it = _dic->begin(); it != _dic->end(); ++it) {
        if (it->first == key) {
            _dic->erase(it);
            return;
        }
    }
}

Message::const_iterator Message::begin() const { return _dic ? _dic->cbegin() : kNoEntries.cbegin(); }
Message::const_iterator Message::end() const { return _dic ? _dic->cend() : kNoEntries.cend(); }

void Message::Send() { MessageCenter::Instance()._SendMessage(*this); }

} // namespace Zeph::Common::Message
