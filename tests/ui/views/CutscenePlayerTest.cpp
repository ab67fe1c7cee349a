/*
 * Runs short story scripts through a CutscenePlayer and checks what it shows, plays and waits for.
 * StoryScriptReader turns the script text into events, Fixture gives them to the player, and
 * FakeHost logs the player's calls and holds its animations open until a test ends them, which
 * calls back into the player. Start must come before the frames that should run events, as the
 * player waits for both views. Starting and finishing an event usually take separate frames, so
 * the tests alternate Frame with Settle and the frame counts matter.
 */
#include "ui/views/CutscenePlayer.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/LineByLineReader.h"
#include "ui/views/StoryScriptReader.h"
#include "ui/views/manager/UISceneQueries.h"

namespace {

using ViewKind = CutscenePlayer::ViewKind;

// Records what the player shows and plays; animations run until the test ends them (stopping
// one reports its end at once, as the UI runtime does).
class FakeHost final : public CutscenePlayer::Host {
public:
    // Set by Fixture after the player is built, because the player's constructor already needs the
    // host. Ending or stopping an animation goes through this pointer.
    CutscenePlayer* player = nullptr;
    std::vector<std::string> log;
    // Keyed by id, and ids grow with each Play, so the first entry is the oldest running
    // animation. Settle relies on that order.
    std::map<uint32_t, std::string> dialogueRunning;
    std::map<uint32_t, std::string> scriptRunning;
    std::map<std::string, std::string> labels;
    // Names for which Play acts as if the view had no such animation.
    std::set<std::string> missing;
    std::string loadedMusic;
    // Time in seconds as the player sees it. It moves only when a test sets it, so voice timing
    // does not depend on how fast the test runs.
    double clock = 0.0;
    bool voiceEnded = false;
    int completed = 0;
    // One counter for both views, so the low part of an id is the number of the Play call that
    // made it.
    uint32_t next = 0;

    // An id of 0 means nothing was started. Real ids are never 0, as the high digits name the
    // view: the first dialogue animation is 0xD0000001, the first script animation 0xE0000001.
    uint32_t Play(ViewKind view, const char* name) override {
        if (missing.count(name) != 0) {
            return 0;
        }
        const bool dialogue = view == ViewKind::kDialogue;
        const uint32_t id = (dialogue ? 0xD0000000u : 0xE0000000u) + ++next;
        (dialogue ? dialogueRunning : scriptRunning)[id] = name;
        log.push_back(std::string(dialogue ? "play " : "script ") + name);
        return id;
    }
    void Stop(ViewKind view, uint32_t id) override {
        auto& running = view == ViewKind::kDialogue ? dialogueRunning : scriptRunning;
        const auto found = running.find(id);
        if (found == running.end()) {
            // An id that has already ended is ignored, with no log entry and no second end report.
            return;
        }
        log.push_back("stop " + found->second);
        // Erased before the player is told, because its handler may start or stop other animations
        // and so change this same map.
        running.erase(found);
        if (view == ViewKind::kDialogue) {
            player->OnDialogueAnimationEnded(id);
        } else {
            player->OnScriptAnimationEnded(id);
        }
    }
    void SetSpeed(ViewKind, uint32_t id, float speed) override {
        // Keeps the low 16 bits of the id, so the first animation played logs as 1 in either view.
        // std::to_string writes six decimals, hence "speed 1 2.000000".
        log.push_back("speed " + std::to_string(id & 0xFFFF) + " " + std::to_string(speed));
    }
    float ScriptTime(uint32_t) override { return 0.0f; }
    void SetScriptTime(uint32_t, float) override {}
    void SetLabel(const char* label, const std::string& text) override {
        labels[label] = text;
        // A single space is how a label is blanked. It is stored but not logged, so the expected
        // logs list real texts only.
        if (text != " ") {
            log.push_back(std::string("label ") + label + "=" + text);
        }
    }
    std::string LabelText(const char* label) override { return labels[label]; }
    // Display lines are the text's '|'-separated parts.
    int ShowLine(const char* label, const std::string& text, int line) override {
        std::vector<std::string> parts(1);
        for (char c : text) {
            if (c == '|') {
                parts.emplace_back();
            } else {
                parts.back() += c;
            }
        }
        if (line < 0 || line >= static_cast<int>(parts.size())) {
            return 0;
        }
        labels[label] = parts[static_cast<size_t>(line)];
        return line + 1 < static_cast<int>(parts.size()) ? 1 : 2;
    }
    // The brackets make a looked-up text visible in the log: HELLO appears as <HELLO>, while a
    // _RAW_ text appears as written.
    std::string Localize(const std::string& key) override { return "<" + key + ">"; }
    void SwapPicture(const StoryAssetInfoLite& asset) override {
        log.push_back("swap " + asset.mControlName + " " + std::to_string(asset.mTextureSlot));
    }
    void StopVoices() override { log.push_back("voices stop"); }
    void PlayVoice(int sound) override { log.push_back("voice " + std::to_string(sound)); }
    // Stays true until the player clears it through ClearVoiceEnd, so one set flag can be seen on
    // several frames.
    bool VoiceEnded(float) override { return voiceEnded; }
    void ClearVoiceEnd() override { voiceEnded = false; }
    double Seconds() override { return clock; }
    void StopMusic() override { log.push_back("music stop"); }
    bool StartMusic(const std::string& start, const std::string& loop, float volume) override {
        // Asking for the pair that is already loaded changes nothing and logs nothing, which lets
        // a test count real starts.
        if (loadedMusic == start + "," + loop) {
            return false;
        }
        loadedMusic = start + "," + loop;
        // Cuts the volume to four characters, so 0.9 logs as 0.90 whatever digits follow.
        log.push_back("music " + loadedMusic + " " + std::to_string(volume).substr(0, 4));
        return true;
    }
    void Completed() override { ++completed; }

