// Match loading: turns the teams chosen on character select into a ready fight in one frame
// (definitions, art, ratios, rounds to win, the stage, the draw list and the characters), then
// switches to the fight.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneHueShift.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "render/Renderer.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/ChunkReader.h"
#include "system/GameOptions.h"
#include "system/LogManager.h"
#include "system/ShellRollbackHooks.h"
#include "system/StringUtil.h"
#include "system/ZOutput.h"
#include "ui/views/manager/VantorelleUI.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kLifebar = 64;
constexpr int kRenderListSprites = 240;

}  // namespace

// Works out the fight mode and the ratio of each side without touching the scene. The team sizes
// count characters that loaded, while hasPartner tells whether a partner was chosen; a fight is
// downs only when neither side chose one.
Scene::MatchRules Scene::DecideMatchRules(const std::array<int, 2>& teamSizes,
                                          const std::array<bool, 2>& hasPartner) {
    MatchRules rules;
    rules.downs = !hasPartner[0] && !hasPartner[1];
    ZOutputFunc(rules.downs ? "This fight is DOWNS.\n" : "This fight is ROUNDS.\n");
    for (int side = 0; side < 2; ++side) {
        // A smaller team gets a higher ratio: one character gives 3, two give 2, three give 1, so
        // one against three fights at 3 and 1. The clamp holds an empty side at 3 instead of 4.
        rules.ratios[static_cast<size_t>(side)] =
            std::clamp(4 - teamSizes[static_cast<size_t>(side)], 1, 3);
    }
    // Equal teams fight at equal ratios: 2 each three against three, 1 each otherwise.
    if (rules.ratios[0] == rules.ratios[1]) {
        // Both ratios are 1 only for two full teams, so this one test tells three against three
        // from the other equal pairings.
        const int both = rules.ratios[0] == 1 ? 2 : 1;
        rules.ratios = {{both, both}};
    }
    return rules;
}

// Later rules override earlier ones: first the fight type and the settings, then tournament mode,
// then the special match's own count.
int Scene::DecideRoundsToWin(const RoundsInput& in) {
    int rounds = 1;
    // Both sides must have exactly one character. One against two already uses the team settings.
    const bool solo = in.teamSizes[0] == 1 && in.teamSizes[1] == 1;
    if (in.fightType == FIGHT_TYPE_TRIALS || in.fightType == FIGHT_TYPE_PRACTICE) {
        rounds = 1;
    } else {
        const bool online = IsOnlineFightType(in.fightType);
        if (solo) {
            rounds = online ? 2 : in.numRoundsSetting;
        } else {
            rounds = online ? 1 : in.numRoundsTeamsSetting;
        }
        // Tournament mode fixes the count whatever the settings say, but only in local versus: 2
        // wins for one against one, otherwise 1.
        if (in.fightType == FIGHT_TYPE_LOCAL_VERSUS && in.tournamentMode) {
            rounds = solo ? 2 : 1;
        }
    }
    // -1 means the special match sets no count. Other values are held to 1 to 10, so 0 becomes 1
    // and 25 becomes 10.
    if (in.specialRounds != -1) {
        rounds = std::clamp(in.specialRounds, 1, 10);
    }
    return rounds;
}

