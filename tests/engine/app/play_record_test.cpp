/*
 * Checks the text format of play records: writing and reading back, refusing damaged text, and
 * accepting a record that was cut short. FormatRecordHeader and FormatRecordEvent produce the
 * text, with the header ahead of the events, and PlayRecord::Parse turns it into header, events
 * and a frame count. Replays need exact values, so numbers are compared without tolerance. The
 * last test covers StateDifference, which puts the differences between two state lines into words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/play_record.h"
#include "engine/app/replayer.h"
#include "engine/core/screen.h"

using namespace eng;

namespace {

const std::string kHeader = "ricochet-record 1\nseed 7\ndt 0.02\nscreen 1080x1920\n";

TEST(PlayRecord, WhatIsWrittenReadsBackTheSame) {
    RecordHeader h;
    // The largest 64-bit seed, and below it a dt with no exact decimal form: the text has to carry
    // enough digits to restore the same double.
    h.seed = 18446744073709551615u;
    h.dt = 1.0 / 60.0;
    h.screenWidth = 405;
    h.screenHeight = 720;
    h.offline = h.dev = true;
    h.lang = "jp";
    h.host = "pipe";
    // The key contains a space, '#' and '@', which have a meaning of their own in record lines and
    // must come back as part of the key.
    h.store = {{"coin", 120}, {"odd key#@", -5}};
    std::string text = FormatRecordHeader(h);
    std::vector<RecordEvent> events(6);
    events[0].kind = RecordEvent::Kind::Pointer;
    events[0].pointer = PointerEvent::Type::Move;
    events[0].x = 668.51666259765625;
    events[0].y = 1360.3999;
    events[1].kind = RecordEvent::Kind::Dt;
    events[1].dt = 0.016712345678901234;
    events[2].kind = RecordEvent::Kind::Host;
    events[2].message = {"Shop Listener", "Products", std::string("a b#c@d%e\n")};
    events[3].kind = RecordEvent::Kind::Host;
    events[3].message = {"AdsManager", "AdCached", std::string()}; // empty, not absent
    events[4].kind = RecordEvent::Kind::Focus;
    events[4].focused = false;
    events[5].kind = RecordEvent::Kind::End;
    for (size_t i = 0; i < events.size(); ++i) {
        // Frames run 0, 2, ... 10, in order as Parse demands. The End event falls on frame 10,
        // which is the frame count expected further down.
        events[i].frame = long(i) * 2;
        text += FormatRecordEvent(events[i]);
    }
    PlayRecord r;
    std::string error;
    ASSERT_TRUE(r.Parse(text, "r", error)) << error << "\n" << text;
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.dt, h.dt);
    EXPECT_EQ(r.header.screenWidth, 405);
    EXPECT_TRUE(r.header.offline && r.header.dev && !r.header.mute);
    EXPECT_EQ(r.header.lang, "jp");
    EXPECT_EQ(r.header.host, "pipe");
    EXPECT_EQ(r.header.store, h.store);
    ASSERT_EQ(r.events.size(), events.size());
    EXPECT_EQ(r.events[0].x, events[0].x);
    EXPECT_EQ(r.events[0].y, events[0].y);
    EXPECT_EQ(r.events[1].dt, events[1].dt);
    EXPECT_EQ(r.events[2].message.object, "Shop Listener");
    EXPECT_EQ(r.events[2].message.argument, events[2].message.argument);
    // An argument is optional, so an empty one must come back as an empty string and not as no
    // argument.
    EXPECT_EQ(r.events[3].message.argument, std::optional<std::string>(""));
    EXPECT_FALSE(r.events[4].focused);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.frames, 10);
}

TEST(PlayRecord, PointerPositionsComeBackToTheSamePixels) {
    // An odd size, so that converting to reference units and back involves rounding. 404.99997
    // lies just inside the right edge and must not be rounded up to 405. The size is shared by the
    // whole process and is set to 1080x1920 again at the end.
    Screen::SetSize(405, 720);
    for (float px : {0.0f, 1.0f / 3.0f, 123.456f, 404.99997f}) EXPECT_EQ(FromReference(ToReference(px)), px);
    Screen::SetSize(1080, 1920);
}

TEST(PlayRecord, RefusesDamagedRecordsAndOtherFormats) {
    struct Case {
        std::string text, message;
    };
    const std::vector<Case> cases = {
        {"", "is not a play record (it is empty)"},
        {"0.5 down 1 2\n", "is not a play record (it should begin with 'ricochet-record 1')"},
        {"ricochet-record 2\n", "format 2 from a newer build"},
        {"ricochet-record 0\n", "format 0 from an older build"},
        {"ricochet-record 1\ndt 0.02\nscreen 1080x1920\n0 end @0\n", "r:4: the header has no 'seed' line"},
        {"ricochet-record 1\nseed 7\ndt 0.02\n", "the header is incomplete"},
        {"ricochet-record 1\nseed x\n", "r:2: expected 'seed N' once"},
        {"ricochet-record 1\ndt 0\n", "r:2: expected 'dt S' once"},
        {"ricochet-record 1\nscreen 0x9\n", "r:2: expected 'screen WxH' once"},
        {"ricochet-record 1\noption turbo\n", "r:2: unknown option line"},
        {"ricochet-record 1\noption host cloud\n", "r:2: unknown host 'cloud'"},
        {"ricochet-record 1\nstore coin 1.5\n", "r:2: expected 'store KEY N'"},
        {kHeader + "0 down 1 2\n", "r:5: expected '<seconds> <action> ... @<frame>'"},
        {kHeader + "0 down 1 @3\n", "r:5: expected x and y after 'down'"},
        {kHeader + "0 down 1 2 @5\n0 up 1 2 @4\n", "r:6: frames must not go backwards"},
        {kHeader + "0 jump 1 2 @5\n", "r:5: unknown action 'jump'"},
        {kHeader + "0 host Shop %G1 @5\n", "r:5: expected 'host OBJECT METHOD [=ARGUMENT]'"},
        {kHeader + "0 focus maybe @5\n", "r:5: expected 'on' or 'off'"},
        {kHeader + "0 end @5\n1 down 1 2 @6\n", "r:6: nothing may follow the 'end' line"},
        {kHeader + "0 down 1 2 @1\nseed 3\n", "r:6: 'seed' after the first event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayRecord r;
        std::string error;
        EXPECT_FALSE(r.Parse(c.text, "r", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PlayRecord, ARecordCutShortEndsAtItsLastWholeLine) {
    PlayRecord r;
    std::string error;
    // "0.2 mo" has no line end, so it is dropped as half written; a broken line that is complete
    // makes Parse fail. With no 'end' line, the count is the last event's frame plus one: 4 + 1 =
    // 5.
    ASSERT_TRUE(r.Parse(kHeader + "0 down 1 2 @3\n0.1 up 1 2 @4\n0.2 mo", "r", error)) << error;
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.frames, 5);
}

TEST(PlayRecord, StateDifferenceNamesWhatDiffers) {
    // The first argument is the record's state, the second the one compared with it. Fields are
    // matched by name and equal ones, such as stage, are left out; equal states give an empty
    // string.
    EXPECT_EQ(StateDifference("stage=2 score=10 shells=1:0.5,1.0", "stage=2 score=12 shells=1:0.5,1.0"),
              "score 12, the record has 10");
    EXPECT_EQ(StateDifference("stage=2 boss=3/7", "stage=2 extra=1"),
              "boss missing, the record has 3/7; extra 1 is not in the record");
    EXPECT_EQ(StateDifference("a=1 b=2", "a=1 b=2"), "");
}

} // namespace
