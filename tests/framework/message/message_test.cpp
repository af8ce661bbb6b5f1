/*
 * Checks how a message stores its values, copies them and merges extra tables given to its
 * constructor. Values are read back through a typed getter with a fallback, or as an ordered list
 * of pairs where the order matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/message/message.h"

using Zeph::Message;

namespace {
// Keys and int values in enumeration order.
std::vector<std::pair<std::string, int>> Entries(const Message& m) {
    // Works only for messages that hold nothing but ints: the cast throws for any other type.
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [key, value] : m) out.emplace_back(key, std::any_cast<int>(value));
    return out;
}
using Pairs = std::vector<std::pair<std::string, int>>;
} // namespace

TEST(Message, WithoutTableEveryKeyReadsEmptyAndNothingEnumerates) {
    Message m("X", {});
    EXPECT_FALSE(m.HasTable());
    EXPECT_FALSE(m["State"].has_value());
    EXPECT_EQ(m.Get<int>("State", 7), 7);
    EXPECT_TRUE(m.begin() == m.end());
    m.Remove("State"); // no table: nothing happens
    // Asked again after the reads and the removal, because none of them may create a table.
    EXPECT_FALSE(m.HasTable());
    EXPECT_FALSE(m.Sender.has_value());
    EXPECT_FALSE(m.Content.has_value());
}

TEST(Message, WritesReplaceInPlaceAndEnumerateInInsertionOrder) {
    Message m("X", {});
    m.Set("a", 1);
    m.Set("b", 2);
    m.Set("c", 3);
    m.Add("b", 20); // replaces, keeps its place
    m.Remove("a");
    m.Remove("missing");
    m.Set("a", 4); // written anew: goes last
    // The order goes from a b c to b c when a is removed, and writing a again puts it last, while
    // b kept its place when it was replaced.
    EXPECT_EQ(Entries(m), (Pairs{{"b", 20}, {"c", 3}, {"a", 4}}));
    EXPECT_FALSE(m["A"].has_value()); // keys are case-sensitive
    EXPECT_EQ(m.Get<float>("b", -1.0f), -1.0f); // wrong type: fallback
    EXPECT_EQ(m.Get<int>("b"), 20);
}

TEST(Message, CopyIsDeep) {
    int sender = 0;
    Message original("X", &sender, 5);
    original.Set("a", 1);
    Message copy(original);
    copy.Set("a", 2);
    copy.Set("b", 3);
    EXPECT_EQ(copy.Name, "X");
    // The table is duplicated, but the sender is a pointer and both messages refer to the same
    // int.
    EXPECT_EQ(std::any_cast<int*>(copy.Sender), &sender);
    EXPECT_EQ(std::any_cast<int>(copy.Content), 5);
    EXPECT_EQ(Entries(original), (Pairs{{"a", 1}}));
    EXPECT_EQ(Entries(copy), (Pairs{{"a", 2}, {"b", 3}}));

    Message bare("Y", {});
    Message bareCopy(bare);
    EXPECT_FALSE(bareCopy.HasTable());
}

TEST(Message, ExtraTablesMergeInArgumentOrderAndOtherArgumentsAreIgnored) {
    // Both tables hold b: the later value 3 wins, but b stays in second place, where the first
    // table put it.
    Message m("X", {}, {}, Message::Table{{"a", std::any(1)}, {"b", std::any(2)}}, 42,
              std::map<std::string, std::any>{{"b", 3}, {"c", 4}}, std::string("not a table"));
    EXPECT_EQ(Entries(m), (Pairs{{"a", 1}, {"b", 3}, {"c", 4}}));
}