// Fills the definitions slot by slot and counts each side's team as it goes. A slot whose file is
// missing or damaged ends with no definition and is not counted, so mTeamSizes can be smaller than
// the number of characters chosen.
void Scene::LoadCharacterDefinitions() {
    std::array<bool, kNumSlots> loaded{};
    mTeamSizes = {{0, 0}};
    for (int j = 0; j < kNumSlots; ++j) {
        // A slot already filled by copying from an earlier one must be skipped, or the reset below
        // would throw the copy away.
        if (loaded[static_cast<size_t>(j)]) {
            continue;
        }
        std::unique_ptr<SpriteData>& definition = mCharacterSpriteData[static_cast<size_t>(j)];
        // The last match's definition goes before the empty-name check, so a slot not used this
        // time does not keep it.
        definition.reset();
        MatchSlot& slot = mMatchSlots[static_cast<size_t>(j)];
        slot.copiedFrom = -1;
        if (slot.fileName.empty()) {
            continue;
        }
        bool opened = false;
        {
            // The reader and its buffer last only for this block. opened is kept outside it so
            // that the log can tell a missing file from a damaged one.
            ChunkReader reader(65536);
            opened = OpenGameFile(slot.fileName, &reader);
            if (opened) {
                definition = SpriteData::Load(reader, 0, slot.fileName, slot.voiceSet);
            }
        }
        if (definition == nullptr) {
            gLogManager.Log("Character file %s %s; its slot stays empty\n", slot.fileName.c_str(),
                            opened ? "is damaged (its definition does not read)" : "is missing");
            ZOutputFunc("Character file %s could not be loaded; its slot stays empty.\n",
                        slot.fileName.c_str());
            continue;
        }
        ZOutputFunc("Loaded the character!\n");
        loaded[static_cast<size_t>(j)] = true;
        // Slots 0 to 2 are side 0 and slots 3 to 5 side 1, so slot 4 counts for 4 / 3 = 1.
        ++mTeamSizes[static_cast<size_t>(j / 3)];
        // A character chosen again is copied, not read again.
        for (int k = j + 1; k < kNumSlots; ++k) {
            // The names are compared across both sides, so a mirror match also reads its file
            // once. An empty later slot cannot match, since slot.fileName is not empty here.
            MatchSlot& later = mMatchSlots[static_cast<size_t>(k)];
            if (loaded[static_cast<size_t>(k)] || later.fileName != slot.fileName) {
                continue;
            }
            mCharacterSpriteData[static_cast<size_t>(k)] = definition->copyData();
            // The copy comes with the first slot's voice set, so its sounds are read again only
            // when this slot chose another.
            if (later.voiceSet != slot.voiceSet) {
                mCharacterSpriteData[static_cast<size_t>(k)]->ReadSoundFXFile(later.fileName,
                                                                              later.voiceSet);
            }
            // The source is always an earlier slot that was read from its file, never another
            // copy.
            later.copiedFrom = j;
            loaded[static_cast<size_t>(k)] = true;
            ++mTeamSizes[static_cast<size_t>(k / 3)];
        }
    }
}

