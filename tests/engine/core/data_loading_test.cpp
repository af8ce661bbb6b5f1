/*
 * Checks how scenes and templates written as JSON become live objects and components, and how bad
 * data is reported. A test component, reflected and registered as "TestWidget", carries the field
 * kinds and callable methods under test. The fixture points the content root at a temporary
 * directory; tests write files there, load them through the world or Instantiate, then check the
 * resulting objects or the captured log. A file has to be written before the load that needs it,
 * and a LogCapture has to be alive before the errors it counts are raised.
 */
#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// The values leave a gap, so "Angry" has to map to 3. Taking its position in the list, 1, would
// fail the load test.
enum class Mood { Calm = 0, Angry = 3 };

// A plain struct, not a component: it shows that a reflected type can be an element of a vector
// field.
struct Spot {
    Vec2 at;
    float weight = 1;
    // A template on R, so one field list serves whatever reflector is passed in. The strings are
    // the keys used in the JSON.
    template <class R> static void Reflect(R& r) {
        r.Field("at", &Spot::at);
        r.Field("weight", &Spot::weight);
    }
};

class Widget : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Mood mood = Mood::Calm;
    Color tint;
    Vec3 offset;
    std::vector<Spot> spots;
    std::vector<int> numbers;
    // Written in JSON as an object path such as "Root/Child" and resolved to the object itself.
    Handle<SceneObject> target;
    // Takes the same kind of path as target but resolves to the Widget on that object. A path to
    // an object without one fails the load.
    Handle<Widget> peer;
    // Names a template by path. Loading the scene checks that the template exists; the copy is
    // made when Instantiate is called.
    TemplateRef spawn;
    // Not reflected, so JSON cannot set it. It records which method ran last; Scale leaves it
    // alone, and its effect is seen in speed.
    std::string lastCall;

    void Ping() { lastCall = "Ping"; }
    void SetCount(int n) { count = n; lastCall = "SetCount"; }
    void SetLabel(const std::string& s) { label = s; lastCall = "SetLabel"; }
    void Scale(float f) { speed *= f; }

    template <class R> static void Reflect(R& r) {
        r.Field("count", &Widget::count);
        r.Field("speed", &Widget::speed);
        r.Field("on", &Widget::on);
        r.Field("label", &Widget::label);
        r.Field("mood", &Widget::mood);
        r.Field("tint", &Widget::tint);
        r.Field("offset", &Widget::offset);
        r.Field("spots", &Widget::spots);
        r.Field("numbers", &Widget::numbers);
        r.Field("target", &Widget::target);
        r.Field("peer", &Widget::peer);
        r.Field("spawn", &Widget::spawn);
        r.Method("Ping", &Widget::Ping);
        r.Method("SetCount", &Widget::SetCount);
        r.Method("SetLabel", &Widget::SetLabel);
        r.Method("Scale", &Widget::Scale);
    }
};

} // namespace

// The unnamed namespace is closed for the two registrations and reopened after them; its types
// stay visible here. Each name must be paired with the value of its enumerator.
ENG_REFLECT_ENUM(Mood, {"Calm", 0}, {"Angry", 3});
// JSON "type" entries, override keys and error messages all use this registered name, not the C++
// class name.
ENG_COMPONENT_AS(Widget, "TestWidget");

namespace {

// Gives a test its own empty content root and puts the previous one back afterwards.
class DataLoadingTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id and test name keep tests that run at the same time in separate processes
        // from sharing a directory.
        root_ = std::filesystem::temp_directory_path() /
                ("ricochet-data-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "scenes");
        // Has to be read before the next line replaces it, or TearDown would restore the temporary
        // path.
        saved_ = Resources::ContentRoot();
        Resources::SetContentRoot(root_.string());
        // Resource paths are relative to the root, so an entry cached under the old root could
        // stand in for a different file under the new one.
        SceneLoader::ClearCache();
    }
    // Undoes SetUp in reverse: the root is restored and the cache dropped before the files go, and
    // the engine is torn down last.
    void TearDown() override {
        Resources::SetContentRoot(saved_);
        SceneLoader::ClearCache();
        std::filesystem::remove_all(root_);
        EngineFixture::TearDown();
    }
    // Creates missing parent directories, so "templates/" needs no setup, and replaces a file of
    // the same name, which lets a loop reuse one scene file.
    void Write(const std::string& rel, const std::string& text) {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before any load reads it.
        std::ofstream(p) << text;
    }
    std::filesystem::path root_;
    std::string saved_;
};

