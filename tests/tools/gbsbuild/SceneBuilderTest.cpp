/*
 * Builds scenes from JSON text, then loads the resulting bytes into the runtime and looks up or
 * plays what they contain, so builder and loader are held to the same format. The tests that write
 * files go from a source in a TempDir through BuildFile or BuildFiles to bytes and LoadScene. The
 * refusal tests feed bad sources instead and compare the start of the error text, which carries
 * the file name and mostly the path to the element. The fixture's renderer and sound keep lists of
 * loads, unloads and plays that grow during a test, so the order of its steps matters.
 */
#include "tools/gbsbuild/SceneBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/SceneData.h"

namespace {

std::string SampleSource() {
    // The iterators read raw characters, so line breaks and spaces reach the builder unchanged. A
    // file that cannot be opened gives an empty string here, not an error.
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/tests/ui/runtime/data/sample_scene.json");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Collects message texts in order of arrival. Each text becomes a std::string of its own, so the
// list can be compared long after the handler has returned.
struct Messages {
    void On(void*, const Dodov::MessageArgs& args) { texts.push_back(args.text); }
    std::vector<std::string> texts;
};

TEST(SceneBuilder, SampleSceneLoadsAndPlaysItsAnimations) {
    TempDir dir;
    const std::string source = dir.write("menu.json", SampleSource());
    std::string error;
    ASSERT_TRUE(SceneBuilder::BuildFile(source, dir.file("Main.gbs"), &error)) << error;
    const std::string file = dir.read("Main.gbs");
    std::vector<uint8_t> bytes(file.begin(), file.end());

    uitest::Runtime rt;
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), false, nullptr,
                                  &scene, true, 0),
              1);
    EXPECT_EQ(scene->GetID(), 12u);
    Dodov::View* main = scene->GetView("Main");
    ASSERT_NE(main, nullptr);
    Messages messages;
    // Attached before ActivateView, so a message sent during activation would be recorded too. The
    // handler is given the address of the local object, which therefore has to outlive the updates
    // below.
    main->mOnMessage.AddHandler(&messages, &Messages::On);

    ASSERT_EQ(scene->ActivateView(main), 1);
    // The two font pages of "Menu" (the "_JP" font's page is skipped), then backdrop and atlas,
    // taken by the view's sprites as they were made; activation finds them loaded already.
    EXPECT_EQ(rt.renderer.loads, (std::vector<std::pair<int, std::string>>{{4, "Fonts\\Menu_0.png"},
                                                                           {5, "Fonts\\Menu_1.png"},
                                                                           {3, "backdrop.png"},
                                                                           {1, "menu_atlas.png"}}));
    EXPECT_EQ(rt.sound.loads.size(), 1u);
    Dodov::Control* menu = main->GetControl("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->GetPosition().y, 800.0f);  // OnActivate's first key frame, at once
    // Ten steps carry the control from y = 800 to y = 300, and by then the opening animation has
    // sent its one message.
    for (int i = 0; i < 10; ++i) {
        scene->Update(1.0f);
    }
    EXPECT_FLOAT_EQ(menu->GetPosition().y, 300.0f);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"MenuShown"}));

    const uint32_t blink =
        main->PlayAnimation("Blink", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    // Frame 10's actions run in the update leaving it: the 11th, and the 31st after the loop
    // wrapped from 19 to 0.
    for (int i = 0; i < 31; ++i) {
        scene->Update(1.0f);
    }
    // The loop covers frames 0 to 19, so its period is 20 updates: 11 + 20 = 31. After the second
    // pass through frame 10 the looping animation must still be found by the handle that
    // PlayAnimation returned.
    EXPECT_NE(main->GetActiveAnimation(blink), nullptr);
    // The list is not cleared between the checks, so "MenuShown" from the activation stays in
    // front of the two blinks.
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"MenuShown", "CursorBlink", "CursorBlink"}));
    EXPECT_EQ(rt.sound.plays, (std::vector<std::pair<unsigned, float>>{{100, 0.5f}, {100, 0.5f}}));

    ASSERT_EQ(scene->DeactivateView(main), 1);
    // The view is given a few updates after DeactivateView before the number of active views is
    // checked.
    for (int i = 0; i < 5; ++i) {
        scene->Update(1.0f);
    }
    EXPECT_EQ(scene->GetNumActiveViews(), 0u);
    // The sprites still hold their textures; they give them back with the scene.
    EXPECT_TRUE(rt.renderer.unloads.empty());
    // Sound 100 is given back while the scene is still loaded, unlike the textures, so this check
    // has to stand before UnloadScene.
    EXPECT_EQ(rt.sound.unloads, (std::vector<unsigned>{100}));
    ASSERT_EQ(rt.system.UnloadScene(scene), 1);
    // A sorted copy is compared, because which textures go is fixed here but the order in which
    // they go is not.
    std::vector<int> unloads = rt.renderer.unloads;
    std::sort(unloads.begin(), unloads.end());
    EXPECT_EQ(unloads, (std::vector<int>{1, 3, 4, 5}));
}