    // Ends the dialogue view's animation of that name; false when none runs.
    bool End(const std::string& name) {
        for (const auto& entry : dialogueRunning) {
            if (entry.second == name) {
                const uint32_t id = entry.first;
                // The erase makes `entry` and the loop's iterator invalid. The id is copied first,
                // and the function returns without taking another step of the loop.
                dialogueRunning.erase(entry.first);
                player->OnDialogueAnimationEnded(id);
                return true;
            }
        }
        return false;
    }
    // Ends every dialogue animation, oldest first, and those they start, but the looping arrow.
    void Settle() {
        // The limit keeps a test from hanging if the player goes on starting animations without
        // end.
        for (int guard = 0; guard < 100; ++guard) {
            // Searches from the start on each round, since the player's handler may have added or
            // removed entries. The arrow is skipped because it runs until the player stops it;
            // ending it here would fake an event that does not happen.
            auto it = dialogueRunning.begin();
            while (it != dialogueRunning.end() && it->second == "DialogueArrowAnimate") {
                ++it;
            }
            if (it == dialogueRunning.end()) {
                return;
            }
            const uint32_t id = it->first;
            dialogueRunning.erase(it);
            player->OnDialogueAnimationEnded(id);
        }
    }
    // Does nothing when no script animation of that name runs, so a wrong name shows up only in
    // the checks that follow.
    void EndScript(const std::string& name) {
        for (const auto& entry : scriptRunning) {
            if (entry.second == name) {
                const uint32_t id = entry.first;
                scriptRunning.erase(entry.first);
                player->OnScriptAnimationEnded(id);
                return;
            }
        }
    }
};

// Parses a script without touching disk: the text goes into mText, and the lambda stands in for
// the voice file lookup, returning a length and giving the sound number through the pointer.
std::list<StoryEvent> Events(const std::string& text, StoryScript* out = nullptr) {
    StoryScriptReader reader("EN", [](const std::string& path, int* sound) {
        // Every voice but those of "SILENT" texts exists, 10 s long, numbered by its text.
        if (path.find("SILENT") != std::string::npos) {
            // A length of 0 says there is no such voice file; the sound number is left alone.
            return 0;
        }
        *sound = static_cast<int>(path.size() % 7);
        return 241548;  // 10 s
    });
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText = text;
    StoryScript script;
    reader.Read(lines, "test", &script);
    if (out != nullptr) {
        *out = script;
    }
    return script.events;
}

// The host is declared before the player, so it is built first and destroyed last, and the
// player's pointer to it stays valid for the player's whole life.
struct Fixture {
    FakeHost host;
    std::unique_ptr<CutscenePlayer> player;
    // One entry per player. Frame writes only the first, so whatever a test puts in inputs[1]
    // stays set over the following frames.
    CutscenePlayer::PlayerInput inputs[2];