TEST_F(DataLoadingTest, LoadsEveryFieldKindAndResolvesReferences) {
    Write("templates/Bullet.json", R"({"name": "Bullet", "components": [{"type": "TestWidget", "count": 9}]})");
    // Root refers to "Root/Child" before the child appears in the text, so references can only be
    // resolved once the objects exist. The short forms are covered too: two numbers for a
    // position, one for a rotation about z, one for a uniform scale.
    Write("scenes/Main.json", R"({
      "objects": [
        {"name": "Root", "tag": "Player", "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
         "components": [{"type": "TestWidget", "count": 3, "speed": 1.5, "on": true, "label": "hi",
                         "mood": "Angry", "tint": "#FF000080", "offset": [1, 2, 3],
                         "spots": [{"at": [1, 2], "weight": 0.5}, {"at": {"x": 3, "y": 4}}],
                         "numbers": [4, 5], "target": "Root/Child", "peer": "Root/Child",
                         "spawn": "templates/Bullet"}],
         "children": [{"name": "Child", "active": false, "components": [{"type": "TestWidget", "enabled": false}]}]}
      ]})");
    ASSERT_TRUE(world().LoadSceneNow("Main"));
    SceneObject* root = world().FindObject("Root");
    ASSERT_TRUE(root);
    auto* w = root->GetComponent<Widget>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->count, 3);
    EXPECT_FLOAT_EQ(w->speed, 1.5f);
    EXPECT_TRUE(w->on);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->mood, Mood::Angry);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(w->offset, Vec3(1, 2, 3));
    ASSERT_EQ(w->spots.size(), 2u);
    // The second spot gives its vector as an object with x and y, the first as an array; both
    // forms are accepted.
    EXPECT_EQ(w->spots[1].at, Vec2(3, 4));
    EXPECT_FLOAT_EQ(w->spots[0].weight, 0.5f);
    EXPECT_EQ(w->numbers, (std::vector<int>{4, 5}));
    // The child is inactive, yet it is still found by path and can still be the target of
    // references.
    SceneObject* child = root->Find("Child");
    EXPECT_EQ(w->target.get(), child);
    EXPECT_EQ(w->peer.get(), child->GetComponent<Widget>());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(child->GetComponent<Widget>()->enabled());
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_NEAR(root->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(root->transform()->localScale(), Vec3(2, 2, 2));

    // The position is in world space although a parent is given. Root is scaled by 2, rotated by
    // 90 degrees and moved, so a local (5, 5) would first become (10, 10) and then be turned and
    // shifted, and x would not end at 5.
    SceneObject* b = w->spawn.Instantiate(root, {5, 5, 0});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetComponent<Widget>()->count, 9);
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-5);
}

TEST_F(DataLoadingTest, EachErrorKindFailsTheLoadWithOneClearLine) {
    struct Case {
        const char* name;
        const char* objects;
        const char* expected;
    };
    // Expected texts are matched as parts of the line. The numeric cases cover separate limits:
    // 5000000000 is above the int maximum of 2147483647, 1e20 is a whole number written as a
    // float, and 1e300 is beyond a float's range of about 3.4e38.
    const Case cases[] = {
        {"unknown component", R"([{"name": "A", "components": [{"type": "Nope"}]}])", "object 'A': unknown component type 'Nope'"},
        {"unknown field", R"([{"name": "A", "components": [{"type": "TestWidget", "cuont": 1}]}])", "object 'A': field 'TestWidget.cuont': unknown field"},
        {"wrong type", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "TestWidget", "count": "x"}]}]}])",
         "object 'A/B': field 'TestWidget.count': expected an integer, found a string"},
        {"integer too large", R"([{"name": "A", "components": [{"type": "TestWidget", "count": 5000000000}]}])",
         "field 'TestWidget.count': the number 5000000000 does not fit this field"},
        {"whole float too large", R"([{"name": "A", "components": [{"type": "TestWidget", "count": 1e20}]}])",
         "does not fit this field"},
        {"float too large", R"([{"name": "A", "components": [{"type": "TestWidget", "speed": 1e300}]}])",
         "field 'TestWidget.speed': the number 1e+300 does not fit this field"},
        {"bad enum", R"([{"name": "A", "components": [{"type": "TestWidget", "mood": "Happy"}]}])", "unknown enum member 'Happy'"},
        {"unresolved reference", R"([{"name": "A", "components": [{"type": "TestWidget", "target": "A/Missing"}]}])",
         "object 'A': field 'TestWidget.target': unresolved reference 'A/Missing'"},
        {"reference of the wrong kind", R"([{"name": "A", "components": [{"type": "TestWidget", "peer": "B"}]}, {"name": "B"}])",
         "'B' has no TestWidget component"},
        {"missing template", R"([{"name": "A", "components": [{"type": "TestWidget", "spawn": "templates/None"}]}])", "missing template 'templates/None'"},
        {"unknown key", R"([{"name": "A", "colour": 1}])", "unknown key 'colour'"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        Write("scenes/Bad.json", std::string(R"({"objects": )") + k.objects + "}");
        // Made anew on each pass, so errors of earlier cases are not counted.
        LogCapture log;
        size_t before = world().objectCount();
        EXPECT_FALSE(world().LoadSceneNow("Bad"));
        // An ASSERT, because the checks below read the first line and need it to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_NE(log.lines()[0].text.find(k.expected), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("Bad.json"), std::string::npos);
        EXPECT_EQ(world().roots().size(), 0u) << "nothing of a failed load stays";
        // The count may fall during a load, but a failed one must not leave it higher.
        EXPECT_LE(world().objectCount(), before);
    }
}

