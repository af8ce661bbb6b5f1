/*
 * Plays small JSON clips on an AnimationPlayer and checks the poses, play states and event calls
 * that result. Add parses a clip and hands it to the player, Play starts it, and Frames steps the
 * engine so that the clip advances. The tests then read the object's transform and the tags the
 * sink has logged. Object, sink and player are rebuilt for each fixture test, so a test has to add
 * its clips before it can play them. The last test does without the fixture and loads clip files
 * from a temporary content folder through Resources.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/anim_property.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Records the clip events it receives, with the player's clip time at that moment.
class EventSink : public Component {
public:
    // Keeps the tag alone, so the log proves the order and number of events but not their times.
    void Mark(const std::string& tag) { log.push_back(tag); }
    // Logs before it calls Play, so the hand-over stands ahead of anything the new clip's events
    // add: "->B" comes before "B start".
    void PlayOther(const std::string& clip) {
        log.push_back("->" + clip);
        GetComponent<AnimationPlayer>()->Play(clip);
    }
    void Count(int n) { total += n; }
    // Clips name their functions as text, so a method has to be registered here under that name
    // for an event to reach it.
    template <class R> static void Reflect(R& r) {
        r.Method("Mark", &EventSink::Mark);
        r.Method("PlayOther", &EventSink::PlayOther);
        r.Method("Count", &EventSink::Count);
    }
    std::vector<std::string> log;
    int total = 0;
};
ENG_COMPONENT(EventSink);

class Clips : public test::EngineFixture {
protected:
    // The base set-up runs first because the lines after it use the engine and the world. Sink and
    // player go on the same object, since PlayOther looks for the player there.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<AnimationSystem>(), AnimationSystem::kOrder);
        obj = world().CreateObject("Thing");
        world().CreateObject("Child", obj);
        sink = obj->AddComponent<EventSink>();
        player = obj->AddComponent<AnimationPlayer>();
    }

    // The "name" in the JSON is the one Play looks up; the "clip" argument is the name for data
    // that has none. A failed ASSERT leaves only this helper, so the calling test would go on
    // without the clip.
    void Add(const char* json) {
        std::vector<std::string> errors;
        auto clip = AnimationClip::FromJson(Json::parse(json), "clip", errors);
        ASSERT_TRUE(clip) << (errors.empty() ? "" : errors[0]);
        player->AddClip(clip);
    }
    // Frames of 1/16 s: clip times add up exactly.
    void Frames(int n) { Step(n, 1.0 / 16); }
    float X() const { return obj->transform()->localPosition().x; }

    SceneObject* obj = nullptr;
    EventSink* sink = nullptr;
    AnimationPlayer* player = nullptr;
};

// At time t the pose is x = 8t, y = 4t. The events sit at both ends and in the middle, so the
// order of the tags shows direction and wrapping.
const char* kSlide = R"({"name": "Slide", "length": 1, "tracks": [
    {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [8, 4, 0]]]}],
    "events": [{"time": 0, "function": "Mark", "string": "start"},
               {"time": 0.5, "function": "Mark", "string": "mid"},
               {"time": 1, "function": "Mark", "string": "end"}]})";

TEST_F(Clips, PlaysForwardToTheEndOnce) {
    Add(kSlide);
    ASSERT_TRUE(player->Play("Slide"));
    // 4 frames are 0.25 s, which gives x = 2 and y = 1. The 20 frames further down bring the total
    // to 1.5 s, past the end, where the pose must hold and "end" must not fire again.
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(obj->transform()->localPosition().y, 1);
    EXPECT_TRUE(player->IsPlaying("Slide"));
    Frames(20);
    EXPECT_FLOAT_EQ(X(), 8);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(sink->log, (std::vector<std::string>{"start", "mid", "end"}));
}

TEST_F(Clips, PlaysBackwardFromTheEnd) {
    Add(kSlide);
    // Time and speed are set before Play, which starts from the state's time: the first pose is x
    // = 8 with no frame stepped. Had Play rewound the clip, it would be x = 0.
    AnimationState& s = player->State("Slide");
    s.time = s.length();
    s.speed = -1;
    player->Play("Slide");
    EXPECT_FLOAT_EQ(X(), 8); // the end pose at once
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 6);
    Frames(20);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(sink->log, (std::vector<std::string>{"end", "mid", "start"}));
}

TEST_F(Clips, EventsFireOncePerPassInEitherDirection) {
    struct Case {
        const char* name;
        const char* wrap;
        float speed;
        int frames;
        std::vector<std::string> expected;
    };
    // Frames times speed / 16 gives the distance played. Looping for 40 frames covers 2.5 lengths,
    // so the third pass stops on "mid". Looping backwards begins at time 0, fires "start", wraps
    // to the end, and passes "mid" at frame 8, "start" at frame 16 and "mid" again at frame 24.
    const Case cases[] = {
        {"once forward, stopped on the mid frame", "Once", 1, 8, {"start", "mid"}},
        {"clamp stays at the end", "Clamp", 1, 40, {"start", "mid", "end"}},
        {"loop twice and a half", "Loop", 1, 40,
         {"start", "mid", "end", "start", "mid", "end", "start", "mid"}},
        {"loop backwards", "Loop", -1, 24, {"start", "end", "mid", "start", "end", "mid"}},
        {"double speed", "Once", 2, 8, {"start", "mid", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new world and an empty log. The calls stay paired: this one closes the
        // SetUp before it, and the test framework's own TearDown closes the last.
        TearDown();
        SetUp();
        std::string json = kSlide;
        // Position 1 is just behind the opening brace, so the text becomes {"wrap": "Loop",
        // "name": "Slide", ... and the trailing comma keeps it valid JSON.
        json.insert(1, std::string("\"wrap\": \"") + c.wrap + "\", ");
        Add(json.c_str());
        player->State("Slide").speed = c.speed;
        player->Play("Slide");
        Frames(c.frames);
        EXPECT_EQ(sink->log, c.expected);
    }
}

TEST_F(Clips, AnEventMayStartAnotherClip) {
    Add(R"({"name": "A", "length": 1, "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}],
            "events": [{"time": 0.5, "function": "PlayOther", "string": "B"},
                       {"time": 0.75, "function": "Mark", "string": "A late"}]})");
    Add(R"({"name": "B", "length": 0.5, "tracks": [{"property": "localPosition.y", "keys": [[0, 0], [0.5, 5]]}],
            "events": [{"time": 0, "function": "Mark", "string": "B start"},
                       {"time": 0.5, "function": "PlayOther", "string": "A"}]})");
    player->Play("A");
    // 8 frames bring A to exactly 0.5, where its event starts B. A stops there, so its event at
    // 0.75 never gets into the log.
    Frames(8);
    EXPECT_TRUE(player->IsPlaying("B"));
    EXPECT_FALSE(player->IsPlaying("A"));
    EXPECT_FLOAT_EQ(X(), 5); // A's pose of the frame that handed over stays
    Frames(8);
    EXPECT_FLOAT_EQ(obj->transform()->localPosition().y, 5);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"->B", "B start", "->A"}));
    EXPECT_TRUE(player->IsPlaying("A")); // B handed back to A, from its start
}

TEST_F(Clips, PlayerSpeedFreezesAndResumes) {
    Add(kSlide);
    player->Play("Slide");
    Frames(4);
    player->SetSpeed(0);
    // Were these frames counted, the clip would be over by the end of the test. Frozen, it resumes
    // at 0.25 and reaches 0.5, x = 4, with the last 4 frames.
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_TRUE(player->IsPlaying());
    player->SetSpeed(1);
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 4);
}

TEST_F(Clips, TracksOnChildrenConstantKeysAndFlags) {
    Add(R"({"name": "Blink", "length": 1, "tracks": [
        {"path": "Child", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"path": "Child", "property": "localScale", "interpolation": "Constant", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 1]]]},
        {"property": "rotation", "keys": [[0, 0], [1, 90]]}]})");
    auto* child = obj->Find("Child");
    player->Play("Blink");
    // At 0.25 the rotation has done a quarter of its 90 degrees, 22.5. The scale must still be 1;
    // blending between its keys would give 1.5.
    Frames(4);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 1); // held until 0.5
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 22.5f, 1e-3f);
    Frames(4);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 2);
}

TEST_F(Clips, PropertiesRegisteredByOtherModulesAnimate) {
    // As the UI module registers "alpha": a one-value property on some component.
    static float alpha = 1;
    // The lambdas capture nothing and can use alpha only because it is static, which also keeps it
    // alive after the test for as long as the property stays registered.
    AnimProperties::Register({"testAlpha", 1,
                              [](const SceneObject&, float* v) { v[0] = alpha; return true; },
                              [](SceneObject&, const float* v) { alpha = v[0]; }});
    Add(R"({"name": "Fade", "tracks": [{"property": "testAlpha", "keys": [[0, 1], [1, 0]]}]})");
    player->Play("Fade");
    Frames(4);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
}

TEST_F(Clips, BadClipDataIsReportedByPlace) {
    struct Case { const char* json; const char* error; };
    const Case cases[] = {
        {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", "tracks[0]: unknown property 'wobble'"},
        {R"({"tracks": [{"property": "localPosition.q", "keys": [[0, 1]]}]})", "no such part"},
        {R"({"tracks": [{"property": "localPosition", "keys": [[1, [0]], [0, [1]]]}]})", "key 1: times must not go backwards"},
        {R"({"tracks": [{"property": "rotation", "keys": [[0, [1, 2]]]}]})", "key 0: expected up to 1 numbers"},
        {R"({"events": [{"time": 1}]})", "events[0]: 'function' is missing"},
        {R"({"wrap": "Bounce"})", "wrap: expected"},
        {R"({"lenght": 1})", "unknown key 'lenght'"},
    };
    // None of the clips has a name, so the errors must use the "Bad" passed in. Each case must
    // give exactly one error: the short [0] and [1] keys of localPosition, for example, add none
    // to the one about their times.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_FALSE(AnimationClip::FromJson(Json::parse(c.json), "Bad", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("clip 'Bad'"), std::string::npos) << errors[0];
    }
}

TEST_F(Clips, UnknownClipOrMissingReceiverWarns) {
    Add(R"({"name": "Ping", "length": 0.1, "events": [{"time": 0, "function": "Nobody", "int": 3}]})");
    // The capture has to exist before Play and Frames, which log the two warnings. One frame is
    // enough, as the event sits at time 0.
    LogCapture log;
    EXPECT_FALSE(player->Play("Pong"));
    player->Play("Ping");
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no clip 'Pong'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no component has a method 'Nobody'"), 1);
}

} // namespace

namespace {

// The process id in the folder name keeps test runs going on at the same time apart. Neither file
// holds a "name", so the clips are called after their files.
TEST(ClipFiles, LoadByPathNamedAfterTheFileAndReportBadOnes) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("ricochet_clips_" + std::to_string(::getpid()));
    fs::create_directories(root / "clips");
    std::ofstream(root / "clips" / "Wave.json") << R"({"length": 2, "wrap": "Loop",
        "tracks": [{"property": "rotation", "keys": [[0, 0], [2, 360]]}]})";
    std::ofstream(root / "clips" / "Broken.json") << R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})";
    std::string oldRoot = Resources::ContentRoot();
    Resources::SetContentRoot(root.string());
    // Without this, a clip cached under the same path from the former root could be returned
    // instead of the new file.
    Resources::ClearCache();

    auto wave = Resources::Load<AnimationClip>("clips/Wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->name, "Wave");
    EXPECT_EQ(wave->wrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(wave->length, 2);
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AnimationClip>("clips/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Clip 'clips/Broken': clip 'Broken': tracks[0]: unknown property 'wobble'"), 1);

    // Content root and cache are shared by the whole process. Later tests need the old root back,
    // and no clips left over from the folder that is about to go.
    Resources::SetContentRoot(oldRoot);
    Resources::ClearCache();
    fs::remove_all(root);
}

} // namespace