    explicit Fixture(const std::string& script, CutscenePlayer::Settings settings = {}) {
        player = std::make_unique<CutscenePlayer>(&host, Events(script), settings);
        host.player = player.get();
    }
    // Brings both views up. The last call passes kActivated in place of an animation id: it
    // reports that the script view's activation is over, and only then does the player accept
    // input.
    void Start() {
        EXPECT_TRUE(player->OnDialogueActivated("StoryYard"));
        player->OnScriptViewBound();
        player->OnScriptAnimationEnded(CutscenePlayer::kActivated);
    }
    void Frame(bool confirm = false, bool skip = false) {
        inputs[0].confirm = confirm;
        inputs[0].skip = skip;
        player->Update(inputs);
    }
    // A press: one frame up, one frame down, one frame up again.
    void Press() {
        // The frame with the button up makes the next one a fresh press, whatever came before. A
        // press therefore costs three updates, and the last of them can already start the next
        // event.
        Frame(false);
        Frame(true);
        Frame(false);
    }
};

// `expected` appears in `log` in this order (other entries may come between).
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
    // Counts how many expected entries were found so far. Each log entry can satisfy one of them
    // at most, so a text expected twice must also be logged twice.
    size_t at = 0;
    for (const std::string& entry : log) {
        if (at < expected.size() && entry == expected[at]) {
            ++at;
        }
    }
    std::string all;
    for (const std::string& entry : log) {
        all += "  " + entry + "\n";
    }
    EXPECT_EQ(at, expected.size())
        << "missing \"" << (at < expected.size() ? expected[at] : "") << "\" in:\n"
        << all;
}

}  // namespace

TEST(CutscenePlayer, NothingRunsBeforeBothViewsAreUp) {
    Fixture f("Msg: DIALOGUE_ON\n");
    f.Frame();
    // The frame ran before either view was up, so the event is still in the list.
    EXPECT_EQ(f.player->EventsLeft(), 1u);
    EXPECT_TRUE(f.player->OnDialogueActivated("StoryYard"));
    f.player->OnScriptViewBound();
    f.Frame(false, true);  // no skip before the script view is active
    EXPECT_EQ(f.host.completed, 0);
    EXPECT_FALSE(f.player->InputEnabled());
    f.player->OnScriptAnimationEnded(CutscenePlayer::kActivated);
    EXPECT_TRUE(f.player->InputEnabled());
    // An empty name is not accepted as an activated dialogue view.
    EXPECT_FALSE(f.player->OnDialogueActivated(""));
}

TEST(CutscenePlayer, AnEmptyListCompletesOnTheFirstFrameItMayRun) {
    Fixture f("");
    f.Start();
    f.Frame();
    EXPECT_EQ(f.host.completed, 1);
    EXPECT_FALSE(f.player->Playing());
    // A further update after the end must not report completion a second time.
    f.Frame();
    EXPECT_EQ(f.host.completed, 1);
}

TEST(CutscenePlayer, PlaysAStoryInOrder) {
    Fixture f(
        "Msg: MUSIC_BOSS\nMsg: DIALOGUE_ON\nPortrait: Left Brasca calm\n"
        "Text: HELLO\nHeader: Left Brasca\nText: BYE\nHeader: Right Lioth\n"
        "Text: BYE\nHeader: Right Lioth\nMsg: DIALOGUE_FADE_ALL\n");
    f.Start();
    // Music, frame mode and the portrait: each start and each finish takes a frame.
    for (int i = 0; i < 7; ++i) {
        // The first six frames start and finish the music, the frame mode and the portrait. The
        // seventh starts the first line, and Settle then plays out its opening animations.
        f.Frame();
        f.host.Settle();
    }
    EXPECT_EQ(f.player->Phase(), DIALOGUE_EVENT);
    EXPECT_TRUE(f.player->DialogueReady());
    f.Frame();
    EXPECT_EQ(f.player->Phase(), DIALOGUE_EVENT);  // a line waits for its advance
    f.Press();                                     // finishes the line; the next one starts
    f.host.Settle();
    f.Press();
    f.host.Settle();
    f.Press();  // the same speaker again: ready at once, the text still swaps
    f.host.Settle();
    EXPECT_EQ(f.player->Phase(), MSG_DIALOGUE);
    // Settle has already ended every fade, so nothing is left to wait for. The event itself still
    // needs a frame to finish before the cutscene can complete.
    EXPECT_EQ(f.player->ControlsToFade(), 0);
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.host.completed, 1);
    ExpectInOrder(f.host.log, {
                                  "music temp/music/vant_boss_1,temp/music/vant_boss_2 0.90",
                                  "swap Character_Left_01 1",
                                  "play EnableLeftCharacter1",
                                  "label LeftHeaderLabel=<Brasca>",
                                  "play Dialogue_Intro_Left",
                                  "voices stop",
                                  "play DialogueArrowAnimate",
                                  "play TextOff",
                                  "label DialogueLabel=<HELLO>",
                                  "play TextOn",
                                  "stop DialogueArrowAnimate",
                                  "play DialogueArrowOff",
                                  "play TextOff",
                                  "voices stop",
                                  "play DisableLeftHeader",
                                  "label RightHeaderLabel=<Lioth>",
                                  "play EnableRightHeader",
                                  "label DialogueLabel=<BYE>",
                                  "play TextOff",
                                  "label DialogueLabel=<BYE>",
                                  "play TextOff",
                                  "play DisableRightHeader",
                                  "play DialogueOutro",
                                  "play DisableLeftCharacter1",
                              });
}