// The trailing comma after "A" makes the first file invalid JSON. The three expected errors are
// that file, the absent scene and the absent template.
TEST_F(DataLoadingTest, BrokenJsonAndMissingFilesAreReportedNotThrown) {
    Write("scenes/Broken.json", R"({"objects": [ {"name": "A", }]})");
    LogCapture log;
    EXPECT_FALSE(world().LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains("JSON error at byte"));
    EXPECT_FALSE(world().LoadSceneNow("Missing"));
    EXPECT_EQ(Instantiate("templates/Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(Resources::ReadText("nothing/here"));
    // Paths that climb out of the content root or start from the file system's root are answered
    // like an absent resource: no text, and "no resource" as the error handed to the caller.
    for (const char* outside : {"../etc/passwd", "/etc/passwd", "//etc/passwd", "\\etc\\passwd"}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(Resources::ReadText(outside));
        Json j;
        std::string error;
        EXPECT_FALSE(Resources::ReadJson(outside, j, &error));
        EXPECT_NE(error.find("no resource"), std::string::npos) << error;
    }
}

// Data that the JSON library or the loaders cannot take whole: each is one clear error
// naming the file, never an abort or a stack overflow, and the message stays short.
TEST_F(DataLoadingTest, HostileJsonIsOneShortErrorNamingTheFile) {
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Each pass opens one object and one children array, and the second loop closes them in the
    // same order, so the text is well formed and only its depth is at fault.
    std::string deepChildren = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i) deepChildren += R"({"name": "n", "children": [)";
    for (int i = 0; i < 5000; ++i) deepChildren += "]}";
    deepChildren += "]}";
    // 1e400 is beyond even a double, so it already fails in parsing, as a field or as the whole
    // document. LongString is a megabyte of text ending in a raw control character, which JSON
    // strings may not contain; BadUtf8 holds bytes that never occur in UTF-8.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"Huge", R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0]}}]})", "number overflow"},
        {"HugeTop", "1e400", "number overflow"},
        {"DeepArrays", R"({"objects": )" + deep + "}", "nests deeper than"},
        {"DeepChildren", deepChildren, "nests deeper than"},
        {"LongString", "{\"objects\": \"" + std::string(1 << 20, 'x') + "\x01", "JSON error at byte"},
        {"BadUtf8", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}", "JSON error at byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("scenes/") + c.name + ".json", c.text);
        LogCapture log;
        EXPECT_FALSE(world().LoadSceneNow(c.name));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find(std::string(c.name) + ".json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
        // Shows that the megabyte string is not quoted whole in the message; the next check shows
        // that its control character is not copied either.
        EXPECT_LT(line.size(), 600u);
        EXPECT_EQ(line.find('\x01'), std::string::npos);
    }
    // The depth that real data uses still loads.
    std::string nested = R"({"objects": [)";
    // Twenty levels add an object and an array each, so with the outer pair the brackets nest 42
    // deep.
    for (int i = 0; i < 20; ++i) nested += R"({"name": "n", "children": [)";
    for (int i = 0; i < 20; ++i) nested += "]}";
    Write("scenes/Nested.json", nested + "]}");
    EXPECT_TRUE(world().LoadSceneNow("Nested"));
}

