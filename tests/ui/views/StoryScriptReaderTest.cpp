/*
 * Feeds short scripts to StoryScriptReader and checks the events, picture slots, voices and
 * problems that come out. Read wraps a text in a line reader under the fixed name
 * temp/story/test.txt, which is why the expected problems start with that path. Voices takes the
 * place of the files on disk: its loader answers from a map of paths to byte sizes, so a test
 * decides which voices exist. A Text line stays open until a Header or an Anim takes it up, so the
 * dialogue scripts come in pairs of lines.
 */
#include "ui/views/StoryScriptReader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/LineByLineReader.h"

namespace {

// Voice files that "exist", by path, with their byte sizes; loads are numbered in order.
struct Voices {
    std::map<std::string, int> files;
    std::vector<std::string> loaded;

    // The loader keeps a pointer to this object, which must outlive the reader using it. A missing
    // path returns 0 and leaves the sound number alone; a found one gets the count of earlier
    // loads, so the first sound is 0. Only found files go into loaded.
    StoryScriptReader::VoiceLoader Loader() {
        return [this](const std::string& path, int* sound) {
            const auto found = files.find(path);
            if (found == files.end()) {
                return 0;
            }
            *sound = static_cast<int>(loaded.size());
            loaded.push_back(path);
            return found->second;
        };
    }
};

// Without a Voices every voice file is missing, so a voiced line then adds a problem; scripts that
// should read without one use _RAW_ text.
StoryScript Read(const std::string& text, Voices* voices = nullptr) {
    Voices none;
    StoryScriptReader reader("EN", (voices != nullptr ? voices : &none)->Loader());
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText = text;
    StoryScript script;
    reader.Read(lines, "temp/story/test.txt", &script);
    return script;
}

// The reference points into the script, so the caller has to keep the script in a variable. It
// must hold at least one event, as a failed EXPECT does not stop the function.
const StoryEvent& Only(const StoryScript& script) {
    EXPECT_EQ(script.events.size(), 1u);
    return script.events.front();
}

}  // namespace

TEST(StoryScriptReader, VoicedLineWithHeaderNamesItsVoiceFile) {
    Voices voices;
    // The path is built from the text key and the language: INTRO_01 with EN gives the folder
    // lang_en and the ending _EN.wav.
    voices.files["temp/story_VO/lang_en/INTRO_01_EN.wav"] = 739136;
    const StoryScript script = Read("Text: INTRO_01\nHeader: Left Guide\n", &voices);
    const StoryEvent& event = Only(script);
    EXPECT_EQ(event.mType, DIALOGUE_EVENT);
    EXPECT_EQ(event.mDialogue.mText, "INTRO_01");
    EXPECT_EQ(event.mDialogue.mLeftHeader, "Guide");
    EXPECT_EQ(event.mDialogue.mRightHeader, "<empty>");
    EXPECT_TRUE(event.mDialogue.mVoiced);
    EXPECT_EQ(event.mDialogue.mVoiceFile1, "temp/story_VO/lang_en/INTRO_01_EN.wav");
    EXPECT_EQ(event.mDialogue.mVoiceSound1, 0);
    // The loader hands over nothing but a size, so the length comes from the bytes: 739136 of them
    // make 30.6 seconds.
    EXPECT_DOUBLE_EQ(event.mDialogue.mVoiceSeconds, 30.6);
    EXPECT_TRUE(script.problems.empty());
}

TEST(StoryScriptReader, TextWordsJoinWithOneBlankAndTheVoiceKeyWithout) {
    Voices voices;
    voices.files["temp/story_VO/lang_en/AB_EN.wav"] = 1000;
    // The words A and B are joined as "A B" for the shown text and as "AB" for the voice key. In
    // the header only the first word is the side; all that follows is the name.
    const StoryScript script = Read("Text: A   B\nHeader: Right Lioth the Bold\n", &voices);
    const StoryEvent& event = Only(script);
    EXPECT_EQ(event.mDialogue.mText, "A B");
    EXPECT_EQ(event.mDialogue.mVoiceFile1, "temp/story_VO/lang_en/AB_EN.wav");
    EXPECT_EQ(event.mDialogue.mRightHeader, "Lioth the Bold");
    EXPECT_EQ(event.mDialogue.mLeftHeader, "<empty>");
}