// Two lines by the same speaker, one with a voice and one whose lookup fails. The old voice is
// stopped for both, even when no new one follows.
TEST(CutscenePlayer, VoicesPlayWithTheirLines) {
    Fixture f("Msg: DIALOGUE_ON\nText: HELLO\nHeader: Left A\nText: SILENT\nHeader: Left A\n");
    f.Start();
    for (int i = 0; i < 3; ++i) {
        f.Frame();
        f.host.Settle();
    }
    f.Press();
    f.host.Settle();
    f.Frame();
    f.host.Settle();
    // Works out the number the way the lookup in Events does: the path is 34 characters long, and
    // 34 % 7 is 6, so the log holds "voice 6".
    const std::string firstVoice =
        "voice " + std::to_string(std::string("temp/story_VO/lang_en/HELLO_EN.wav").size() % 7);
    ExpectInOrder(f.host.log, {"voices stop", firstVoice, "play TextOff", "voices stop"});
    int voices = 0;
    for (const std::string& entry : f.host.log) {
        // rfind at position 0 tests for a prefix. The space in "voice " keeps "voices stop" from
        // being counted.
        voices += entry.rfind("voice ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(voices, 1);  // the line whose voice is missing plays none
}

TEST(CutscenePlayer, AHeldButtonDoesNotAdvanceAndAutoPlayWaitsForTheVoice) {
    CutscenePlayer::Settings settings;
    // With auto-play off only a press can move the line on, so the first half tests the button
    // alone.
    settings.autoPlay = false;
    Fixture f("Msg: DIALOGUE_ON\nText: _RAW_ Hi\nHeader: Left A\n", settings);
    f.Start();
    for (int i = 0; i < 3; ++i) {
        f.Frame(true);  // held since the cutscene opened
        f.host.Settle();
    }
    EXPECT_TRUE(f.player->DialogueReady());
    for (int i = 0; i < 3; ++i) {
        f.Frame(true);
    }
    // The button has been down since the first frame, so there was no change from up to down. The
    // line is ready but still in the list.
    EXPECT_EQ(f.player->EventsLeft(), 1u);
    // Releasing the button and pressing it again is the fresh press the player was waiting for.
    f.Frame(false);
    f.Frame(true);
    f.Frame(false);
    EXPECT_EQ(f.player->EventsLeft(), 0u);

    // Default settings, with auto-play on and no button pressed. The line must stay until the host
    // reports the end of the voice, and then go by itself.
    Fixture a("Msg: DIALOGUE_ON\nText: _RAW_ Hi\nHeader: Left A\n");
    a.Start();
    for (int i = 0; i < 3; ++i) {
        a.Frame();
        a.host.Settle();
    }
    a.Frame();
    EXPECT_EQ(a.player->EventsLeft(), 1u);
    a.host.voiceEnded = true;
    a.Frame();
    a.Frame();
    EXPECT_EQ(a.player->EventsLeft(), 0u);
}

// The light, medium and heavy punch and the heavy kick confirm; the medium kick does not, on
// keyboard or pad. Key 224 and pad 41 are bound to nothing in these tables, so a row using one of
// them leaves the decision to the other device.
TEST(CutscenePlayer, ConfirmButtons) {
    const int keys[6] = {10, 11, 12, 13, 14, 15};  // LP MP HP LK MK HK
    const int pads[6] = {30, 31, 2, 33, 34, 35};   // HP on d-pad left
    struct Case {
        int key, pad;
        bool keyboard;
        bool confirm;
    };
    const Case kCases[] = {
        {10, 41, true, true},   {15, 41, true, true},   {14, 41, true, false},
        {224, 34, true, false}, {224, 31, true, true},  {224, 2, true, true},
        {224, 22, true, true},  // the left-stick twin of d-pad left
        {224, 23, true, false}, {11, 41, false, false}, {224, 35, false, true},
        {224, 41, true, false},
    };
    for (const Case& c : kCases) {
        // Null keys mean there is no keyboard to ask: key 11 is then refused although the table
        // binds it, while pad 35 still confirms.
        EXPECT_EQ(CutscenePlayer::IsConfirm(c.key, c.pad, c.keyboard ? keys : nullptr, pads),
                  c.confirm)
            << c.key << " " << c.pad;
    }
    EXPECT_EQ(CutscenePlayer::PadTwin(25), 0);
    // An input without a twin gives -1.
    EXPECT_EQ(CutscenePlayer::PadTwin(7), -1);
}

TEST(CutscenePlayer, SkipCompletesOnceAndNotOnGameOverScreens) {
    Fixture f("Msg: DIALOGUE_ON\nText: _RAW_ Hi\nHeader: Left A\n");
    f.Start();
    // Frame does not touch the second player's input, so this skip arrives in the same update as
    // the first player's. Two skips must still complete the cutscene once.
    f.inputs[1].skip = true;
    f.Frame(false, true);  // both players in one frame
    EXPECT_EQ(f.host.completed, 1);
    EXPECT_FALSE(f.player->Playing());

    CutscenePlayer::Settings settings;
    settings.gameOverScreen = true;
    Fixture g("Anim: Loop\n", settings);
    g.Start();
    g.Frame(false, true);
    // On a game over screen the skip is ignored, and the cutscene goes on until its animation has
    // ended.
    EXPECT_EQ(g.host.completed, 0);
    g.Frame();
    g.host.EndScript("Loop");
    g.Frame();
    g.Frame();
    EXPECT_EQ(g.host.completed, 1);  // it ends through its events alone
}

TEST(CutscenePlayer, PersistentAnimationsDoNotWaitAndEndByTheirSlot) {
    Fixture f(
        "Anim: _PERSIST 1 Spin\nAnim: _PERSIST 2 Glow\nAnim: _PERSIST _END 1 Drop\n"
        "Msg: P_END 2\nAnim: Missing\n");
    // Play will return 0 for this name, so no end will ever be reported for it. The player must
    // not wait for one.
    f.host.missing.insert("Missing");
    f.Start();
    for (int i = 0; i < 4; ++i) {
        f.Frame();
    }
    EXPECT_EQ(f.player->EventsLeft(), 3u);  // two events, four frames
    // The third event uses slot 1 again, so Spin is stopped and Drop is started. Glow in slot 2 is
    // not affected.
    f.Frame();
    ExpectInOrder(f.host.log, {"script Spin", "script Glow", "stop Spin", "script Drop"});
    f.host.EndScript("Drop");
    f.Frame();
    f.Frame();
    f.Frame();
    // P_END 2 stops what slot 2 holds and puts nothing in its place.
    ExpectInOrder(f.host.log, {"stop Glow"});
    f.Frame();  // a missing animation cannot end: it finishes at once
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.host.completed, 1);
}

TEST(CutscenePlayer, AnimationSpeedIsApplied) {
    Fixture f("AnimSpeed: 2\nAnim: Walk\n");
    f.Start();
    // One frame is enough to start Walk, so the speed line before it costs no frame of its own.
    // The speed is set after the start because it needs the id that Play returned.
    f.Frame();
    ExpectInOrder(f.host.log, {"script Walk", "speed 1 2.000000"});
}

TEST(CutscenePlayer, FadeAllWaitsForEveryFade) {
    Fixture f(
        "Msg: DIALOGUE_ON\nPortrait: Left A a\nPortrait: Right B b\n"
        "Text: _RAW_ x\nHeader: Left Ann\nMsg: DIALOGUE_FADE_ALL\n");
    f.Start();
    // Seven frames again: two each for the frame mode and the two portraits, then one to start the
    // line.
    for (int i = 0; i < 7; ++i) {
        f.Frame();
        f.host.Settle();
    }
    f.Press();  // finishes the line; the fade starts
    EXPECT_EQ(f.player->Phase(), MSG_DIALOGUE);
    // Text out, outro, the left header and both portraits.
    EXPECT_EQ(f.player->ControlsToFade(), 5);
    // The frame and portrait states change as soon as the fade starts, while all five animations
    // are still running.
    EXPECT_FALSE(f.player->FrameOpen());
    EXPECT_TRUE(f.player->LeftPortraitHidden());
    EXPECT_TRUE(f.player->RightPortraitHidden());
    EXPECT_TRUE(f.host.End("TextOff"));
    // Each ended animation takes one off the count, and the event stays current until the count is
    // 0.
    EXPECT_EQ(f.player->ControlsToFade(), 4);
    f.Frame();
    EXPECT_EQ(f.player->Phase(), MSG_DIALOGUE);
    f.host.Settle();
    EXPECT_EQ(f.player->ControlsToFade(), 0);
    // The text-out of a fade starts no second outro.
    int outros = 0;
    for (const std::string& entry : f.host.log) {
        outros += entry == "play DialogueOutro" ? 1 : 0;
    }
    EXPECT_EQ(outros, 1);
    ExpectInOrder(f.host.log, {"play TextOff", "play DisableLeftHeader", "play DialogueOutro",
                               "play DisableLeftCharacter1", "play DisableRightCharacter1"});
    // The count reaching 0 does not remove the event by itself; the next update does.
    f.Frame();
    EXPECT_EQ(f.player->EventsLeft(), 0u);
}

// Unlike DIALOGUE_FADE_ALL, which starts everything together, this close works in two steps: the
// text and header go first, and the outro follows.
TEST(CutscenePlayer, DialogueOffClosesTheFrameThenTheOutro) {
    Fixture f(
        "Msg: DIALOGUE_ON\nText: _RAW_ x\nHeader: Left Ann\nMsg: DIALOGUE_OFF\n"
        "Msg: DIALOGUE_OFF\nText: _RAW_ lost\nHeader: Left Ann\n");
    f.Start();
    for (int i = 0; i < 3; ++i) {
        f.Frame();
        f.host.Settle();
    }
    f.Press();  // finishes the line; DIALOGUE_OFF starts
    EXPECT_EQ(f.player->ControlsToFade(), 1);
    // End returns false when nothing of that name runs, so these checks also prove that the
    // animation was started.
    EXPECT_TRUE(f.host.End("TextOff"));
    EXPECT_TRUE(f.host.End("DisableLeftHeader"));
    f.Frame();
    EXPECT_EQ(f.player->Phase(), MSG_DIALOGUE);  // waits for the outro
    EXPECT_TRUE(f.host.End("DialogueOutro"));
    f.Frame();
    f.Frame();  // a second close with no frame open finishes at once
    f.Frame();
    // Both closes are gone and only the last text is left. The second close found no frame open
    // and started no animation that it would have to wait for.
    EXPECT_EQ(f.player->EventsLeft(), 1u);
    EXPECT_TRUE(f.player->DialogueOn() == false);
}

// Pictures of one size alternate between slots 01 and 02 by an expression swap: a, b and c go to
// 01, 02 and 01. The larger d has a slot of its own, so the old picture is disabled and the new
// one enabled. After the empty portrait, e takes 02, as 01 was the last small slot used. The
// texture number grows by one with each picture.
TEST(CutscenePlayer, PortraitChangesPickSlotsAndTwoStepsForASizeChange) {
    Fixture f(
        "Portrait: Left A a\nPortrait: Left A b\nPortrait: Left A c\n"
        "Portrait: Left _XL_ A d\nPortrait: Left _EMPTY\nPortrait: Left A e\n");
    f.Start();
    for (int i = 0; i < 14; ++i) {
        f.Frame();
        f.host.Settle();
    }
    ExpectInOrder(f.host.log, {"swap Character_Left_01 1", "play EnableLeftCharacter1",
                               "swap Character_Left_02 2", "play LeftExpressionSwap1",
                               "swap Character_Left_01 3", "play LeftExpressionSwap2",
                               "swap Character_Left_01_1280 4", "play DisableLeftCharacter1",
                               "play EnableLeftCharacter1_1280", "play DisableLeftCharacter1_1280",
                               "swap Character_Left_02 5", "play EnableLeftCharacter2"});
    EXPECT_FALSE(f.player->LeftPortraitHidden());
}

TEST(CutscenePlayer, CinematicTextAdvancesByFractionsOfItsVoice) {
    Fixture f("Msg: DIALOGUE_CINE_ON\nText: _RAW_ one|two|three\nHeader: Left A\n");
    f.Start();
    f.Frame();
    f.Frame();
    f.Frame();  // the line starts
    f.host.Settle();
    EXPECT_EQ(f.player->LastLineIndex(), 2);
    EXPECT_EQ(f.player->NextLine(), 1);
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "one");
    // A raw line has no voice length: only a press moves it on, line by line.
    f.Press();
    f.host.Settle();
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "two");
    f.Press();
    f.host.Settle();
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "three");
    // -1 says no display line is left, so the following press ends the whole event instead of
    // swapping the text.
    EXPECT_EQ(f.player->NextLine(), -1);
    f.Press();
    EXPECT_EQ(f.player->EventsLeft(), 0u);
}