// Pieces of vectors and colours are float fields: past float they are an error, not infinity.
TEST_F(DataLoadingTest, VectorAndColourPiecesBeyondFloatAreReported) {
    // These numbers are finite as doubles, so the parser accepts them and the conversion to float
    // has to refuse them. 4e38 is only just past the float maximum of about 3.4e38.
    for (const char* field : {R"("offset": [1, 3e39, 0])", R"("tint": [1, 1, -1e300])",
                              R"("spots": [{"at": [4e38, 0]}])", R"("spots": [{"at": {"x": 0, "y": -1e39}}])"}) {
        SCOPED_TRACE(field);
        Write("scenes/Far.json", std::string(R"({"objects": [{"name": "A", "components": [{"type": "TestWidget", )") +
                                     field + "}]}]}");
        LogCapture log;
        EXPECT_FALSE(world().LoadSceneNow("Far"));
        EXPECT_EQ(log.Count(LogLevel::Error, "does not fit this field"), 1);
    }
}

TEST_F(DataLoadingTest, BrokenTemplateMidFrameLeavesTheFrameAlone) {
    // In one Update pass: the first component destroys the second, the third instantiates a
    // broken template, the fourth must still run, and the destroyed object must still be
    // readable until the frame ends.
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    // These local components are added from code, so they need neither reflection nor a registered
    // name.
    struct Counting : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Killer : Component {
        SceneObject* victim = nullptr;
        // Destroys the victim on every update while the pointer is set, so the test must clear it
        // before the frame after.
        void Update() override {
            if (victim) Destroy(victim);
        }
    };
    struct Spawner : Component {
        SceneObject* victim = nullptr;
        bool victimReadable = false;
        void Update() override {
            if (!victim) return;
            Instantiate("templates/Bad");
            victimReadable = victim->name() == "Victim"; // destroyed this frame, freed at its end
            // Makes this run once, and drops the pointer before the object is freed at the end of
            // the frame.
            victim = nullptr;
        }
    };
    // The order of creation matters: the killer has to update before the spawner, and the spawner
    // before the last counter.
    auto* killer = world().CreateObject("Killer")->AddComponent<Killer>();
    SceneObject* victim = world().CreateObject("Victim");
    victim->AddComponent<Counting>();
    auto* spawner = world().CreateObject("Spawner")->AddComponent<Spawner>();
    auto* last = world().CreateObject("Last")->AddComponent<Counting>();
    // A first frame with no victims set, which brings the last counter to 1; the frame under test
    // must bring it to 2.
    Step();
    killer->victim = victim;
    spawner->victim = victim;
    LogCapture log;
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(spawner->victimReadable);
    EXPECT_EQ(last->updates, 2);
    // The victim is gone by now, so the killer must not destroy it again in the next step.
    killer->victim = nullptr;
    Step();
    EXPECT_EQ(last->updates, 3);
    EXPECT_FALSE(world().FindObject("Bad"));
}

// LoadSceneNow acts at once, while LoadScene only queues the change for the next Step. Keep
// survives the change because it is marked persistent.
TEST_F(DataLoadingTest, SceneLoadsNextFrameAndKeepsPersistentRoots) {
    Write("scenes/One.json", R"({"objects": [{"name": "Keep", "persistent": true}, {"name": "Drop"}]})");
    Write("scenes/Two.json", R"({"objects": [{"name": "New"}]})");
    ASSERT_TRUE(world().LoadSceneNow("One"));
    world().LoadScene("Two");
    EXPECT_TRUE(world().FindObject("Drop")) << "loading waits for the next frame";
    Step();
    EXPECT_TRUE(world().FindObject("Keep"));
    EXPECT_FALSE(world().FindObject("Drop"));
    EXPECT_TRUE(world().FindObject("New"));
    EXPECT_EQ(world().sceneName(), "Two");

    // A scene with a data error leaves the game where it was.
    Write("scenes/Faulty.json", R"({"objects": [{"name": "Half", "colour": 1}]})");
    LogCapture log;
    world().LoadScene("Faulty");
    Step();
    // The field's error, then the engine's: the game did not get where it was going.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "The scene 'Faulty' could not be loaded"), 1);
    // The failed name is kept apart from sceneName, which still gives the scene that is running.
    EXPECT_EQ(world().failedScene(), "Faulty");
    EXPECT_TRUE(world().FindObject("New"));
    EXPECT_FALSE(world().FindObject("Half"));
    EXPECT_EQ(world().sceneName(), "Two");
}