// The order matters: the old fighters are unloaded before their definitions are replaced, the
// definitions give the team sizes, those give the ratios and rounds, and the fighters are started
// only after the palettes, round state and world are set.
void Scene::LoadMatchFromSlots(bool runFrame) {
    GameOptions::Set(&mGameOptions, "OPT_STR_RESTARTACTION", "none");
    mFight.mMusicStarted = false;
    // A first character that is not kNone means that a previous fight's sprites are still loaded.
    if (mFight.mCharacters[0] != ZSprite::kNone) {
        UnloadAllSprites();
    }
    // Partners are taken from the chosen file names before anything loads, so a partner whose file
    // fails still makes this a rounds fight.
    std::array<bool, 2> hasPartner{};
    for (int side = 0; side < 2; ++side) {
        for (int position = 1; position < 3; ++position) {
            hasPartner[static_cast<size_t>(side)] =
                hasPartner[static_cast<size_t>(side)] ||
                !mMatchSlots[static_cast<size_t>(side * 3 + position)].fileName.empty();
        }
    }
    LoadHUDScene(runFrame);
    SetupAsyncIOForCurrentMatch();
    ZOutputFunc("Resetting default character order for both players.\n");
    mRoundStartPlayerOrder = {{0, 1, 2, 3, 4, 5}};
    // Each place starts with its own fighter slot. The round-start order is reset with it, so no
    // order from the last match carries over.
    mFight.mPlayerOrder = {{0, 1, 2, 3, 4, 5}};
    // A new fight's input displays start empty.
    for (TrainingModeHelper& helper : mTrainingModeHelpers) {
        helper.ClearInputs();
    }
    LoadCharacterDefinitions();
    LoadResidentArtForAllSprites();

    // Needs mTeamSizes, which LoadCharacterDefinitions has just filled.
    const MatchRules rules = DecideMatchRules(mTeamSizes, hasPartner);
    mDownsFight = rules.downs;
    for (int slot = 0; slot < kNumSlots; ++slot) {
        SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        if (data == nullptr) {
            continue;
        }
        // The ratio operations come from the hitspark definition; without it the characters keep
        // their slots as loaded.
        if (mHitsparkSpriteData != nullptr) {
            data->ApplyRatioSlotOps(mHitsparkSpriteData->GetSlotOpsForRatio(
                rules.ratios[static_cast<size_t>(slot / 3)]));
        }
    }
    ZOutputFunc("Create palette textures and init players...\n");
    for (int slot = 0; slot < kNumSlots; ++slot) {
        SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        if (data == nullptr) {
            continue;
        }
        const MatchSlot& match = mMatchSlots[static_cast<size_t>(slot)];
        // Chosen colours count from 1 and palettes from 0, so colour 3 is palette 2. Colour 0, the
        // value of an unset choice, also gives palette 0.
        data->setPaletteNumber(std::max(match.colour - 1, 0));
        data->SetAssistTransition(match.assist, match.assistValue);
        LoadHUDArtForSlot(slot);
    }
    // Runs after the loop because every slot's palette number must be set first.
    CreatePaletteTextures();
    CheckMatchLoadAchievements();

    RoundsInput rounds;
    rounds.fightType = mFightType;
    rounds.tournamentMode = mTournamentMode;
    rounds.teamSizes = mTeamSizes;
    rounds.numRoundsSetting = mNumRoundsSetting;
    rounds.numRoundsTeamsSetting = mNumRoundsTeamsSetting;
    // With no special match the count is -1, which DecideRoundsToWin takes as no override.
    rounds.specialRounds =
        mSpecialMatchConditions != nullptr ? mSpecialMatchConditions->mNumRounds : -1;
    mRoundsToWin = DecideRoundsToWin(rounds);

    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    mFight.mForcedRoundResult = 0;
    mKeptMatchOutcome = 0;
    mKeptOutcomeSet = false;
    mFight.mRoundsWon = {{0, 0}};
    mFight.mRoundNumber = 0;
    // Both sides start out perfect.
    mFight.mPerfect = {{true, true}};
    // The match winner survives into this match while flag 0 is set; flag 0 itself is left as it
    // is.
    if (!mFight.mMatchWinnerFlags[0]) {
        mFight.mMatchWinner = {{false, false}};
    }
    mFight.mMatchWinnerFlags[1] = false;
    mFight.mVictorySparkEvent = 0;
    // This table entry is changed for each match: 130 when the fight is downs or one round wins
    // it, 85 when more rounds are needed.
    MATCH_STATE_LENGTHS[3] = mDownsFight || mRoundsToWin <= 1 ? 130 : 85;

    mZSpriteList.clear();
    mWorlds.LoadWorld(false);
    // The draw list is made only when there is a renderer; the rest of the loading goes on without
    // one.
    if (Renderer::Get() != nullptr) {
        ZOutputFunc("Initializing render list...\n");
        mSpriteRenderList =
            std::make_unique<TiledSpriteRenderList_struct>(kRenderListSprites, nullptr);
        ZOutputFunc("Finished initializing render list!\n");
    }
    RestartPlayers();
    // The training display starts each match from nothing shown.
    mTrainingOverlays.mCurrAttackData = AttackDataSides();
    mTrainingOverlays.mOldAttackData = AttackDataSides();
    mNextSuperFlashIndex = 0;
    mComputer.LoadComputerOpponent();
    SetSceneState(SCENE_FIGHT, false);
    // The two branches keep the random seeds from being captured twice: an online or sync-test
    // fight leaves them to its session, any other captures them here.
    if (IsOnlineFight() || ShellRollbackHooks::Get().GGPOSyncTest()) {
        // The session seeds the fight and takes the replay's seeds itself.
        ShellRollbackHooks::Get().PrepareGGPOMatch();
    } else {
        mReplays.CaptureInputRecordingRandomSeeds();
    }
    // Comes last because it sets the life of fighters that RestartPlayers has started; a restart
    // after it could give that life back.
    MarkSidesThatMayNotFight();
}