// After DIALOGUE_CINE_ON a line asks for parts _1, _2 and _3. X has them and takes sounds 0 to 2.
// Y has no parts, so its single file is loaded as sound 3 and its second sound stays -1.
TEST(StoryScriptReader, CinematicLinesNameThreePartsAndFallBackToOneFile) {
    Voices voices;
    voices.files["temp/story_VO/lang_en/X_1_EN.wav"] = 100;
    voices.files["temp/story_VO/lang_en/X_2_EN.wav"] = 100;
    voices.files["temp/story_VO/lang_en/X_3_EN.wav"] = 100;
    voices.files["temp/story_VO/lang_en/Y_EN.wav"] = 739136 * 2;
    const StoryScript script =
        Read("Msg: DIALOGUE_CINE_ON\nText: X\nHeader: Left A\nText: Y\nHeader: Left A\n", &voices);
    ASSERT_EQ(script.events.size(), 3u);
    const StoryDialogueLine& three = std::next(script.events.begin())->mDialogue;
    EXPECT_EQ(three.mVoiceFile1, "temp/story_VO/lang_en/X_1_EN.wav");
    EXPECT_EQ(three.mVoiceFile3, "temp/story_VO/lang_en/X_3_EN.wav");
    EXPECT_EQ(three.mVoiceSound3, 2);
    // A line in three parts keeps a length of 0; the single file of Y below gets one, twice 30.6
    // seconds for twice the bytes.
    EXPECT_EQ(three.mVoiceSeconds, 0.0);
    const StoryDialogueLine& single = script.events.back().mDialogue;
    EXPECT_EQ(single.mVoiceFile1, "temp/story_VO/lang_en/Y_EN.wav");
    EXPECT_TRUE(single.mVoiceFile2.empty());
    EXPECT_EQ(single.mVoiceSound2, -1);
    EXPECT_EQ(single.mVoiceSound1, 3);
    EXPECT_DOUBLE_EQ(single.mVoiceSeconds, 61.2);
    // The missing three-part file is reported with its place.
    ASSERT_EQ(script.problems.size(), 1u);
    EXPECT_NE(script.problems[0].find("temp/story/test.txt:5: "), std::string::npos);
    EXPECT_NE(script.problems[0].find("Y_1_EN.wav"), std::string::npos);
}

TEST(StoryScriptReader, RawTextIsNotVoiced) {
    const StoryScript script = Read("Text: _RAW_ Hello there\nHeader: Left Guide\n");
    const StoryEvent& event = Only(script);
    EXPECT_EQ(event.mDialogue.mText, "Hello there");
    EXPECT_FALSE(event.mDialogue.mVoiced);
    EXPECT_TRUE(event.mDialogue.mVoiceFile1.empty());
    // No voice files were given, so a lookup would have left a problem here. The empty list shows
    // that raw text does not ask for one.
    EXPECT_TRUE(script.problems.empty());
}

TEST(StoryScriptReader, ProblemsNameFileAndLineAndReadingGoesOn) {
    struct Case {
        const char* text;
        const char* problem;  // expected at the start of the only problem
        size_t events;
    };
    const Case kCases[] = {
        {"# c\nText: _RAW_ Hi\nAnim: Wave\n",
         "temp/story/test.txt:3: Incorrect syntax by Line 3: Dialogue line 'Hi' specified without "
         "Header information.",
         1},
        {"Header: Left A\n", "temp/story/test.txt:1: Header on line 1 doesn't follow a Text line",
         1},
        {"\n\nText: _RAW_ x\nHeader: Up A\n",
         "temp/story/test.txt:4: Bad Header Data on Line 4: Specified Up. Valid inputs are "
         "\"Left\" and \"Right\"",
         1},
        {"Portrait: Middle Brasca stand\n",
         "temp/story/test.txt:1: Bad Portrait Data on Line 1: Specified Middle.", 1},
        {"Msg: HELLO\nAnim: Wave\n",
         "temp/story/test.txt:1: Message on line 1 - invalid format(must be a "
         "DIALOGUE_ON/OFF/CLEAR, MUSIC_, or P_END line)",
         1},
        {"Anim: _LEGACY Long\nMsg: P_END 1\n",
         "temp/story/test.txt:2: Message on line 2 - invalid format('Msg: P_END' is not allowed "
         "in ANIM_LEGACY mode)",
         2},
        {"Anim: _PERSIST 7 Spin\n",
         "temp/story/test.txt:1: Invalid persistent animation index! (must be 1-5, value was 7)",
         1},
        {"Voice:\n", "temp/story/test.txt:1: Voice on line 1 has no specified files", 0},
        {"Voice: a, b\n",
         "temp/story/test.txt:1: Voice: line 1 is invalid, multiple files denoted when "
         "Cine-frames are off",
         0},
    };
    for (const Case& c : kCases) {
        const StoryScript script = Read(c.text);
        ASSERT_FALSE(script.problems.empty()) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may go on after the given part.
        EXPECT_EQ(script.problems[0].rfind(c.problem, 0), 0u)
            << c.text << " gave " << script.problems[0];
        EXPECT_EQ(script.events.size(), c.events) << c.text;
    }
}

