/*
 * Drives a whole runtime through loading, updating, drawing and unloading scenes, and checks both
 * the numeric result codes and the side effects seen by the fixture's renderer, sound and plug-in
 * objects. Scenes are built from JSON text into the byte block that LoadScene reads, either
 * straight from memory or through a file back end. A success gives 1 in these tests, and the
 * failures have their own codes, so the tables pin the exact number rather than just a failure.
 */
#include "ui/runtime/System.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/IFileSystem.h"

namespace {

using uitest::Runtime;

// A scene whose one view holds one probe control, so drawing order shows in the probe log.
std::string ProbeScene(int id) {
    // The id comes back as the prefix of the probe's log entry, such as "3:", which ties a drawn
    // control to its scene. "Tick" gives the update and logging tests something to play.
    return R"({"id": )" + std::to_string(id) + R"(, "views": [{"name": "Main",
        "controls": [{"kind": "custom", "tag": 1161974352, "name": "P", "size": [10, 10]}],
        "animations": [{"name": "Tick", "length": 5}]}]})";
}

// Overwrites four bytes in the machine's own byte order. The caller must leave at least four bytes
// from the given offset on, as the vector does not grow.
void PutWord(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    std::memcpy(bytes->data() + at, &value, 4);
}

// Offset 0 holds the magic word and offset 8 the version as a float. The order of the checks shows
// in the codes: three bytes are too few for the magic (9), eight bytes hold the magic but no
// version (10), and forty bytes pass both yet cut the header (2).
TEST(System, RefusesBytesWithoutTheMagicOrWithAnotherVersion) {
    Runtime rt;
    const std::vector<uint8_t> good = uitest::Build(ProbeScene(1));
    struct Case {
        const char* what;
        size_t length;  // 0: whole
        size_t at;
        uint32_t word;
        int expected;
    };
    // The two versions lie just 0.0002 apart and both are refused, so a plain minimum or maximum
    // between them would let one of them through. The bits are copied with memcpy because the
    // table patches 32-bit words.
    float v9499 = 0.9499f;
    float v9501 = 0.9501f;
    uint32_t bits9499, bits9501;
    std::memcpy(&bits9499, &v9499, 4);
    std::memcpy(&bits9501, &v9501, 4);
    const Case cases[] = {
        {"wrong magic", 0, 0, 0x47475344, 9},   {"three bytes", 3, 0, 0x47475343, 9},
        {"version 0.9499", 0, 8, bits9499, 10}, {"version 0.9501", 0, 8, bits9501, 10},
        {"magic only", 8, 0, 0x47475343, 10},   {"header cut", 40, 0, 0x47475343, 2},
    };
    for (const Case& c : cases) {
        // The word is patched into a full-size copy and the length is cut afterwards, so the write
        // stays inside the buffer even for the three-byte case.
        std::vector<uint8_t> bytes = good;
        PutWord(&bytes, c.at, c.word);
        // An address that is not null tells a pointer left alone from one that was set to null. It
        // is compared but not dereferenced here.
        Dodov::Scene* scene = reinterpret_cast<Dodov::Scene*>(&rt);  // must stay untouched
        const unsigned length = static_cast<unsigned>(c.length != 0 ? c.length : bytes.size());
        EXPECT_EQ(rt.system.LoadScene(bytes.data(), length, true, nullptr, &scene, true, 0),
                  c.expected)
            << c.what;
        EXPECT_EQ(scene, reinterpret_cast<Dodov::Scene*>(&rt)) << c.what;
        EXPECT_EQ(rt.system.GetSceneCount(), 0u) << c.what;
    }
}