// Loads the HUD scene at most once while sceneLoaded stays set, so a following match keeps the
// scene that is up.
void Scene::LoadHUDScene(bool runFrame) {
    if (mHud.sceneLoaded) {
        return;
    }
    static const std::string kHUDScene("InGame.gbs");
    mUI.SetNextScene(kHUDScene, "HUD");
    // Set before the outcome is known, so a scene missing from the data is reported once and not
    // tried again for each match.
    mHud.sceneLoaded = true;
    // Loaded now, so the HUD is up for the fight's first frame.
    mUI.Update(nullptr, runFrame);
    if (mUI.GetActiveScene(kHUDScene) == nullptr) {
        ZOutputFunc("Scene::LoadHUDScene: %s is not in the data; the fight has no HUD scene\n",
                    kHUDScene.c_str());
    }
}

// A side fielding a character hidden from the select screen (unless the computer plays it), or
// online a hidden character or one character twice, loses at once: its characters start with no
// life. The computer plays side 2 of a story or arcade fight when it is on, and both sides of a
// trial.
void Scene::MarkSidesThatMayNotFight() {
    for (int side = 0; side < 2; ++side) {
        const bool computerPlays =
            mFightType == FIGHT_TYPE_TRIALS ||
            ((mFightType == FIGHT_TYPE_STORY || mFightType == FIGHT_TYPE_ARCADE) && mUsingAI &&
             side == 1);
        // One offending character marks the whole side, and all three of its positions are then
        // dealt with below.
        bool marked = false;
        for (int position = 0; position < 3; ++position) {
            const MatchSlot& slot = mMatchSlots[static_cast<size_t>(side * 3 + position)];
            if (slot.fileName.empty()) {
                continue;
            }
            bool twice = false;
            // Looking only at earlier positions is enough to find a pair: with A, B, A the match
            // shows at position 2.
            for (int other = 0; other < position; ++other) {
                twice = twice || mMatchSlots[static_cast<size_t>(side * 3 + other)].fileName ==
                                     slot.fileName;
            }
            // The computer's exemption counts only in the first half; online, a hidden character
            // marks the side whoever plays it.
            marked = marked || (slot.hidden && !computerPlays) ||
                     (IsOnlineFight() && (slot.hidden || twice));
        }
        if (!marked) {
            continue;
        }
        for (int position = 0; position < 3; ++position) {
            const int slot = side * 3 + position;
            // A position may have no fighter or no definition, so each is checked on its own.
            if (ZSprite* s = GetCharacter(slot)) {
                s->SetSlot(kLifebar, 0.0f);
            }
            if (SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get()) {
                data->mSlots.SetCurrentValueOf(kLifebar, 1.0f);
            }
        }
    }
}

