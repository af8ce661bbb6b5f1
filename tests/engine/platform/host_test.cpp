/*
 * Tests how the game and its host talk: messages from the host reach named scene objects at a
 * frame start, and calls from the game go out to the host. A scripted host covers delivery, the
 * desktop host covers simulated ads, focus and haptics by stepping time, and the pipe host covers
 * the line protocol over real pipes. The pipe tests push the limits, with floods, a host that
 * stops reading or closes its end, and control characters in lines. The last one starts the game
 * as a child process and speaks to it through its standard streams.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/desktop_host.h"
#include "engine/platform/pipe_host.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/test_host.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Writes down what arrives as "Method:argument", in order. Ping takes no argument, which covers
// messages sent without one.
class Receiver : public Component {
public:
    std::vector<std::string> heard;
    std::vector<bool> focus;
    void AdCached(const std::string& s) { heard.push_back("AdCached:" + s); }
    void RewardVideoCallback(const std::string& s) { heard.push_back("RewardVideoCallback:" + s); }
    void Ping() { heard.push_back("Ping"); }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
    template <class R> static void Reflect(R& r) {
        // Messages find a method by the name registered here; a name that is not registered ends
        // in a warning.
        r.Method("AdCached", &Receiver::AdCached);
        r.Method("RewardVideoCallback", &Receiver::RewardVideoCallback);
        r.Method("Ping", &Receiver::Ping);
    }
};
ENG_COMPONENT(Receiver);

// Sees the pointer events that the platform system lets through.
class PointerSpy : public EngineSystem {
public:
    int events = 0;
    bool OnPointer(const PointerEvent&) override {
        ++events;
        return true;
    }
};

class HostTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<PlatformSystem>(*engine, false), PlatformSystem::kOrder);
        engine->AddSystem(&spy, 300);
        receiver = world().CreateObject("AdsManager", nullptr)->AddComponent<Receiver>();
    }
    void TearDown() override {
        Platform::Reset();
        EngineFixture::TearDown();
    }
    // Queues both events and runs one frame, so a tap that reaches the spy counts as two events.
    void Tap(Vec2 at) {
        engine->QueuePointer({PointerEvent::Type::Down, at, 0});
        engine->QueuePointer({PointerEvent::Type::Up, at, 0});
        Step(1);
    }
    Vec2 ControlCentre() {
        ScreenRect r = TimedOverlay::ControlRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    PointerSpy spy;
    Receiver* receiver = nullptr;
};

// The two good messages wait until the step, and so do the two bad ones, whose warnings name the
// unknown object and the unknown method.
TEST_F(HostTest, MessagesReachTheNamedObjectAtTheNextFrameStart) {
    auto* host = Platform::SetHost(std::make_unique<TestHost>());
    world().CreateObject("Parent", nullptr);
    auto* nested = world().CreateObject("Deep", world().FindObject("Parent"))->AddComponent<Receiver>();
    host->Send("AdsManager", "AdCached", "1");
    host->Send("Parent/Deep", "Ping");
    EXPECT_TRUE(receiver->heard.empty());
    LogCapture log;
    host->Send("Nobody", "AdCached", "1");
    host->Send("AdsManager", "NoSuchMethod", "x");
    Step(1);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"AdCached:1"}));
    EXPECT_EQ(nested->heard, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unknown object 'Nobody'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchMethod"), 1);
    host->CallHost("ShowRewardAd");
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"ShowRewardAd"}));
}

// A host that sends nothing but bad lines, frame after frame, must not fill the disk with
// the log: each kind is heard a few times, then counted once a second of play.
TEST_F(HostTest, AFloodOfBadLinesWritesABoundedLog) {
    // The write end stays with the test, which plays the host; the game gets only the read end and
    // -1 for its output.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Platform::SetHost(std::make_unique<PipeHost>(fds[0], -1));
    LogCapture log;
    size_t bytes = 0;
    // Counts the bytes of each log line. It refers to a local variable, so it is removed before
    // the test ends.
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { bytes += line.size(); });
    const std::string frame = "garbage\nsend\nsend Nobody AdCached 1\nsend AdsManager NoSuchMethod x\n";
    const int kFrames = 20000;
    for (int i = 0; i < kFrames; ++i) {
        // Each frame's 67 bytes are read by the step that follows. Written all at once, the 1.3 MB
        // would fill the pipe and block the test.
        ASSERT_EQ(::write(fds[1], frame.data(), frame.size()), ssize_t(frame.size()));
        Step(1);
    }
    const std::string good = "send AdsManager AdCached 1\n";
    ASSERT_EQ(::write(fds[1], good.data(), good.size()), ssize_t(good.size()));
    Step(1);
    Log::RemoveSink(sink);
    ::close(fds[1]);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"AdCached:1"}));
    // 80,000 bad lines over 333 s of play: two limited kinds, a burst and a count a second each.
    const int seconds = kFrames / 60 + 1;
    // 20000 / 60 + 1 is 334 seconds, so at most 2 * (8 + 334 + 1) = 686 warnings for 80,000 bad
    // lines. The lower bound of 664 counts shows that the flood is still reported throughout.
    EXPECT_LE(log.Count(LogLevel::Warning), 2 * (8 + seconds + 1));
    EXPECT_GE(log.Count(LogLevel::Warning, "held back"), 2 * (seconds - 2));
    EXPECT_LT(bytes, 300u * 1024);
    // The host reads from fds[0], so it goes before that descriptor is closed.
    Platform::Reset();
    ::close(fds[0]);
}

class DesktopHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DeployConfig c;
        c.adsReceiver = "AdsManager";
        // Replaces any earlier host. The receiver named in the settings is the object that
        // HostTest puts in the scene, so the ad answers land in its list.
        host = Platform::SetHost(std::make_unique<DesktopHost>(c, Platform::Overlays()));
    }
    DesktopHost* host = nullptr;
};

TEST_F(DesktopHostTest, RewardVideoCompletesWithOneAndSkipsWithZero) {
    // Loading takes time: nothing is heard at 1.4 s, and the video is ready by 1.6 s.
    host->CallHost("AdInit");
    StepSeconds(1.4);
    EXPECT_TRUE(receiver->heard.empty());
    StepSeconds(0.2);
    ASSERT_EQ(receiver->heard, (std::vector<std::string>{"AdCached:1"}));

    host->CallHost("ShowRewardAd");
    Step(1);
    EXPECT_TRUE(Platform::Overlays().shown());
    // No video is ready while one is being shown.
    EXPECT_EQ(receiver->heard.back(), "AdCached:0");
    EXPECT_EQ(receiver->focus, (std::vector<bool>{false}));
    Tap({100, 1000}); // outside the control: taken by the overlay, nothing happens
    EXPECT_EQ(spy.events, 0);
    // With the two frames stepped above, this is about 4.83 s into the video and it still runs;
    // 0.3 s more takes it past its end, which earns the "1".
    StepSeconds(4.8);
    EXPECT_EQ(receiver->heard.size(), 2u);
    StepSeconds(0.3);
    EXPECT_EQ(receiver->heard.back(), "RewardVideoCallback:1");
    EXPECT_FALSE(Platform::Overlays().shown());
    EXPECT_EQ(receiver->focus, (std::vector<bool>{false, true}));

    // The next video loads, then is skipped.
    StepSeconds(1.6);
    EXPECT_EQ(receiver->heard.back(), "AdCached:1");
    host->CallHost("ShowRewardAd");
    Step(1);
    // Pressing the control before the end closes the video and answers "0", so no reward is given.
    Tap(ControlCentre());
    Step(1);
    EXPECT_EQ(receiver->heard.back(), "RewardVideoCallback:0");
    EXPECT_FALSE(Platform::Overlays().shown());
    Tap({100, 1000});
    EXPECT_EQ(spy.events, 2); // the game has the pointer again

    // Asked while no video is loaded: answered with "0" at once.
    host->CallHost("ShowRewardAd");
    Step(1);
    EXPECT_EQ(receiver->heard.back(), "RewardVideoCallback:0");
    EXPECT_FALSE(Platform::Overlays().shown());
}

TEST_F(DesktopHostTest, OfflineNothingLoadsAndAReadyVideoIsWithdrawn) {
    DeployConfig c;
    c.adsReceiver = "AdsManager";
    Reachability network(false);
    // Takes the place of the host from SetUp, this time with a network that the test can switch
    // off and on.
    host = Platform::SetHost(std::make_unique<DesktopHost>(c, Platform::Overlays(), &network));
    host->CallHost("AdInit");
    StepSeconds(3);
    // Asking for ads while offline is answered once with "0", not again each frame.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"AdCached:0"}));
    host->CallHost("ShowRewardAd");
    Step(1);
    EXPECT_FALSE(Platform::Overlays().shown());
    EXPECT_EQ(receiver->heard.back(), "RewardVideoCallback:0");

    // Loading starts when the network returns, without a second AdInit, and takes the usual time.
    network.SetReachable(true);
    StepSeconds(1.6);
    EXPECT_EQ(receiver->heard.back(), "AdCached:1");
    // A video that was already loaded is taken back when the network goes, and the receiver is
    // told.
    network.SetReachable(false);
    Step(2);
    EXPECT_EQ(receiver->heard.back(), "AdCached:0");
    EXPECT_FALSE(host->videoReady());
}

TEST_F(DesktopHostTest, InterstitialClosesOnlyAfterTwoSecondsAndAnswersNothing) {
    host->CallHost("AdInit");
    StepSeconds(1.6);
    // Counted after the reward video has loaded, so any later message would have to come from the
    // interstitial.
    size_t heard = receiver->heard.size();
    host->CallHost("ShowIntersAd");
    Step(1);
    ASSERT_TRUE(Platform::Overlays().shown());
    // Too early: the control does nothing yet, so the same tap has to be repeated after two
    // seconds.
    Tap(ControlCentre());
    EXPECT_TRUE(Platform::Overlays().shown());
    StepSeconds(2.0);
    Tap(ControlCentre());
    EXPECT_FALSE(Platform::Overlays().shown());
    StepSeconds(1);
    EXPECT_EQ(receiver->heard.size(), heard);
}

TEST_F(DesktopHostTest, HapticPulsesAreCountedAndFade) {
    host->CallHost("hapticFeedback");
    host->CallHost("hapticFeedback");
    EXPECT_EQ(host->hapticCount(), 2);
    // A second pulse starts at full strength again and does not add to the first; half a second
    // later it has faded to exactly zero.
    EXPECT_EQ(host->hapticPulse(), 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(host->hapticPulse(), 0.0f);
    LogCapture log;
    host->CallHost("vibrateForever");
    EXPECT_EQ(log.Count(LogLevel::Warning, "vibrateForever"), 1);
}

TEST(PipeHost, ParsesSendLinesAndWarnsOnceForEachBadLine) {
    // Without descriptors the host neither reads nor writes, so lines are handed to it directly.
    PipeHost host(-1, -1);
    LogCapture log;
    struct Case {
        const char* line;
        const char* object;
        const char* method;
        // An empty argument differs from none: "AdCached " with a space at the end gives "", while
        // "HideLoading" gives no argument at all. Otherwise the argument is the whole rest of the
        // line, spaces included, without a closing carriage return.
        const char* argument; // null: none
    } good[] = {
        {"send AdsManager AdCached 1", "AdsManager", "AdCached", "1"},
        {"send ShopListener Products rd_coin,$0.99,rd_coin_2,$4.99,\r", "ShopListener", "Products",
         "rd_coin,$0.99,rd_coin_2,$4.99,"},
        {"send ShopListener HideLoading", "ShopListener", "HideLoading", nullptr},
        {"send A/B Say hello there", "A/B", "Say", "hello there"},
        {"send AdsManager AdCached ", "AdsManager", "AdCached", ""},
    };
    for (auto& c : good) host.HandleLine(c.line);
    // Each breaks the form in its own way: another verb, no object, no method, an empty object
    // name between two spaces, and no space after "send".
    for (const char* bad : {"call AdInit", "send", "send AdsManager", "send  AdCached 1", "sendAdsManager x y"})
        host.HandleLine(bad);
    // An empty line is passed over silently: it adds no message and is not among the five
    // warnings.
    host.HandleLine("");
    auto messages = host.TakeMessages();
    ASSERT_EQ(messages.size(), std::size(good));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(good[i].line);
        EXPECT_EQ(messages[i].object, good[i].object);
        EXPECT_EQ(messages[i].method, good[i].method);
        EXPECT_EQ(messages[i].argument.has_value(), good[i].argument != nullptr);
        if (good[i].argument) {
            EXPECT_EQ(*messages[i].argument, good[i].argument);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "Pipe host: ignored the line"), 5);
}

// The game as a child process speaking the protocol over its standard input and output; its
// log (standard error) shows what it heard. It runs until the answer has been seen.
TEST(PipeHost, HostThatClosedItsEndDoesNotStopTheGame) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PipeHost host(-1, fds[1]);
    ::close(fds[0]);
    LogCapture log;
    // The pipe has no reader left. By default, writing to it raises SIGPIPE, which ends the
    // process, so getting past this line is part of the test.
    host.CallHost("ShowVideo");
    EXPECT_TRUE(log.Contains("cannot write the call ShowVideo"));
    ::close(fds[1]);
}

// Reads what is in the pipe now.
std::string Drain(int fd) {
    std::string out;
    char buf[65536];
    // A timeout of zero makes poll() return at once, so an empty pipe ends the loop where a plain
    // read() would wait.
    for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

TEST(PipeHost, HostThatStopsReadingNeverBlocksTheFrame) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PipeHost host(-1, fds[1]);
    LogCapture log;
    // A blocking write would hang here once the pipe (64 KiB) is full; the alarm ends a hang.
    alarm(60);
    const int calls = 200000;  // about 2.4 MB of calls
    // Names of equal length make each call a line of 11 bytes. Once pipe and queue are full,
    // further calls are dropped, with one warning for them all.
    for (int i = 0; i < calls; ++i) host.CallHost("Call" + std::to_string(i % 10));
    alarm(0);
    EXPECT_LE(host.queuedBytes(), PipeHost::kMaxQueuedBytes);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not reading"), 1);

    // Once the host reads again, what was queued arrives whole and in order.
    std::string got;
    // Draining comes first to give the next Tick room to write. The bound on frames ends the loop
    // if the queue never empties.
    for (int frame = 0; frame < 1000 && (host.queuedBytes() > 0 || frame == 0); ++frame) {
        got += Drain(fds[0]);
        host.Tick(0);
    }
    // The last Tick wrote after the last drain, so its output is still in the pipe.
    got += Drain(fds[0]);
    EXPECT_EQ(host.queuedBytes(), 0u);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), '\n');
    size_t lines = 0;
    // Each line must begin like a call, which would fail if one had been cut off and the next
    // joined to it.
    for (size_t at = 0, end; (end = got.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
        ASSERT_EQ(got.compare(at, 9, "call Call"), 0) << got.substr(at, 20);
    // More than 60,000 lines survived, so the queue really held calls back; fewer than were made,
    // so the rest were dropped.
    EXPECT_GT(lines, 60000u);
    EXPECT_LT(lines, size_t(calls));
    // Caught up: calls go straight out again.
    host.CallHost("Again");
    EXPECT_NE(Drain(fds[0]).find("call Again\n"), std::string::npos);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(PipeHost, FastHostIsHandledOverFramesAndItsLastLineKept) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PipeHost host(fds[0], -1);
    // Three full ticks and ten lines more. With the unended line, the fourth tick has 11 left and
    // also meets the end of the pipe, hence the four frames expected below.
    const int lines = 3 * PipeHost::kLinesPerTick + 10;
    std::string text;
    for (int i = 0; i < lines; ++i) text += "send Obj M " + std::to_string(i) + "\n";
    text += "send Obj M last";  // the host closes without ending its last line
    // Nobody reads during the write below, so the whole text has to fit into the pipe or the test
    // would block.
    ASSERT_LT(text.size(), size_t(60000));
    ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    ::close(fds[1]);

    LogCapture log;
    std::vector<std::string> got;
    int frames = 0;
    for (; frames < 20 && !log.Contains("closed its end"); ++frames) {
        host.Tick(0);
        auto m = host.TakeMessages();
        EXPECT_LE(m.size(), size_t(PipeHost::kLinesPerTick));
        for (auto& x : m) got.push_back(x.argument.value_or("?"));
    }
    EXPECT_EQ(frames, 4);
    ASSERT_EQ(got.size(), size_t(lines + 1));
    EXPECT_EQ(got[0], "0");
    EXPECT_EQ(got[size_t(lines - 1)], std::to_string(lines - 1));
    EXPECT_EQ(got.back(), "last");
    ::close(fds[0]);
}

TEST(PipeHost, BadLinesAreQuotedMaskedAndShort) {
    PipeHost host(-1, -1);
    LogCapture log;
    // Terminal sequences that clear the screen and set the window title, then a very long tail.
    // Logged as they are, they would act on the terminal of whoever reads the log.
    host.HandleLine("\x1b[2J\x1b]0;owned\x07" + std::string(50000, 'x'));
    host.CallHost(std::string("a\x1b") + std::string(5000, 'y'));
    ASSERT_EQ(log.lines().size(), 2u);
    for (auto& line : log.lines()) {
        EXPECT_LT(line.text.size(), 400u);
        // The unsigned type matters: where plain char is signed, bytes above 0x7f would be
        // negative and count as control characters.
        for (unsigned char c : line.text) EXPECT_FALSE(c < 0x20 || c == 0x7f) << int(c);
        // A shortened quote states the full length, so the reader of the log knows that something
        // was cut.
        EXPECT_NE(line.text.find("bytes)"), std::string::npos) << line.text;
    }
}

TEST(PipeHost, RoundTripThroughTheGameProcess) {
    int toChild[2], fromChild[2], logPipe[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    ASSERT_EQ(pipe(logPipe), 0);
    auto dataDir = std::filesystem::temp_directory_path() / ("ricochet_pipe_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The game's input, output and log become three pipes, so its calls never mix with its
        // log.
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        dup2(logPipe[1], 2);
        // The child gives up the parent's ends. If it kept the write end of its own input, it
        // would never see that input close.
        close(toChild[1]);
        close(fromChild[0]);
        close(logPipe[0]);
        execl(RICOCHET_BINARY, RICOCHET_BINARY, "--headless", "--host", "pipe", "--frames", "200000",
              "--data-dir", dataDir.c_str(), "--scene", "Sandbox", (char*)nullptr);
        // Reached only if the game could not be started. _exit() leaves without running the exit
        // handlers copied from the test program.
        _exit(127);
    }
    // With the child's ends closed here, reading reports the end of the pipe when the game exits,
    // instead of waiting for ever.
    close(toChild[0]);
    close(fromChild[1]);
    close(logPipe[1]);
    FILE* in = fdopen(fromChild[0], "r");
    char line[256] = {};
    ASSERT_TRUE(fgets(line, sizeof line, in)) << "the game wrote nothing";
    EXPECT_STREQ(line, "call AdInit\n");
    // The bad line goes first, so its warning is already in the log when the answer to the good
    // line ends the wait below.
    std::string answer = "garbage line\nsend AdsManager AdCached 1\n";
    ASSERT_EQ(write(toChild[1], answer.data(), answer.size()), ssize_t(answer.size()));

    std::string log;
    // Only polls that find nothing count, at 100 ms each, so the test gives up after about 20 s of
    // silence, however much is logged in between.
    for (int waited = 0; waited < 200 && log.find("Platform probe: AdCached(1)") == std::string::npos;) {
        pollfd p{logPipe[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            ++waited;
            continue;
        }
        char buf[1024];
        ssize_t n = read(logPipe[0], buf, sizeof buf);
        if (n <= 0) break;
        log.append(buf, size_t(n));
    }
    // The game has frames left to run, so it is told to stop, and waitpid() collects it so that no
    // zombie process remains.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Closes fromChild[0] as well, since the stream took that descriptor over.
    fclose(in);
    close(toChild[1]);
    close(logPipe[0]);
    EXPECT_NE(log.find("Platform probe: AdCached(1)"), std::string::npos) << log;
    EXPECT_NE(log.find("ignored the line 'garbage line'"), std::string::npos) << log;
    std::filesystem::remove_all(dataDir);
}

} // namespace