TEST(CutscenePlayer, CinematicVoiceMovesLinesOnAtItsFractions) {
    // One 10 s voice file for a text of three display lines.
    Fixture f("Msg: DIALOGUE_CINE_ON\nText: _RAW_ one|two|three\nVoice: en/LONG\nHeader: Left A\n");
    f.Start();
    f.Frame();
    f.Frame();
    // The clock is set before the frame that starts the line. Starting at 100 instead of 0 shows
    // that the player measures time from the line's own start.
    f.host.clock = 100.0;
    f.Frame();
    f.host.Settle();
    ASSERT_EQ(f.player->NextLine(), 1);
    f.host.clock = 103.4;
    f.Frame();
    f.host.Settle();
    // 3.4 s into the voice the first line is still up; at 3.6 s the second one replaces it.
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "one");
    f.host.clock = 103.6;
    f.Frame();
    f.Frame();
    f.host.Settle();
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "two");
    f.host.clock = 107.2;
    f.Frame();
    f.Frame();
    f.host.Settle();
    // Equal thirds of 10 s would have changed the line at about 6.7 s, yet at 7.2 s the second one
    // is still up. The change falls between 7.2 and 7.4 s, so the lines do not get equal shares.
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "two");
    f.host.clock = 107.4;
    f.Frame();
    f.Frame();
    f.host.Settle();
    EXPECT_EQ(f.host.labels["CineDialogueLabel"], "three");
    // Far past the 10 s of the voice, which shows that elapsed time alone cannot finish the last
    // line.
    f.host.clock = 200.0;
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.player->EventsLeft(), 1u);  // the last line waits for the voice's end
    f.host.voiceEnded = true;
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.player->EventsLeft(), 0u);
}