// No Header closes the Text, so it makes no dialogue event of its own: the one animation event
// carries both the name and the words. The missing header is reported as well, as the first row of
// the problem table checks.
TEST(StoryScriptReader, TextBeforeAnimationTravelsWithIt) {
    const StoryScript script = Read("Text: _RAW_ Hi\nAnim: Wave\n");
    const StoryEvent& event = Only(script);
    EXPECT_EQ(event.mType, ANIM_EVENT);
    EXPECT_EQ(event.mName, "Wave");
    EXPECT_EQ(event.mDialogue.mText, "Hi");
}

TEST(StoryScriptReader, VoiceBeforeTextIsDroppedWithItsLine) {
    // The Voice line comes before any Text is open, and the raw line after it must not pick up its
    // file.
    const StoryScript script = Read("Voice: en/ABC\nText: _RAW_ Hi\nHeader: Left A\n");
    const StoryEvent& event = Only(script);
    EXPECT_TRUE(event.mDialogue.mVoiceFile1.empty());
}

// Portrait slots count from 1 and go by picture: Brasca's calm keeps slot 1 on both sides, and
// Lioth's new picture takes slot 2. Hence portraitMax is 2 and only two pictures are listed for
// loading. The two shots differ, yet each is the only one before its Anim and both get slot 1, so
// cutsceneMax stays 1.
TEST(StoryScriptReader, ShotsAndPortraitsShareNumberedSlots) {
    const StoryScript script = Read(
        "ShotTex: Backdrop <base> yard\nAnim: In\n"
        "ShotTex: Backdrop Yard dusk\nAnim: Out\n"
        "Portrait: Left Brasca calm\n"
        "Portrait: Right Brasca calm\n"
        "Portrait: Left _XL_ Lioth grin wide\n"
        "Portrait: Right _EMPTY\n");
    // Two animations and four portraits. The ShotTex lines make no events; their pictures travel
    // in the assets of the next Anim.
    ASSERT_EQ(script.events.size(), 6u);
    auto event = script.events.begin();
    EXPECT_EQ(event->mAssets.front().mTextureSlot, 1);
    ++event;
    EXPECT_EQ(event->mAssets.front().mTextureSlot, 1);
    EXPECT_EQ(event->mAssets.front().mFileName, "dusk");
    EXPECT_EQ(script.cutsceneMax, 1);
    ++event;
    EXPECT_EQ(event->mAssets.front().mControlName, "Character_Left");
    EXPECT_EQ(event->mAssets.front().mTextureSlot, 1);
    ++event;
    EXPECT_EQ(event->mAssets.front().mControlName, "Character_Right");
    EXPECT_EQ(event->mAssets.front().mTextureSlot, 1);
    ++event;
    // _XL_ is taken off and kept as a flag; then comes the folder, and the rest of the line is the
    // file name, blanks included.
    EXPECT_EQ(event->mPortraits.mLeftPortrait, "grin wide");
    EXPECT_TRUE(event->mPortraits.mExtraLarge);
    EXPECT_EQ(event->mAssets.front().mTextureSlot, 2);
    ++event;
    EXPECT_EQ(event->mPortraits.mRightPortrait, "_EMPTY");
    // _EMPTY names no picture, so the event has nothing to load and takes no slot.
    EXPECT_TRUE(event->mAssets.empty());
    EXPECT_EQ(script.portraitMax, 2);
    ASSERT_EQ(script.portraitLoads.size(), 2u);
    EXPECT_EQ(script.portraitLoads.front().mFolder, "Brasca");
    EXPECT_EQ(script.portraitLoads.back().mFileName, "grin wide");
    EXPECT_EQ(StoryScriptReader::PortraitPath("Brasca", "calm"),
              "temp/story_export_art/Textures/Cutscenes2013/Brasca/calm.dds");
    // The folder <base> stands for the Cutscenes2013 folder itself, so the path has no level for
    // it.
    EXPECT_EQ(StoryScriptReader::PortraitPath("<base>", "calm"),
              "temp/story_export_art/Textures/Cutscenes2013/calm.dds");
}