TEST_F(DataLoadingTest, NestedTemplatesWithOverrides) {
    // "Tip" is looked up from the template's own root, so the path does not start with "Part" and
    // still holds when a copy is renamed.
    Write("templates/Part.json", R"({"name": "Part", "components": [{"type": "TestWidget", "count": 1, "target": "Tip"}],
                                    "children": [{"name": "Tip"}]})");
    Write("templates/Whole.json", R"({"name": "Whole", "children": [
        {"template": "templates/Part", "name": "Left", "overrides": {"TestWidget": {"count": 7}}},
        {"template": "templates/Part", "name": "Right"}]})");
    SceneObject* w = Instantiate("templates/Whole");
    ASSERT_TRUE(w);
    auto* left = w->Find("Left")->GetComponent<Widget>();
    EXPECT_EQ(left->count, 7);
    // The right copy keeps 1, so the override on the left one did not change the shared template.
    EXPECT_EQ(w->Find("Right")->GetComponent<Widget>()->count, 1);
    // Both copies contain a Tip, so a search by name across the whole tree could pick the wrong
    // one.
    EXPECT_EQ(left->target.get(), w->Find("Left/Tip")) << "references stay inside their template";
    // An override may switch a component off, like the component's own entry can.
    Write("templates/Off.json", R"({"name": "Off", "children": [
        {"template": "templates/Part", "name": "Quiet", "overrides": {"TestWidget": {"enabled": false}}}]})");
    SceneObject* off = Instantiate("templates/Off");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->Find("Quiet")->GetComponent<Widget>()->enabled());
    // The template contains itself, so expanding it would never end; a depth limit stops it and
    // the result is null.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "templates/Loop"}]})");
    LogCapture log;
    EXPECT_EQ(Instantiate("templates/Loop"), nullptr);
    EXPECT_TRUE(log.Contains("nest too deeply"));
}

TEST_F(DataLoadingTest, MethodsAreCalledByNameWithConvertedArguments) {
    SceneObject* o = world().CreateObject("O");
    auto* w = o->AddComponent<Widget>();
    // SendMessage returns how many methods it called: 1 here, and 0 further down for a name that
    // no component has.
    EXPECT_EQ(o->SendMessage("Ping"), 1);
    EXPECT_EQ(w->lastCall, "Ping");
    // Arguments are converted to the parameter's type in both directions: the text "42" becomes an
    // int here, and the int 5 becomes the text "5" below.
    EXPECT_TRUE(TypeRegistry::Invoke(w, "SetCount", MethodArg::String("42")));
    EXPECT_EQ(w->count, 42);
    EXPECT_TRUE(TypeRegistry::Invoke(w, "SetLabel", MethodArg::Int(5)));
    EXPECT_EQ(w->label, "5");
    w->speed = 2;
    EXPECT_TRUE(TypeRegistry::Invoke(w, "Scale", MethodArg::Float(1.5f)));
    EXPECT_FLOAT_EQ(w->speed, 3);
    EXPECT_EQ(o->SendMessage("NoSuchMethod"), 0);
    // Numbers beyond an int stop at its ends.
    const std::pair<MethodArg, int> ranges[] = {{MethodArg::String("1e20"), INT_MAX},
                                                {MethodArg::String("-99999999999"), INT_MIN},
                                                {MethodArg::Float(-1e10f), INT_MIN},
                                                {MethodArg::Float(3e9f), INT_MAX}};
    // Each of these lies outside an int, where a plain cast from floating point is undefined in
    // C++. 3e9, for example, is above 2147483647 and ends there.
    for (const auto& [arg, expected] : ranges) {
        SCOPED_TRACE(arg.s);
        // Clamping still counts as a successful call, unlike in scene data, where a number too
        // large for its field fails the load.
        EXPECT_TRUE(TypeRegistry::Invoke(w, "SetCount", arg));
        EXPECT_EQ(w->count, expected);
    }
}

} // namespace