// An error reads as the file name, then the path from the outermost element inwards, joined by " >
// ", then the reason. An element is shown with its index and, where it has a name, the name in
// quotes: the second texture is just textures[1], while a view is views[0] "Main".
TEST(SceneBuilder, ErrorsNameTheFileAndTheElement) {
    struct Case {
        const char* source;
        const char* error;
    };
    // Some cases sit right on a limit. A length of 5 allows frames 0 to 4, so a key at 5 is
    // refused, and a name of 64 characters is one over the 63 bytes allowed. A texture and a sound
    // may not share id 1, since both are resources. The group "G" that names itself as mask does
    // exist, but is refused for its kind.
    const Case cases[] = {
        {R"({"views": [)", "ui.json: [json.exception.parse_error"},
        {R"({"views": [{"name": "Main", "controls": [{"kind": "lable", "name": "T"}]}]})",
         "ui.json: views[0] \"Main\" > controls[0] \"T\" > kind: unknown kind \"lable\""},
        {R"({"views": [{"name": "Main", "controls": [{"kind": "label", "name": "T", "font": 3}]}]})",
         "ui.json: views[0] \"Main\" > controls[0] \"T\" > font: names no font of the scene"},
        {R"({"textures": [{"id": 1, "file": "a.png"}, {"id": 1, "file": "b.png"}]})",
         "ui.json: textures[1] > id: texture id 1 is used twice"},
        {R"({"textures": [{"id": 1, "file": "a.png"}], "sounds": [{"id": 1, "name": "a.wav"}]})",
         "ui.json: sounds[0] \"a.wav\" > id: resource id 1 is used twice"},
        {R"({"textures": [{"id": 2, "file": "a.png", "atlas": 9}]})",
         "ui.json: textures[0] > atlas: names no texture of the scene"},
        {R"({"views": [{"name": "V", "animations": [{"name": "A", "length": 5,
             "channels": [{"control": "Ghost", "keys": []}]}]}]})",
         "ui.json: views[0] \"V\" > animations[0] \"A\" > channels[0] > control: names no control "
         "of the view"},
        {R"({"views": [{"name": "V", "controls": [{"kind": "group", "name": "G"}],
             "animations": [{"name": "A", "length": 5,
             "channels": [{"control": "G", "keys": [{"frame": 5}]}]}]}]})",
         "ui.json: views[0] \"V\" > animations[0] \"A\" > channels[0] > keys[0] > frame: at or "
         "past "
         "the animation's length 5"},
        {R"({"messages": [{"id": 1, "text": "x"}], "views": [{"name": "V", "animations": [
             {"name": "A", "length": 2, "frames": [{"frame": 0, "actions": [{"message": 2}]}]}]}]})",
         "ui.json: views[0] \"V\" > animations[0] \"A\" > frames[0] > actions[0] > message: names "
         "no "
         "message of the scene"},
        {R"({"views": [{"name": "V", "controls": [{"kind": "group", "name": "G", "id": 3},
             {"kind": "group", "name": "H", "id": 3}]}]})",
         "ui.json: views[0] \"V\" > controls[1] \"H\" > id: id 3 is used twice in the view"},
        {R"({"views": [{"name": "V", "controls": [{"kind": "group", "name": "G", "mask": "G"}]}]})",
         "ui.json: views[0] \"V\" > controls[0] \"G\" > mask: names a control that is not a mask"},
        {R"({"views": [{"name": "0123456789012345678901234567890123456789012345678901234567890123"}]})",
         "ui.json: views[0] \"0123456789012345678901234567890123456789012345678901234567890123\" > "
         "name: longer than 63 bytes"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy the comparison.
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(SceneBuilder::Build(c.source, "ui.json", &bytes, &error)) << c.source;
        // Comparing a prefix lets the parse error case leave out the parser's own wording. An
        // error shorter than expected is returned whole by substr and fails the comparison.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.source;
    }
}