// A speed holds for the next animation only: A gets 2 and B is back at 0. A negative speed is not
// passed on, so C has 0 too.
TEST(StoryScriptReader, AnimationSpeedAndPersistentSlots) {
    const StoryScript script = Read(
        "AnimSpeed: 2\nAnim: A\n# only a comment\n\nAnim: B\nAnimSpeed: -1\nAnim: C\n"
        "Anim: _PERSIST 3 D\nAnim: _PERSIST _END 2 E\nMsg: P_END 4\n");
    ASSERT_EQ(script.events.size(), 6u);
    auto event = script.events.begin();
    EXPECT_EQ(event->mAnimSpeed, 2.0f);
    EXPECT_EQ((++event)->mAnimSpeed, 0.0f);
    EXPECT_EQ((++event)->mAnimSpeed, 0.0f);
    ++event;
    EXPECT_EQ(event->mName, "D");
    EXPECT_EQ(event->mPersistSlot, 3);
    ++event;
    EXPECT_EQ(event->mName, "E");
    // _END stores the slot negated, here 2 as -2. The P_END message below keeps its 4 positive and
    // is told apart by its event type.
    EXPECT_EQ(event->mPersistSlot, -2);
    ++event;
    EXPECT_EQ(event->mType, MSG_P_END);
    EXPECT_EQ(event->mPersistSlot, 4);
}

// The setting lines fill fields of the script and make no events, so the count of three comes from
// the Msg lines alone. ReleaseScene and GameOverScreen set flags, the latter with nothing after
// its colon.
TEST(StoryScriptReader, MessageKindsAndSceneSettings) {
    const StoryScript script = Read(
        "Scene: StoryYard\nView: Yard\nMusic: MUSIC_BOSS\nReleaseScene: yes\nGameOverScreen:\n"
        "Msg: DIALOGUE_ON\nMsg: MUSIC_STOP\nMsg: DIALOGUE_LEGACY_PLAY\n");
    EXPECT_EQ(script.sceneName, "StoryYard");
    EXPECT_EQ(script.viewName, "Yard");
    EXPECT_EQ(script.musicName, "MUSIC_BOSS");
    EXPECT_TRUE(script.releaseScene);
    EXPECT_TRUE(script.gameOverScreen);
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events.front().mType, MSG_DIALOGUE);
    EXPECT_EQ(std::next(script.events.begin())->mType, MSG_MUSIC);
}

TEST(StoryScriptReader, DefaultsWithoutSceneAndAMissingFile) {
    // Without a Scene line the View and Music lines have no effect: the view keeps its default
    // name and the music stays empty.
    const StoryScript script = Read("View: Mine\nMusic: MUSIC_BOSS\n");
    EXPECT_EQ(script.sceneName, "CutsceneTest1");
    EXPECT_EQ(script.viewName, "Cutscene1");
    EXPECT_EQ(script.animName, "CutsceneAnim2");
    EXPECT_TRUE(script.musicName.empty());

    // With no lines to read the reader reports one problem and returns, so the empty voice loader
    // is not called.
    StoryScriptReader reader("EN", nullptr);
    StoryScript missing;
    reader.Read(nullptr, "temp/story/none.txt", &missing);
    EXPECT_TRUE(missing.events.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("NULL FILE TRIED TO LOAD"), std::string::npos);
}

// The end of the text does not complete an open line, so only the DIALOGUE_ON message is left as
// an event.
TEST(StoryScriptReader, AnUnclosedTextAtTheEndIsDropped) {
    const StoryScript script = Read("Msg: DIALOGUE_ON\nText: _RAW_ dangling");
    EXPECT_EQ(script.events.size(), 1u);
}

