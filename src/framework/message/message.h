#pragma once
// A named message with an optional sender, an optional free payload and a small string-keyed
// content table. Built by a sender, handed by reference to every listener during dispatch,
// kept by nobody afterwards.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zeph::Common::Message {

class Message {
public:
    // Entries keep the order they were first written in.
    using Entry = std::pair<std::string, std::any>;
    using Table = std::vector<Entry>;
    using const_iterator = Table::const_iterator;

    Message(std::string name, std::any sender);
    Message(std::string name, std::any sender, std::any content);
    // Every extra argument that is a string-keyed table (Message::Table, std::map or
    // std::unordered_map of std::string to std::any) has its entries copied in, argument by
    // argument; a later entry replaces an earlier one of the same key. Other arguments are
    // ignored.
    template <typename First, typename... Rest>
    Message(std::string name, std::any sender, std::any content, const First& first, const Rest&... rest)
        : Message(std::move(name), std::move(sender), std::move(content)) {
        MergeExtra(first);
        (MergeExtra(rest), ...);
    }
    Message(const Message& message) = default;
    Message& operator=(const Message& message) = default;
    Message(Message&&) noexcept = default;
    Message& operator=(Message&&) noexcept = default;

    std::string Name;
    std::any Sender;  // informational only
    std::any Content; // a single free payload

    // Read: the value under the key, or an empty value when there is no table or no key.
    const std::any& operator[](std::string_view key) const;
    // Typed read: the value under the key if it holds a T, else the fallback.
    template <typename T>
    T Get(std::string_view key, T fallback = T{}) const {
        const T* value = std::any_cast<T>(&(*this)[key]);
        return value ? *value : fallback;
    }

    // Write: creates the table if absent, inserts or replaces.
    void Set(std::string key, std::any value);
    // Same as Set: an existing key is replaced, not rejected.
    void Add(std::string key, std::any value) { Set(std::move(key), std::move(value)); }
    // Removes the entry if present; otherwise does nothing.
    void Remove(std::string_view key);

    bool HasTable() const { return _dic.has_value(); }
    size_t Count() const { return _dic ? _dic->size() : 0; }

    // Enumerates the content entries in table order; nothing when there is no table.
    const_iterator begin() const;
    const_iterator end() const;

    // Hands the message to the message center (creating the center on first use).
    void Send();

private:
    template <typename Extra>
    void MergeExtra(const Extra& extra) {
        if constexpr (std::is_same_v<Extra, Table> ||
                      std::is_same_v<Extra, std::map<std::string, std::any>> ||
                      std::is_same_v<Extra, std::unordered_map<std::string, std::any>>) {
            for (const auto& [key, value] : extra) Set(key, value);
        }
    }

    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;

    std::optional<Table> _dic; // absent until the first write
};

} // namespace Zeph::Common::Message

namespace Zeph {
using Common::Message::Message;
} // namespace Zeph