TEST(CutscenePlayer, MusicTableAndUnchangedMusic) {
    std::string start;
    std::string loop;
    EXPECT_TRUE(CutscenePlayer::MusicFor("MUSIC_O", &start, &loop));
    EXPECT_EQ(start, "blankmusic");
    EXPECT_EQ(loop, "qz_o1_loop");
    // A name that is not in the table gives false.
    EXPECT_FALSE(CutscenePlayer::MusicFor("MUSIC_NOPE", &start, &loop));

    CutscenePlayer::Settings voiced;
    voiced.hasVoices = true;
    Fixture f("Msg: MUSIC_BOSS\nMsg: MUSIC_BOSS\nMsg: MUSIC_NOPE\nMsg: MUSIC_STOP\n", voiced);
    f.Start();
    // Two frames for each of the four events and one to complete. The repeated track and the
    // unknown name must therefore finish as quickly as the others, or the count would not fit.
    for (int i = 0; i < 9; ++i) {
        f.Frame();
    }
    EXPECT_EQ(f.host.completed, 1);
    int started = 0;
    for (const std::string& entry : f.host.log) {
        started += entry.rfind("music temp", 0) == 0 ? 1 : 0;
    }
    // The second MUSIC_BOSS finds its pair already loaded, so the track is not started again.
    EXPECT_EQ(started, 1);
    // With hasVoices set the music starts at 0.63, against 0.90 for the same track under default
    // settings.
    ExpectInOrder(f.host.log,
                  {"music temp/music/vant_boss_1,temp/music/vant_boss_2 0.63", "music stop"});
}