// "A" stands before "B" in the source and still gets 6, so the given id 5 has to be known before
// the first free id is handed out. "C" then follows with 7.
TEST(SceneBuilder, GivesControlsFreeIdsAroundTheGivenOnes) {
    const std::vector<uint8_t> bytes = uitest::Build(R"({"views": [{"name": "V", "controls": [
        {"kind": "group", "name": "A"}, {"kind": "group", "name": "B", "id": 5},
        {"kind": "group", "name": "C"}]}]})");
    uitest::Runtime rt;
    // The built bytes are const; the copy gives LoadScene a buffer it may write to.
    std::vector<uint8_t> copy = bytes;
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(copy.data(), static_cast<unsigned>(copy.size()), true, nullptr,
                                  &scene, true, 0),
              1);
    Dodov::View* view = scene->GetView("V");
    EXPECT_EQ(view->GetControl("A")->GetID(), 6u);
    EXPECT_EQ(view->GetControl("B")->GetID(), 5u);
    EXPECT_EQ(view->GetControl("C")->GetID(), 7u);
}

TEST(SceneBuilder, CheckRefusesBytesTheRuntimeRefuses) {
    std::vector<uint8_t> bytes = uitest::Build(R"({"views": [{"name": "V"}]})");
    std::string error;
    EXPECT_TRUE(SceneBuilder::Check(bytes, &error)) << error;
    // Cutting four bytes off the end turns a scene that has just passed into one the loader
    // refuses, and its load code appears in the message.
    bytes.resize(bytes.size() - 4);
    EXPECT_FALSE(SceneBuilder::Check(bytes, &error));
    EXPECT_EQ(error, "the runtime refused the scene (load code 2)");
}

// Several sources make one scene: the first gives the id, the others add their views and the
// entries they use; equal entries are taken once, clashing ones are refused with the part's name.
TEST(SceneBuilder, SeveralSourcesMakeOneScene) {
    TempDir dir;
    // The same text is pasted into both sources, which makes the two font entries equal and lets
    // the merge take them as one.
    const std::string font = R"({"id": 1, "name": "Menu", "size": 20, "pageWidth": 64,
        "pageHeight": 64, "ascent": 16, "pages": 1, "glyphs": []})";
    const std::string first = dir.write("Fight.json", R"({"id": 60, "fonts": [)" + font + R"(],
        "textures": [{"id": 5, "file": "hud.png"}],
        "views": [{"name": "HUD", "controls": [{"kind": "label", "name": "T", "font": "Menu"}]}]})");
    // Texture 5 repeats the entry of the first source, while 6 is new and is used by being listed
    // in the view's resources. The id 62 must not show up in the result.
    const std::string part = dir.write("Pause.json", R"({"id": 62, "fonts": [)" + font + R"(],
        "textures": [{"id": 5, "file": "hud.png"}, {"id": 6, "file": "pause.png"}],
        "views": [{"name": "PauseOptions", "resources": ["pause.png"],
                   "controls": [{"kind": "label", "name": "Title", "font": "Menu"}]}]})");
    std::string error;
    ASSERT_TRUE(SceneBuilder::BuildFiles({first, part}, dir.file("Fight.gbs"), &error)) << error;
    const std::string file = dir.read("Fight.gbs");
    std::vector<uint8_t> bytes(file.begin(), file.end());
    uitest::Runtime rt;
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), false, nullptr,
                                  &scene, true, 0),
              1);
    EXPECT_EQ(scene->GetID(), 60u);
    ASSERT_EQ(scene->GetNumViews(), 2u);
    EXPECT_NE(scene->GetView("HUD"), nullptr);
    ASSERT_NE(scene->GetView("PauseOptions"), nullptr);
    EXPECT_NE(scene->GetView("PauseOptions")->GetControl("Title"), nullptr);

    struct Case {
        const char* part;
        const char* error;
    };
    const Case clashes[] = {
        {R"({"views": [{"name": "HUD"}]})",
         "more.json: views[0] \"HUD\": a view of this name comes from an earlier source"},
        {R"({"textures": [{"id": 5, "file": "other.png"}]})",
         "more.json: textures[0]: differs from the entry of the same id in an earlier source"},
        {R"({"fonts": [{"id": 1, "name": "Title", "size": 30}]})",
         "more.json: fonts[0] \"Title\": differs from the entry of the same id in an earlier "
         "source"},
        {R"({"messages": [{"text": "x"}]})",
         "more.json: messages[0]: expected an entry with \"id\""},
        {R"({"views": [)", "more.json: [json.exception.parse_error"},
    };
    // The merge works on JSON text, so the root is the first source and not the built scene. It is
    // passed unchanged to each round, which keeps the clashes independent of one another.
    const std::string root = dir.read("Fight.json");
    for (const Case& c : clashes) {
        std::string merged;
        EXPECT_FALSE(SceneBuilder::MergeSources(root, c.part, "more.json", &merged, &error))
            << c.part;
        // The error string is shared by the rounds, but each expects a different text, so a
        // refusal that wrote no message would fail here.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.part;
    }
}

}  // namespace