// Turns the select screen's records into the match slots that LoadMatchFromSlots reads. Online or
// spectating, the opponent's colours are adjusted first, in the records themselves, so the copying
// loop below picks up the result.
void Scene::TakeMatchSlotsFromCharSelect() {
    if (IsOnlineFight() || IsOnlineSpectating()) {
        const int opponent = mNetworkManager.mConnection.iAmPlayer2 ? 0 : 1;
        for (int position = 0; position < 3; ++position) {
            CharSelect::InfoStruct* theirs = mCharSelect.GetInfo(opponent, position);
            if (theirs->mCharacterFile == nullptr ||
                !mCharSelect.IsValidCharacterIndex(theirs->mCharacterIndex)) {
                continue;
            }
            // The permitted count must be at least 1, since it is the upper bound of the clamp and
            // the divisor below.
            const int permitted = mCharSelect.GetNumPermittedColorChoices(theirs->mCharacterIndex);
            theirs->mColor = std::clamp(theirs->mColor, 1, permitted);
            for (int local = 0; local < 3; ++local) {
                const CharSelect::InfoStruct* mine = mCharSelect.GetInfo(1 - opponent, local);
                if (mine->mCharacterFile != nullptr &&
                    mine->mCharacterIndex == theirs->mCharacterIndex &&
                    mine->mColor == theirs->mColor) {
                    // On a clash the opponent's colour moves and ours stays. The step wraps within
                    // 1 to permitted: with 10 permitted, 3 becomes 4 and 10 becomes 1.
                    theirs->mColor = theirs->mColor % permitted + 1;
                }
            }
        }
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // Slots map to side and position by threes: slot 4 is side 1, position 1.
        const CharSelect::InfoStruct* record = mCharSelect.GetInfo(slot / 3, slot % 3);
        const std::vector<uint16_t>* frames =
            mCharSelect.GetAssistFramesUsedFor(slot / 3, slot % 3);
        MatchSlot& match = mMatchSlots[static_cast<size_t>(slot)];
        // Clears the last match's choice first. A position with no character keeps an empty file
        // name, which the loading steps take as an empty slot.
        match = MatchSlot();
        if (record->mCharacterFile == nullptr) {
            continue;
        }
        match.fileName = record->mCharacterFile->mFilePath;
        match.characterName = record->mCharacterFile->mListName;
        match.takesPart = true;
        match.colour = record->mColor;
        match.voiceSet = GetDesiredVoiceSetFor(*record);
        match.assist = record->mAssistIndex;
        match.assistValue = record->mAssistValue;
        // MarkSidesThatMayNotFight reads this flag to decide whether the side may play.
        match.hidden = !record->mCharacterFile->mShown;
        if (frames != nullptr) {
            match.assistFrames = *frames;
        }
    }
}

// The slot's HUD portrait (colours, lines, shade), super-flash card and knock-out card, named
// after the character in lower case. A character without them keeps what the slot showed.
void Scene::LoadHUDArtForSlot(int slot) {
    // The art is named after the list name, not the file. A list name of "Abc" gives
    // character_abc_colors.pcx for the portrait and super_abc01.dds for the card.
    const std::string name =
        StringUtil::ToLower(mMatchSlots[static_cast<size_t>(slot)].characterName);
    if (name.empty()) {
        return;
    }
    const std::string portrait = "temp/palettized_hud_art/character_" + name;
    std::array<TiledSprite, 3>& trio = mHUDPortraitSprites[static_cast<size_t>(slot)];
    CreateHUDPortraitTexture(trio[0], (portrait + "_colors.pcx").c_str());
    CreateHUDPortraitTexture(trio[1], (portrait + "_lines.pcx").c_str());
    CreateHUDPortraitTexture(trio[2], (portrait + "_shade.pcx").c_str());
    CreateSuperflashCardTexture(mDrawing.mSuperflashCardSprites[static_cast<size_t>(slot)],
                                ("temp/true_color_hud/super_" + name + "01.dds").c_str());
    CreateSuperflashCardTexture(mDrawing.mDeathCardSprites[static_cast<size_t>(slot)],
                                ("temp/true_color_hud/dead_" + name + ".dds").c_str());
}

// The slots must be taken first, because the loading reads nothing but mMatchSlots for the teams.
void Scene::LoadingFight_Update(bool runFrame) {
    TakeMatchSlotsFromCharSelect();
    LoadMatchFromSlots(runFrame);
}