// The return flag outranks the fight type: a story fight normally goes to character select with
// its assets skipped, but with the flag set it goes to the menu scene and the fight type is
// cleared. A fight type with no exit of its own gives state -1.
TEST(CutscenePlayer, ExitByReturnFlagAndFightType) {
    struct Case {
        bool toMenu;
        int fightType;
        int state;
        bool none;
        bool skip;
    };
    const Case kCases[] = {
        {true, UISceneQueries::FIGHT_TYPE_STORY, UISceneQueries::SCENE_GENERIC_WHERE_TO, true,
         false},
        {false, UISceneQueries::FIGHT_TYPE_ARCADE, UISceneQueries::SCENE_CHAR_SELECT, false, true},
        {false, UISceneQueries::FIGHT_TYPE_STORY, UISceneQueries::SCENE_CHAR_SELECT, false, true},
        {false, UISceneQueries::FIGHT_TYPE_GALLERY_CUTSCENE, UISceneQueries::SCENE_GENERIC_WHERE_TO,
         false, false},
        {false, UISceneQueries::FIGHT_TYPE_LOCAL_VERSUS, -1, false, false},
    };
    for (const Case& c : kCases) {
        const CutscenePlayer::Exit exit = CutscenePlayer::ExitFor(c.toMenu, c.fightType);
        EXPECT_EQ(exit.state, c.state) << c.fightType;
        EXPECT_EQ(exit.fightTypeNone, c.none) << c.fightType;
        EXPECT_EQ(exit.skipCharacterSelectAssets, c.skip) << c.fightType;
    }
}

