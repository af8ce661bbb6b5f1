/*
 * Plays generated sequences through FrameAnimation on the stepped engine clock and compares what
 * it reports with what the image shows. Sequence attaches listeners that append to the fixture's
 * vectors, MakePlayer puts the sequences on a fresh object, and each test steps time before
 * checking the vectors and the sprite path.
 */
#include "animation/frame_animation.h"

#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/core/log.h"

namespace {

class FrameAnimationTest : public test::AnimFixture {
protected:
    // Frame names count from 1, so ("run", 3) gives run/f1 to run/f3. The event registered for -1
    // is expected to report every frame shown, the one for 2 only the second.
    FrameAnimationData Sequence(const std::string& name, int frames) {
        FrameAnimationData d;
        d.Name = name;
        for (int i = 1; i <= frames; ++i) d.Frames.emplace_back(name + "/f" + std::to_string(i));
        d.FrameEvents.emplace_back(-1, [this](int f) { shown.push_back(f); });
        d.FrameEvents.emplace_back(2, [this](int f) { seconds.push_back(f); });
        d.StartEvents.AddListener([this](int v) { starts.push_back(v); });
        d.CompletedEvents.AddListener([this](int v) { completions.push_back(v); });
        return d;
    }
    FrameAnimation* MakePlayer(std::vector<FrameAnimationData> datas) {
        eng::SceneObject* o = world().CreateObject("Flipbook");
        // Kept inactive until the sequences are in place, so the player is not activated with an
        // empty list.
        o->SetActive(false);
        img = o->AddComponent<eng::Image>();
        // All sequences draw on one image, so Showing gives the latest sprite whichever sequence
        // set it.
        for (auto& d : datas) d.Img = img;
        auto* fa = o->AddComponent<FrameAnimation>();
        fa->_animDatas = std::move(datas);
        o->SetActive(true);
        return fa;
    }
    std::string Showing() const { return img->spritePath(); }

    eng::Image* img = nullptr;
    std::vector<int> shown, seconds, starts, completions;
};

TEST_F(FrameAnimationTest, LoopsForwardAndInReverse) {
    for (bool inverse : {false, true}) {
        SCOPED_TRACE(inverse);
        shown.clear();
        seconds.clear();
        FrameAnimationData d = Sequence("run", 3);
        d.Inverse = inverse;
        FrameAnimation* fa = MakePlayer({d});
        fa->Play("run");
        StepSeconds(0.1 * 6 + 6.0 / 60 + 0.05); // six frames of 0.1 s plus one engine frame each
        const std::vector<int> expected = inverse ? std::vector<int>{3, 2, 1, 3, 2, 1} : std::vector<int>{1, 2, 3, 1, 2, 3};
        EXPECT_EQ(shown, expected);
        // Frame 2 comes up once per loop in either direction, because events get the frame's own
        // number and not its place in the playing order.
        EXPECT_EQ(seconds, (std::vector<int>{2, 2}));
        EXPECT_EQ(Showing(), inverse ? "run/f1" : "run/f3");
        // The first player loops endlessly and would keep adding to the shared vectors during the
        // second pass.
        eng::Destroy(fa->sceneObject());
        Step();
    }
}

TEST_F(FrameAnimationTest, OnceWithoutStayEndsOnTheFirstFrameAndReportsTheCount) {
    FrameAnimationData d = Sequence("once", 3);
    d.Loop = false;
    d.Stay = false;
    FrameAnimation* fa = MakePlayer({d});
    fa->Play("once");
    EXPECT_EQ(starts, (std::vector<int>{0, 0})) << "Play and the routine's start both announce it";
    fa->Play("once", 2.0f); // already playing: only the time scale changes
    EXPECT_EQ(fa->GetAnimData("once")->TimeScale, 2.0f);
    EXPECT_EQ(starts.size(), 2u);
    StepSeconds(1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    // Completion carries the number of frames, 3, while both start announcements carry 0.
    EXPECT_EQ(completions, (std::vector<int>{3}));
    EXPECT_EQ(Showing(), "once/f1");
    EXPECT_FALSE(fa->GetAnimData("once")->IsPlaying);
    EXPECT_EQ(fa->current(), nullptr);
}

TEST_F(FrameAnimationTest, PlayAfterASoftPauseRunsOneSequenceAndStopEndsIt) {
    FrameAnimation* fa = MakePlayer({Sequence("run", 3)});
    fa->Play("run");
    StepSeconds(0.15);
    fa->Pause(false);
    fa->Play("run");
    // Cleared after the second Play, so only frames reported from here on count. A leftover first
    // routine would add extra entries to the three expected.
    shown.clear();
    StepSeconds(0.1 * 3 + 3.0 / 60 + 0.02);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3})) << "one frame per 0.1 s, not two";
    fa->Stop();
    shown.clear();
    StepSeconds(0.5);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FrameAnimationTest, PlayFrameClampsWhatItShowsButNotWhatItReports) {
    FrameAnimation* fa = MakePlayer({Sequence("idle", 2), Sequence("five", 5)});
    // Started first so that the IsPlaying check below can show that PlayFrame ends another running
    // sequence.
    fa->Play("idle");
    fa->PlayFrame("five", 99);
    EXPECT_EQ(shown, (std::vector<int>{99}));
    EXPECT_EQ(Showing(), "five/f5");
    EXPECT_FALSE(fa->GetAnimData("idle")->IsPlaying);
    // Long enough for several 0.1 s frames, so a routine still running would have changed the
    // image.
    StepSeconds(1);
    EXPECT_EQ(Showing(), "five/f5") << "nothing runs afterwards";
    fa->PlayFrame("five", -3);
    EXPECT_EQ(Showing(), "five/f1");
}

TEST_F(FrameAnimationTest, AnEmptySequenceEndsWithAWarning) {
    // Must exist before Play, so that the warning is captured.
    eng::LogCapture log;
    FrameAnimation* fa = MakePlayer({Sequence("none", 0)});
    fa->Play("none");
    StepSeconds(0.5);
    EXPECT_EQ(fa->current(), nullptr);
    // Completion is still announced for an empty sequence, with its frame count of 0.
    EXPECT_EQ(completions, (std::vector<int>{0}));
    EXPECT_TRUE(log.Contains("sequence 'none' has no frames"));
}

} // namespace