// The keys are 5, 5 and 0 in load order, so the last scene loaded must come first while the two
// equal keys keep their load order.
TEST(System, VisitsScenesByOrderKeyThenLoadOrder) {
    Runtime rt;
    Dodov::Scene* first5 = rt.Load(ProbeScene(1), 5);
    Dodov::Scene* second5 = rt.Load(ProbeScene(2), 5);
    Dodov::Scene* key0 = rt.Load(ProbeScene(3), 0);
    ASSERT_EQ(rt.system.GetSceneCount(), 3u);
    EXPECT_EQ(rt.system.GetScene(0), key0);
    EXPECT_EQ(rt.system.GetScene(1), first5);
    EXPECT_EQ(rt.system.GetScene(2), second5);
    EXPECT_EQ(rt.system.GetScene(3), nullptr);

    std::vector<uint32_t> updated;
    // The handler finds the scene through the sender, so the ids are listed in the order in which
    // the scenes were updated.
    struct Recorder {
        void OnFirstFrame(void* sender, uint32_t) {
            order->push_back(static_cast<Dodov::View*>(sender)->GetScene()->GetID());
        }
        std::vector<uint32_t>* order;
    } recorder{&updated};
    // Views are activated and animations started in load order, not in key order. The result 3, 1,
    // 2 can therefore come from neither of these steps.
    for (Dodov::Scene* scene : {first5, second5, key0}) {
        ASSERT_EQ(scene->ActivateView("Main"), 1);
        Dodov::View* view = scene->GetView("Main");
        view->mOnAnimationFirstFrame.AddHandler(&recorder, &Recorder::OnFirstFrame);
        view->PlayAnimation("Tick", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    }
    rt.system.Update(1.0f);
    EXPECT_EQ(updated, (std::vector<uint32_t>{3, 1, 2}));
    rt.system.Draw();
    ASSERT_EQ(rt.plugin.log.size(), 3u);
    EXPECT_EQ(rt.plugin.log[0].substr(0, 2), "3:");
    EXPECT_EQ(rt.plugin.log[1].substr(0, 2), "1:");
    EXPECT_EQ(rt.plugin.log[2].substr(0, 2), "2:");
    // One begin and one end enclose the drawing of the three scenes together.
    EXPECT_EQ(rt.renderer.begins, 1);
    EXPECT_EQ(rt.renderer.ends, 1);
}

// Drawing without scenes counts as a success, yet the renderer must not even be asked to begin a
// frame.
TEST(System, UnloadsByIndexOnlyInsideTheListAndDrawsNothingWithoutScenes) {
    Runtime rt;
    EXPECT_EQ(rt.system.Draw(), 1);
    EXPECT_EQ(rt.renderer.begins, 0);
    rt.Load(ProbeScene(1));
    // The unsigned suffix selects the overload that takes an index. With one scene loaded, index 1
    // is just past the end and must leave the list as it is.
    EXPECT_EQ(rt.system.UnloadScene(1u), 2);
    EXPECT_EQ(rt.system.GetSceneCount(), 1u);
    EXPECT_EQ(rt.system.UnloadScene(static_cast<Dodov::Scene*>(nullptr)), 2);
    EXPECT_EQ(rt.system.UnloadScene(0u), 1);
    EXPECT_EQ(rt.system.GetSceneCount(), 0u);
}

TEST(System, ListsAPluginOnce) {
    Runtime rt;  // already holds the probe plug-in
    // Adding a listed plug-in again reports success but leaves the count at 1, so callers may
    // repeat the call. A null plug-in is refused with 2.
    EXPECT_EQ(rt.system.AddPlugin(&rt.plugin), 1);
    EXPECT_EQ(rt.system.GetPlugins().Count(), 1u);
    EXPECT_EQ(rt.system.AddPlugin(nullptr), 2);
}

// "OnDeactivate" is 30 frames long, but no update runs here. The unload must raise the
// deactivation and release texture 4 and sound 9 within the call itself, without waiting for that
// animation.
TEST(System, UnloadingDeactivatesActiveViewsAndReleasesTheirResources) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"textures": [{"id": 4, "file": "a.png"}],
        "sounds": [{"id": 9, "name": "beep.wav"}],
        "views": [{"name": "Main", "resources": [4, 9],
                   "animations": [{"name": "OnDeactivate", "length": 30}]}]})");
    int deactivated = 0;
    struct Counter {
        void On(void*, void*) { ++*count; }
        int* count;
    } counter{&deactivated};
    ASSERT_EQ(scene->ActivateView("Main"), 1);
    scene->GetView("Main")->mOnDeactivate.AddHandler(&counter, &Counter::On);
    EXPECT_EQ(rt.renderer.loads.size(), 1u);
    EXPECT_EQ(rt.sound.loads.size(), 1u);
    EXPECT_EQ(rt.system.UnloadScene(scene), 1);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(rt.renderer.unloads, (std::vector<int>{4}));
    EXPECT_EQ(rt.sound.unloads, (std::vector<unsigned>{9}));
}

