/*
 * Takes a match from chosen slots to a running fight and checks what the scene holds afterwards. A
 * test fills slots, by hand or through the character selection, and then calls the scene's loading
 * functions. Those read the character files through the test folder and build sprite data,
 * players, art memory, HUD art and the online session. Results are read back from the scene and
 * from the file layer's record of requested paths. Slots 0 to 2 belong to the first side and 3 to
 * 5 to the second. The rule tables at the top call the static decision functions directly, with no
 * loaded match.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "render/CompressedImage.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"
#include "tests/include_Z/Scene/SceneFixture.h"
#include "tests/tools/charasm/PngFile.h"
#include "tests/ui/runtime/SceneFixture.h"

namespace {

// These index a sprite's numbered value slots. The slots hold floats, so even flags and player
// numbers are compared as floats. This one holds the side, 1 or 2.
constexpr int kPlayerNum = 25;
// 1 for the first fighter of a side and 0 for a team mate behind them.
constexpr int kIsPoint = 27;
// Life left; a fighter whose side made a forbidden choice starts with exactly 0 here.
constexpr int kLifebar = 64;

// A scene whose match slots name characters of a test folder.
struct MatchFixture {
    // Both files get the same source, so a difference between Walker and Runner in a test comes
    // from the file name or the slot's settings, not from the character.
    MatchFixture() {
        files.WriteCharacter("temp/Walker.foit", kWalkerSource);
        files.WriteCharacter("temp/Runner.foit", kWalkerSource);
    }

    // Fills in the file name and the flag that the slot takes part. Nothing is read until the
    // match is loaded, so a test can still set the voice set, hidden flag, character name or
    // assist frames after this call.
    void Choose(int slot, const std::string& file) {
        Scene::MatchSlot& s = scene.mMatchSlots[static_cast<size_t>(slot)];
        s.fileName = file;
        s.takesPart = true;
    }

    // Declared before the scene so that it is built first and destroyed last: the folder and the
    // request record outlast the scene that reads through them.
    SceneFiles files;
    Scene scene;
};

}  // namespace

TEST(Scene, TeamSizesDecideTheFightKindAndRatios) {
    // A side's ratio depends on both sizes, not just its own. Three fighters get 1 against a
    // single opponent but 2 against three; two fighters get 1 against two but 2 against one. In
    // these rows just one against one is a downs fight.
    const struct {
        std::array<int, 2> sizes;
        bool downs;
        std::array<int, 2> ratios;
    } cases[] = {
        {{{1, 1}}, true, {{1, 1}}},  {{{3, 1}}, false, {{1, 3}}}, {{{3, 3}}, false, {{2, 2}}},
        {{{2, 2}}, false, {{1, 1}}}, {{{1, 2}}, false, {{3, 2}}},
    };
    for (const auto& c : cases) {
        // The second argument flags each side that has more than one fighter, so sizes 1 and 2
        // pass false and true.
        const Scene::MatchRules rules =
            Scene::DecideMatchRules(c.sizes, {{c.sizes[0] > 1, c.sizes[1] > 1}});
        EXPECT_EQ(rules.downs, c.downs) << c.sizes[0] << "v" << c.sizes[1];
        EXPECT_EQ(rules.ratios, c.ratios) << c.sizes[0] << "v" << c.sizes[1];
    }
}

TEST(Scene, RoundsToWinFollowTheFightAndItsConditions) {
    // A special value of -1 means no special rounds, and the fight type, tournament flag and team
    // sizes decide. Given special rounds win over these and are held within 1 to 10: 5 stays 5, 15
    // becomes 10 and 0 becomes 1.
    const struct {
        int fightType;
        bool tournament;
        std::array<int, 2> sizes;
        int special;
        int expected;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, {{1, 1}}, -1, 3},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, {{3, 1}}, -1, 4},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, true, {{1, 1}}, -1, 2},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, true, {{3, 3}}, -1, 1},
        {Scene::FIGHT_TYPE_ONLINE, false, {{1, 1}}, -1, 2},
        {Scene::FIGHT_TYPE_SCOREBOARD, false, {{2, 1}}, -1, 1},
        {Scene::FIGHT_TYPE_PRACTICE, false, {{1, 1}}, -1, 1},
        {Scene::FIGHT_TYPE_TRIALS, false, {{1, 1}}, 5, 5},
        {Scene::FIGHT_TYPE_ARCADE, false, {{1, 1}}, 15, 10},
        {Scene::FIGHT_TYPE_ARCADE, false, {{1, 1}}, 0, 1},
        {Scene::FIGHT_TYPE_ARCADE, false, {{1, 1}}, -7, 1},
    };
    for (const auto& c : cases) {
        Scene::RoundsInput in;
        in.fightType = c.fightType;
        in.tournamentMode = c.tournament;
        in.teamSizes = c.sizes;
        // The two settings differ on purpose: an answer of 3 shows that the one on one setting was
        // used, 4 the team setting. Tournament rows use neither and expect 2 for one on one and 1
        // for teams.
        in.numRoundsSetting = 3;
        in.numRoundsTeamsSetting = 4;
        in.specialRounds = c.special;
        EXPECT_EQ(Scene::DecideRoundsToWin(in), c.expected)
            << "type " << c.fightType << " special " << c.special;
    }
}

TEST(Scene, LoadsAMatchReadingACharacterChosenTwiceOnce) {
    MatchFixture m;
    m.Choose(0, "temp/Walker.foit");
    m.Choose(3, "temp/Walker.foit");
    m.Choose(4, "temp/Runner.foit");
    // A slot whose file is missing stays empty and is not counted.
    m.Choose(5, "temp/Nobody.foit");
    // The second Walker differs from the first in its voice set, which must not cause a second
    // read of the file.
    m.scene.mMatchSlots[3].voiceSet = 1;
    // Set to 3 so that the single round expected below shows this setting does not apply to one
    // against two.
    m.scene.mNumRoundsSetting = 3;
    m.scene.mSceneState = Scene::SCENE_LOADING_FIGHT;
    m.scene.LoadMatchFromSlots(true);

    EXPECT_EQ(m.scene.mSceneState, Scene::SCENE_FIGHT);
    // The record gets an entry for each request, so a count of 1 for two slots proves that the
    // second was served from the first.
    EXPECT_EQ(std::count(m.files.bound.begin(), m.files.bound.end(), "temp/Walker.foit"), 1);
    // Slots 3 and 4 make two on the second side. Slot 5 was chosen too, but its file could not be
    // read, so the size is 2 and not 3.
    EXPECT_EQ(m.scene.mTeamSizes, (std::array<int, 2>{{1, 2}}));
    // Holds the number of the slot the data was copied from, or -1 when the slot read its own
    // file.
    EXPECT_EQ(m.scene.mMatchSlots[3].copiedFrom, 0);
    EXPECT_EQ(m.scene.mMatchSlots[4].copiedFrom, -1);
    EXPECT_EQ(m.scene.mCharacterSpriteData[5], nullptr);
    ASSERT_NE(m.scene.mCharacterSpriteData[3], nullptr);
    // A copied slot still owns a separate sprite data object, so its settings can differ from
    // those of the slot it came from.
    EXPECT_NE(m.scene.mCharacterSpriteData[3].get(), m.scene.mCharacterSpriteData[0].get());
    EXPECT_FALSE(m.scene.mDownsFight);
    EXPECT_EQ(m.scene.mRoundsToWin, 1);
    // Each triple is slot, side and point flag. Slot 4 is the second fighter of side 2, so its
    // flag is 0.
    for (const auto& c : {std::array<int, 3>{{0, 1, 1}}, std::array<int, 3>{{3, 2, 1}},
                          std::array<int, 3>{{4, 2, 0}}}) {
        const ZSprite* s = m.scene.GetPlayerByNum(c[0]);
        ASSERT_NE(s, nullptr) << c[0];
        EXPECT_EQ(s->Slot(kPlayerNum), static_cast<float>(c[1])) << c[0];
        EXPECT_EQ(s->Slot(kIsPoint), static_cast<float>(c[2])) << c[0];
    }
    EXPECT_EQ(m.scene.GetPlayerByNum(0)->GetEnemy(), m.scene.GetPlayerByNum(3));
    EXPECT_EQ(m.scene.GetPlayerByNum(5), nullptr);
}

// The paths are built from the slot's character name in lower case, not from its file name. Slot 3
// has a file but no character name, which is why nothing with "runner" in its path may be
// requested.
TEST(Scene, MatchLoadingAsksForEachSlotsHUDArtByTheCharactersName) {
    MatchFixture m;
    m.Choose(0, "temp/Walker.foit");
    m.Choose(3, "temp/Runner.foit");
    m.scene.mMatchSlots[0].characterName = "Walker";
    m.scene.mSceneState = Scene::SCENE_LOADING_FIGHT;
    m.scene.LoadMatchFromSlots(true);

    // Counts exact matches in the request record. The test writes none of these pictures, so it
    // checks the request and not a successful read.
    const auto asked = [&](const std::string& path) {
        return std::count(m.files.bound.begin(), m.files.bound.end(), path);
    };
    for (const char* path :
         {"temp/palettized_hud_art/character_walker_colors.pcx",
          "temp/palettized_hud_art/character_walker_lines.pcx",
          "temp/palettized_hud_art/character_walker_shade.pcx",
          "temp/true_color_hud/super_walker01.dds", "temp/true_color_hud/dead_walker.dds"}) {
        EXPECT_EQ(asked(path), 1) << path;
    }
    // A slot without a character name asks for nothing.
    EXPECT_EQ(
        std::count_if(m.files.bound.begin(), m.files.bound.end(),
                      [](const std::string& p) { return p.find("runner") != std::string::npos; }),
        0);
}

TEST(Scene, OneOnOneIsADownsFight) {
    MatchFixture m;
    m.Choose(0, "temp/Walker.foit");
    m.Choose(3, "temp/Runner.foit");
    // An online one on one gives 2 rounds. That is the value the -1 row below must fall back to.
    m.scene.mFightType = Scene::FIGHT_TYPE_ONLINE;
    m.scene.LoadMatchFromSlots(true);
    EXPECT_TRUE(m.scene.mDownsFight);
    EXPECT_EQ(m.scene.mRoundsToWin, 2);
    // A downs fight plays the long round intro.
    EXPECT_EQ(Scene::MATCH_STATE_LENGTHS[3], 130);
    // A fight's special conditions set the rounds, within 1..10.
    m.scene.mSpecialMatchConditions = std::make_shared<SpecialMatchConditions>();
    // Each pair is the special round count and the rounds expected. The same scene loads its match
    // again for each pair, so loading over an already loaded match has to work too.
    for (const auto& c :
         {std::array<int, 2>{{15, 10}}, std::array<int, 2>{{0, 1}}, std::array<int, 2>{{-1, 2}}}) {
        m.scene.mSpecialMatchConditions->mNumRounds = c[0];
        m.scene.LoadMatchFromSlots(true);
        EXPECT_EQ(m.scene.mRoundsToWin, c[1]) << c[0];
    }
}

TEST(Scene, SidesWithForbiddenChoicesStartKnockedOut) {
    // The last column says whether the second side starts knocked out. A repeated character counts
    // online but not in local versus. A hidden one counts in versus and in arcade without the
    // computer, but not in trials. The computer's exemption covers story and arcade and does not
    // reach local versus, as the last row shows.
    const struct {
        int fightType;
        bool hidden;
        bool twice;
        bool computer;
        bool marked;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, true, false, false},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, true, false, false, true},
        {Scene::FIGHT_TYPE_TRIALS, true, false, false, false},
        {Scene::FIGHT_TYPE_ONLINE, false, true, false, true},
        {Scene::FIGHT_TYPE_ONLINE, false, false, false, false},
        // A hidden character the computer plays (story and arcade) may fight.
        {Scene::FIGHT_TYPE_ARCADE, true, false, true, false},
        {Scene::FIGHT_TYPE_STORY, true, false, true, false},
        {Scene::FIGHT_TYPE_ARCADE, true, false, false, true},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, true, false, true, true},
    };
    for (const auto& c : cases) {
        MatchFixture m;
        m.Choose(0, "temp/Walker.foit");
        m.Choose(3, "temp/Runner.foit");
        // The repeat is within one side: slots 3 and 4 are both Runner. Otherwise slot 4 is
        // Walker, the same as slot 0 on the other side, and the unmarked online row shows that
        // sharing a character across sides is allowed.
        m.Choose(4, c.twice ? "temp/Runner.foit" : "temp/Walker.foit");
        m.scene.mMatchSlots[4].hidden = c.hidden;
        m.scene.mFightType = c.fightType;
        m.scene.mUsingAI = c.computer;
        m.scene.LoadMatchFromSlots(true);
        EXPECT_GT(m.scene.GetPlayerByNum(0)->Slot(kLifebar), 0.0f);
        // Slot 4 alone carries the hidden flag, yet both fighters of its side must start with no
        // life, while slot 0 on the other side keeps its own.
        for (int position : {3, 4}) {
            EXPECT_EQ(m.scene.GetPlayerByNum(position)->Slot(kLifebar) == 0.0f, c.marked)
                << "type " << c.fightType << " position " << position;
        }
    }
}

TEST(Scene, ResidentArtIsReadOncePerCharacterAndNeverPastItsBlock) {
    MatchFixture m;
    m.files.dir.write("temp/Walker.art", "ABCDEFGH");
    m.files.dir.write("temp/Runner.art", "0123456789");
    // The block gets 12 bytes. Walker's 8 fit and leave 4, too few for Runner's 10. The block has
    // to be reserved before the match is loaded, because loading places the art in it.
    m.scene.mArtBudgets.alwaysLoadedSum = 12;
    m.scene.AllocPersistentMemAndLoadPersistentArt();
    ASSERT_EQ(m.scene.mArtMemory.mResidentArt.size(), 12u);
    m.Choose(0, "temp/Walker.foit");
    m.Choose(3, "temp/Walker.foit");
    // Runner's art does not fit what is left: it is refused whole.
    m.Choose(4, "temp/Runner.foit");
    m.scene.LoadMatchFromSlots(true);

    // 8 and not 16, since both Walker slots point at the same bytes. The refused art adds nothing,
    // not even the part that would have fitted.
    EXPECT_EQ(m.scene.mArtMemory.ResidentUsed(), 8u);
    const SpriteData* first = m.scene.mCharacterSpriteData[0].get();
    const SpriteData* copy = m.scene.mCharacterSpriteData[3].get();
    ASSERT_NE(copy, nullptr);
    const void* art = first->GetArtMemory(ArtMemoryType::kAlways);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(copy->GetArtMemory(ArtMemoryType::kAlways), art);
    // The length is passed because the art is raw file content with no terminator to rely on.
    EXPECT_EQ(std::string(static_cast<const char*>(art), 8), "ABCDEFGH");
    EXPECT_EQ(m.scene.mCharacterSpriteData[4]->GetArtMemory(ArtMemoryType::kAlways), nullptr);
    // Without taking part a slot reads nothing.
    m.scene.mMatchSlots[0].takesPart = m.scene.mMatchSlots[3].takesPart = false;
    m.scene.mMatchSlots[4].takesPart = false;
    // A reload starts filling the block from its beginning, so with no slot taking part the used
    // count falls back to 0 while the block itself stays reserved.
    m.scene.LoadResidentArtForAllSprites();
    EXPECT_EQ(m.scene.mArtMemory.ResidentUsed(), 0u);
    m.scene.DeallocPersistentMemAndDeletePersistentArt();
    EXPECT_TRUE(m.scene.mArtMemory.mResidentArt.empty());
}

TEST(Scene, PointArtOfEverySlotIsHeldOnceForTheMatch) {
    MatchFixture m;
    m.files.dir.write("temp/Walker.art-pt", std::string(300, 'p'));
    m.Choose(0, "temp/Walker.foit");
    m.Choose(3, "temp/Walker.foit");
    m.scene.LoadMatchFromSlots(true);
    // The size is noted for both slots, although they share one buffer. A slot without a character
    // has size 0.
    EXPECT_EQ(m.scene.mArtMemory.mPointArtSize[0], 300);
    EXPECT_EQ(m.scene.mArtMemory.mPointArtSize[3], 300);
    EXPECT_EQ(m.scene.mArtMemory.mPointArtSize[1], 0);
    const void* art = m.scene.mCharacterSpriteData[0]->GetArtMemory(ArtMemoryType::kPointChar);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(m.scene.mCharacterSpriteData[3]->GetArtMemory(ArtMemoryType::kPointChar), art);
    // Unloading must also let go of the point art, which the asynchronous file reader holds by
    // path, and remove the players. Pointers fetched before this call must not be used after it.
    m.scene.UnloadAllSprites();
    EXPECT_EQ(m.scene.mAsyncIO.GetMemoryForFile("temp/Walker.art-pt"), nullptr);
    EXPECT_EQ(m.scene.GetPlayerByNum(0), nullptr);
}

TEST(Scene, OnlineOpponentColoursMoveOffTheLocalSidesChoices) {
    CharacterListFiles files;
    TestCharacter ann;
    ann.listName = "Ann";
    ann.palettes = 4;
    ann.assists = {{"AnnAssist", 3, 1, {4, 9}}};
    TestCharacter bob = ann;
    bob.listName = "Bob";
    // With just these two flags the slot later reports Bob as hidden, while Ann, who keeps the
    // default flags, is not.
    bob.flags = CharacterSelectInfo::kIsCharacter | CharacterSelectInfo::kSelectable;
    files.AddListed({ann, bob});
    // The expected column is the colour of the side that is not local. With 4 palettes a clash on
    // 2 moves to 3 and a clash on 4 wraps to 1. A 9 is clamped to 4, which no longer clashes with
    // 1 and stays. Different characters may share a colour, and local versus leaves a clash alone.
    const struct {
        int fightType;
        bool iAmPlayer2;
        int localCharacter, localColour, theirCharacter, theirColour, expected;
    } cases[] = {
        {Scene::FIGHT_TYPE_ONLINE, false, 0, 2, 0, 2, 3},
        // The next permitted colour wraps to the first.
        {Scene::FIGHT_TYPE_ONLINE, false, 0, 4, 0, 4, 1},
        {Scene::FIGHT_TYPE_ONLINE, false, 0, 2, 1, 2, 2},
        // A colour beyond the palette count is clamped first.
        {Scene::FIGHT_TYPE_SCOREBOARD, false, 0, 1, 0, 9, 4},
        // The local side's colours never change; here side 1 is local and side 0 moves.
        {Scene::FIGHT_TYPE_ONLINE, true, 0, 2, 0, 2, 3},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, 0, 2, 0, 2, 2},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.mCharSelect.Init(CharacterListFiles::kListPath);
        scene.mFightType = c.fightType;
        scene.mNetworkManager.mConnection.iAmPlayer2 = c.iAmPlayer2;
        // The first pair goes to side 0 and the second to side 1, whichever side is local. In the
        // row where this machine is player 2 both pairs are equal, so the order makes no
        // difference there.
        const int sides[2][2] = {{c.localCharacter, c.localColour},
                                 {c.theirCharacter, c.theirColour}};
        for (int side = 0; side < 2; ++side) {
            CharSelect::InfoStruct* record = scene.mCharSelect.GetInfo(side, 0);
            record->mState = 8;
            record->mCharacterIndex = sides[side][0];
            record->mCharacterFile =
                scene.mCharSelect.GetCharacterFileFromCharacterIndex(sides[side][0]);
            record->mColor = sides[side][1];
            scene.mCharSelect.SetDefaultAssistInformation(side, 0, 0);
        }
        scene.TakeMatchSlotsFromCharSelect();
        // A moved colour is written back to the selection record, not just to the match slot, so
        // both must agree afterwards.
        EXPECT_EQ(scene.mCharSelect.GetInfo(0, 0)->mColor,
                  c.iAmPlayer2 ? c.expected : c.localColour);
        EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mColor,
                  c.iAmPlayer2 ? c.theirColour : c.expected)
            << "type " << c.fightType << " colours " << c.localColour << "/" << c.theirColour;
        const Scene::MatchSlot& theirs = scene.mMatchSlots[3];
        EXPECT_EQ(theirs.fileName, c.theirCharacter == 0 ? "temp/Ann.foit" : "temp/Bob.foit");
        EXPECT_EQ(theirs.colour, scene.mCharSelect.GetInfo(1, 0)->mColor);
        EXPECT_EQ(theirs.hidden, c.theirCharacter == 1);
        // The value and the frames come from Ann's assist entry, which Bob shares because he was
        // copied from her.
        EXPECT_EQ(theirs.assistValue, 3);
        EXPECT_EQ(theirs.assistFrames, (std::vector<uint16_t>{4, 9}));
        EXPECT_TRUE(scene.mMatchSlots[1].fileName.empty());
    }
}

TEST(Scene, TheNextRoundRebuildsTheCharactersAndKeepsOneOnOneMeter) {
    for (const bool teams : {false, true}) {
        MatchFixture m;
        m.Choose(0, "temp/Walker.foit");
        m.Choose(3, "temp/Runner.foit");
        // The extra fighter makes it one against two, the case in which meter is not carried over.
        if (teams) {
            m.Choose(4, "temp/Walker.foit");
        }
        m.scene.LoadMatchFromSlots(true);
        // Value slot 66 is the meter. Both amounts differ from the 100 a fresh round gives, so a
        // carried value cannot be mistaken for a reset one.
        m.scene.GetPlayerByNum(0)->SetSlot(66, 1200.0f);
        m.scene.GetPlayerByNum(3)->SetSlot(66, 300.0f);
        m.scene.GetPlayerByNum(3)->SetSlot(kLifebar, 0.0f);
        // A single update from this state has to rebuild the characters and return to the fight.
        m.scene.SetSceneState(Scene::SCENE_BETWEEN_ROUNDS, true);
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        m.scene.Update(true, inputs);
        EXPECT_EQ(m.scene.mSceneState, Scene::SCENE_FIGHT);
        // The players are fetched again by number because the new round builds them anew; a
        // pointer kept from the last round would be stale.
        ASSERT_NE(m.scene.GetPlayerByNum(3), nullptr);
        EXPECT_GT(m.scene.GetPlayerByNum(3)->Slot(kLifebar), 0.0f);
        // Every round starts the points with one level of meter, unless one on one carries it.
        EXPECT_EQ(m.scene.GetPlayerByNum(0)->Slot(66), teams ? 100.0f : 1200.0f) << teams;
        EXPECT_EQ(m.scene.GetPlayerByNum(3)->Slot(66), teams ? 100.0f : 300.0f) << teams;
    }
}

TEST(Scene, AssistFramesMoveIntoTheResidentArtOnce) {
    MatchFixture m;
    std::vector<uint8_t> pixels(16 * 8);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(1 + i % 3);
    }
    ASSERT_TRUE(WriteGreyPng(m.files.dir.file("temp/pose.png"), 16, 8, pixels));
    // Appends a frame with an assist picture to the ordinary character. The picture number 1 is
    // the one asked for through GetPic below.
    const std::string source =
        std::string(kWalkerSource) + "FRAME Pose\n  ART 4\n  PICTURE 1 pose.png\nEND\n";
    m.files.WriteCharacter("temp/Assister.foit", source.c_str());
    m.files.dir.write("temp/Assister.art", "ALWAYS");
    m.scene.mArtBudgets.alwaysLoadedSum = 64;
    m.scene.mArtBudgets.assistSum = 200;
    m.scene.AllocPersistentMemAndLoadPersistentArt();
    m.Choose(1, "temp/Assister.foit");
    m.Choose(4, "temp/Assister.foit");
    // Both slots use frame 0 as an assist; frame 7 does not exist.
    m.scene.mMatchSlots[1].assistFrames = {0, 7};
    m.scene.mMatchSlots[4].assistFrames = {0};
    // This first load happens before the point art file exists, because the file's content depends
    // on the picture's stream size, known only once the character is loaded.
    m.scene.LoadMatchFromSlots(true);
    SpriteData* data = m.scene.mCharacterSpriteData[1].get();
    ASSERT_NE(data, nullptr);
    AniFrame* frame = (*data->GetFrames())[0].get();
    CompressedImage* image = frame->GetPic(1);
    ASSERT_NE(image, nullptr);
    // The point art as a character file would place it: the picture's streams from offset 3.
    int offset = 3;
    // The offset goes in as 3 and is moved on past the picture's streams. The file is therefore
    // sized from it, with 5 spare bytes at the end, and it is set to 3 again before the second
    // call.
    image->SetRenderMemInfo(offset);
    const int64_t size = image->GetRenderMemTotalSize();
    ASSERT_GT(size, 0);
    std::string pointArt(static_cast<size_t>(offset) + 5, '.');
    for (int64_t i = 0; i < size; ++i) {
        // Running letters make a copy taken from the wrong offset show up in the comparison below.
        pointArt[static_cast<size_t>(3 + i)] = static_cast<char>('a' + i % 26);
    }
    m.files.dir.write("temp/Assister.art-pt", pointArt);
    // Type 4 marks the frame as living in the point art, so the reload has something to move;
    // after the move the type is 5.
    frame->mArtMemoryType = 4;
    m.scene.LoadResidentArtForAllSprites();

    EXPECT_EQ(frame->mArtMemoryType, 5);
    // Read once after the always-loaded art, counted from the slot's base.
    EXPECT_EQ(m.scene.mArtMemory.ResidentUsed(), 6u + static_cast<size_t>(size));
    EXPECT_EQ(image->GetRenderMemOffset(), 6);
    const uint8_t* art = static_cast<const uint8_t*>(data->GetArtMemory(ArtMemoryType::kAlways));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(art), 6), "ALWAYS");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(art) + 6, static_cast<size_t>(size)),
              pointArt.substr(3, static_cast<size_t>(size)));
    EXPECT_EQ(m.scene.mCharacterSpriteData[4]->GetArtMemory(ArtMemoryType::kAlways), art);

    // A character file whose picture lies past its art file's end is refused; the frame stays
    // in the point art, where it was.
    m.files.dir.write("temp/Assister.art-pt", pointArt.substr(0, 4));
    // The file now ends after 4 bytes, leaving a single byte from offset 3 on. Offset and type are
    // put back to their values before the move, since the first reload changed them to 6 and 5.
    offset = 3;
    image->SetRenderMemInfo(offset);
    frame->mArtMemoryType = 4;
    m.scene.LoadResidentArtForAllSprites();
    EXPECT_EQ(m.scene.mArtMemory.ResidentUsed(), 6u);
    EXPECT_EQ(image->GetRenderMemOffset(), 3);
    EXPECT_EQ(frame->mArtMemoryType, 4);
}

TEST(Scene, MatchLoadingBringsUpTheHUDSceneAndTheSessionAndClearsTheAttackData) {
    struct Case {
        const char* name;
        int fightType;
        bool hudSceneInData;
        int sessions;
    };
    // The last column counts the sessions prepared: one for an online match and none for versus.
    const Case cases[] = {
        {"versus without a HUD scene in the data", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, 0},
        {"versus with the HUD scene", Scene::FIGHT_TYPE_LOCAL_VERSUS, true, 0},
        {"online starts the match's session", Scene::FIGHT_TYPE_ONLINE, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture m;
        if (c.hudSceneInData) {
            // Builds a minimal UI scene holding one HUD view and stores it under the file name
            // that the active scene is later looked up by.
            const std::vector<uint8_t> hud =
                uitest::Build(R"({"id": 3, "views": [{"name": "HUD", "size": [1280, 720]}]})");
            m.files.dir.write("temp/UI/Win/InGame.gbs", std::string(hud.begin(), hud.end()));
        }
        m.Choose(0, "temp/Walker.foit");
        m.Choose(3, "temp/Runner.foit");
        m.scene.mFightType = c.fightType;
        // Leftover values in both the current and the old attack data, so that the -1 expected
        // after loading can only come from the clearing.
        m.scene.mTrainingOverlays.mCurrAttackData[0].life = 5.0f;
        m.scene.mTrainingOverlays.mOldAttackData[1].comboDamage = 7.0f;
        m.scene.mSceneState = Scene::SCENE_LOADING_FIGHT;
        m.scene.LoadMatchFromSlots(true);
        EXPECT_EQ(m.scene.mSceneState, Scene::SCENE_FIGHT);
        // True even when the data has no HUD scene: the flag records that the loading step is
        // done. Whether a scene is really there is answered by GetActiveScene.
        EXPECT_TRUE(m.scene.mHUDSceneLoaded);
        EXPECT_EQ(m.scene.mUI.GetActiveScene("InGame.gbs") != nullptr, c.hudSceneInData);
        EXPECT_EQ(m.files.preparedMatches, c.sessions);
        EXPECT_EQ(m.scene.mTrainingOverlays.mCurrAttackData[0].life, -1.0f);
        EXPECT_EQ(m.scene.mTrainingOverlays.mOldAttackData[1].comboDamage, -1.0f);
        // Takes the views down while the scene and the test folder still exist; both go away at
        // the end of each pass.
        m.scene.mUI.DeinitViews();
    }
}