TEST(StoryScriptReader, VoiceLanguageAndLengths) {
    const std::string japanese = "Japanese";
    const std::string english = "English";
    EXPECT_EQ(StoryScriptReader::VoiceLanguage(true, nullptr), "JP");
    EXPECT_EQ(StoryScriptReader::VoiceLanguage(true, &japanese), "JP");
    EXPECT_EQ(StoryScriptReader::VoiceLanguage(true, &english), "EN");
    EXPECT_EQ(StoryScriptReader::VoiceLanguage(false, nullptr), "EN");
    EXPECT_FLOAT_EQ(StoryScriptReader::VoiceEndPause("JP"), 0.85f);
    EXPECT_FLOAT_EQ(StoryScriptReader::VoiceEndPause("EN"), 0.66f);
    EXPECT_DOUBLE_EQ(StoryScriptReader::VoiceSeconds(739136 / 2), 15.3);
}

// However many lines name a voice file, a read loads it once and every line plays that sound.
TEST(StoryScriptReader, AVoiceNamedByManyLinesIsLoadedOnce) {
    Voices voices;
    voices.files["temp/story_VO/lang_en/HELLO_EN.wav"] = 1000;
    std::string text;
    // Each round adds one line whose voice exists and one whose voice does not: 4000 events in
    // all, with enough missing voices to fill the problem list to its cap.
    for (int i = 0; i < 2000; ++i) {
        text += "Text: HELLO\nHeader: Left Guide\nText: MISSING\nHeader: Right Guide\n";
    }
    const StoryScript script = Read(text, &voices);
    ASSERT_EQ(script.events.size(), 4000u);
    // The loader logs each load that finds a file, so a single entry means the other 1999 HELLO
    // lines reused sound 0 without calling it.
    EXPECT_EQ(voices.loaded, std::vector<std::string>{"temp/story_VO/lang_en/HELLO_EN.wav"});
    for (const StoryEvent& event : script.events) {
        EXPECT_EQ(event.mDialogue.mVoiceSound1, event.mDialogue.mText == "HELLO" ? 0 : -1);
    }
    // Problems past the cap are counted, not kept.
    EXPECT_EQ(script.problems.size(), StoryScriptReader::kMaxProblems);
}

// Names, voices and events past their caps are reported and left out; what came before stays.
TEST(StoryScriptReader, CountsPastTheirCapsAreReportedAndLeftOut) {
    const size_t pictures = StoryScriptReader::kMaxPictures;
    std::string text;
    // Every name is different, so each picture needs a slot of its own and the last ten find none
    // left.
    for (size_t i = 0; i < pictures + 10; ++i) {
        text += "Portrait: Left Hero face" + std::to_string(i) + "\n";
    }
    StoryScript script = Read(text);
    EXPECT_EQ(script.portraitLoads.size(), pictures);
    EXPECT_EQ(script.portraitMax, static_cast<int>(pictures));
    // The cap drops pictures, not events: the last ten portraits are still in the list, but
    // without an asset.
    ASSERT_EQ(script.events.size(), pictures + 10);
    EXPECT_EQ(script.events.back().mAssets.size(), 0u);
    EXPECT_EQ(script.events.front().mAssets.size(), 1u);
    ASSERT_FALSE(script.problems.empty());
    EXPECT_NE(script.problems.front().find("portraits and shots"), std::string::npos);

    Voices voices;
    text.clear();
    for (size_t i = 0; i < StoryScriptReader::kMaxVoices + 5; ++i) {
        const std::string key = "LINE_" + std::to_string(i);
        voices.files["temp/story_VO/lang_en/" + key + "_EN.wav"] = 100;
        text += "Text: " + key + "\nHeader: Left Guide\n";
    }
    script = Read(text, &voices);
    EXPECT_EQ(voices.loaded.size(), StoryScriptReader::kMaxVoices);
    // Every voice file exists here, so the -1 on the last line comes from the cap and not from a
    // missing file.
    EXPECT_EQ(script.events.back().mDialogue.mVoiceSound1, -1);

    text.clear();
    // These messages need no picture or voice, so only the event cap is reached. The 100 events
    // beyond it share a single problem.
    for (size_t i = 0; i < StoryScriptReader::kMaxEvents + 100; ++i) {
        text += "Msg: P_END 1\n";
    }
    script = Read(text);
    EXPECT_EQ(script.events.size(), StoryScriptReader::kMaxEvents);
    ASSERT_EQ(script.problems.size(), 1u);
    EXPECT_NE(script.problems[0].find("events"), std::string::npos);
}