TEST(CutscenePlayer, ASpeakerChangeHidesTheHeaderRenamesItAndShowsItAgain) {
    Fixture f(
        "Msg: DIALOGUE_ON\nText: _RAW_ a\nHeader: Left Ann\nText: _RAW_ b\nHeader: Left Bo\n");
    f.Start();
    for (int i = 0; i < 3; ++i) {
        f.Frame();
        f.host.Settle();
    }
    f.Press();  // the second line starts
    // The line is not ready while the header is being swapped, so a press cannot advance past a
    // speaker whose name is not up yet.
    EXPECT_FALSE(f.player->DialogueReady());
    f.host.Settle();
    EXPECT_TRUE(f.player->DialogueReady());
    // The first header comes in with the frame's intro. For the change the old one is hidden, then
    // renamed, then shown with its own animation, so the new name does not appear on the old
    // header.
    ExpectInOrder(f.host.log,
                  {"label LeftHeaderLabel=Ann", "play Dialogue_Intro_Left",
                   "play DisableLeftHeader", "label LeftHeaderLabel=Bo", "play EnableLeftHeader"});
}

TEST(CutscenePlayer, TheLegacyAnimationHandsOverByItsMessages) {
    Fixture f(
        "Anim: _LEGACY Long\nMsg: DIALOGUE_ON\nText: _RAW_ a\nHeader: Left A\n"
        "Msg: DIALOGUE_LEGACY_PLAY\nAnim: After\n");
    f.Start();
    f.Frame();  // starts the long animation
    f.Frame();  // its event finishes; the list now waits for a hand-over
    f.Frame();
    // The long animation's own event is done, but the list is held while it plays, so the four
    // events after it stay.
    EXPECT_EQ(f.player->EventsLeft(), 4u);  // it does not move on by itself
    // The message comes from the running animation. It sets that animation's speed to 0, logged as
    // "speed 1 0.000000", and releases the events up to DIALOGUE_LEGACY_PLAY, which sets the speed
    // back to 1.
    f.player->OnMessage("DIALOGUE_ON");     // pauses it and lets the events run
    for (int i = 0; i < 3; ++i) {
        f.Frame();
        f.host.Settle();
    }
    f.Press();  // finishes the line; DIALOGUE_LEGACY_PLAY starts
    f.Frame();  // it finishes: the list waits again while the animation plays on
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.player->EventsLeft(), 1u);
    // The end of the long animation is what finally lets the last event start.
    f.host.EndScript("Long");
    f.Frame();
    ExpectInOrder(f.host.log, {"script Long", "speed 1 0.000000", "play Dialogue_Intro_Left",
                               "speed 1 1.000000", "script After"});
}