// A file back end over one in-memory file, delivering it in small pieces.
class MemoryFiles final : public Dodov::IFileSystem {
public:
    // The handle is the address of the read position, which merely has to be non-null. Opening
    // does not rewind, so a new object is needed for another load. The access value is stored
    // before the existence check and is thus known for a missing file too.
    void* Open(const char* path, Dodov::AccessFlag access) override {
        lastAccess = access;
        return exists && std::string(path) == "Main.gbs" ? &position : nullptr;
    }
    void Close(void*) override { ++closes; }
    // Hands out at most seven bytes a call, which forces the loader to keep reading until it has
    // the whole file. A stopAt of 0 sets no limit. With 100 and requests of seven bytes or more,
    // fourteen calls reach 98, the next gives 2 and later ones give 0, like a file that ends
    // early.
    unsigned Read(void*, unsigned char* buffer, unsigned size) override {
        const unsigned left = static_cast<unsigned>(bytes.size()) - position;
        unsigned n = size < 7 ? size : 7;
        n = n < left ? n : left;
        if (stopAt != 0 && position + n > stopAt) {
            n = stopAt > position ? stopAt - position : 0;
        }
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return n;
    }
    unsigned Write(void*, unsigned char*, unsigned) override { return 0; }
    void Seek(void*, unsigned, Dodov::SeekFlag) override {}
    unsigned Size(void*) override { return static_cast<unsigned>(bytes.size()); }

    std::vector<uint8_t> bytes;
    bool exists = true;
    unsigned position = 0;
    unsigned stopAt = 0;
    int closes = 0;
    int lastAccess = 0;
};

TEST(System, LoadsFilesThroughTheFileBackEndWithItsResultCodes) {
    const std::vector<uint8_t> scene = uitest::Build(ProbeScene(5));
    struct Case {
        const char* what;
        bool backEnd;
        bool exists;
        bool empty;
        unsigned stopAt;
        int expected;
    };
    const Case cases[] = {
        {"no back end", false, true, false, 0, 3},
        {"missing file", true, false, false, 0, 8},
        {"empty file", true, true, true, 0, 7},
        {"short read", true, true, false, 100, 6},
        {"whole file in pieces", true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        Runtime rt;
        MemoryFiles files;
        files.bytes = c.empty ? std::vector<uint8_t>() : scene;
        files.exists = c.exists;
        files.stopAt = c.stopAt;
        if (c.backEnd) {
            rt.system.SetFileSystem(&files);
        }
        Dodov::Scene* loaded = nullptr;
        EXPECT_EQ(rt.system.LoadScene("Main.gbs", nullptr, &loaded), c.expected) << c.what;
        EXPECT_EQ(loaded != nullptr, c.expected == 1) << c.what;
        // A file that was opened must be closed exactly once, also when it is empty or the read
        // falls short. Without a back end or a file there is nothing to close.
        EXPECT_EQ(files.closes, c.backEnd && c.exists ? 1 : 0) << c.what;
        if (c.backEnd) {
            EXPECT_EQ(files.lastAccess, 3) << c.what;
        }
        if (loaded != nullptr) {
            EXPECT_EQ(loaded->GetID(), 5u);
        }
    }
}

// The same animation is played three times and just the middle play may leave a line. Its id,
// 4026531844, is 0xF0000004, the second counted id of the view, so ids are also used up while
// logging is off.
TEST(System, LogsAnimationsOnlyWhileLoggingIsOn) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(ProbeScene(1));
    std::vector<std::string> lines;
    struct Sink {
        void On(void*, const char* line) { out->push_back(line); }
        std::vector<std::string>* out;
    } sink{&lines};
    rt.system.mOnLog.AddHandler(&sink, &Sink::On);
    Dodov::View* view = scene->GetView("Main");
    view->PlayAnimation("Tick", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    EXPECT_TRUE(lines.empty());
    rt.system.EnableLogging(true);
    view->PlayAnimation("Tick", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    rt.system.EnableLogging(false);
    view->PlayAnimation("Tick", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{"View 'Main' : Animation 'Tick' [ID: 4026531844] -- STARTED"}));
}

}  // namespace
