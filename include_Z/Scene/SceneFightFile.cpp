// The scene's side of fight description files: the reader's questions answered from the
// character-select data, the stage list and the offline generator, and its result applied.
#include <strings.h>
#include <algorithm>

#include "include_Z/Fighter/AIController.h"
#include "include_Z/Modes/TrainingModeOptions.h"
#include "include_Z/Scene/AnnouncerSounds.h"
#include "include_Z/Scene/FightDescriptionFile.h"
#include "include_Z/Scene/Scene.h"
#include "system/ShellSceneHooks.h"
#include "system/ZRNG.h"

#include "morvane/poison_clock.h"

namespace {

// Lets a fight description reader ask the running scene its questions, then applies the answers it
// settled on. LoadFightInfoFromFile builds this host for a single read; the lookups go to the
// character select, the world list and the offline random generator through the scene pointer,
// which must outlive the host. The reader returns a result record, and the scene then takes over
// world, computer opponent, scripts, practice mode, HUD type, seeds and slots from it. The world
// pick is the exception, since it already moves the scene's world index while the file is being
// read.
class SceneFightFileHost final : public FightDescriptionFile::Host {
public:
    explicit SceneFightFileHost(Scene* scene) : mScene(scene) {}

    int FindCharacter(const std::string& name,
                      const CharSelect::SelectData** record) const override {
        int index = -1;
        *record = mScene->mCharSelect.GetCharacterFileFromDisplayName(name.c_str(), index);
        // The record pointer decides success; the index is passed on only with a record, and -1
        // stands for an unknown name.
        return *record != nullptr ? index : -1;
    }
    // Zero means no such character, so a caller can tell that apart from a known one, which
    // reports at least 1.
    int PaletteCount(int character) const override {
        const CharSelect::SelectData* c =
            mScene->mCharSelect.GetCharacterFileFromCharacterIndex(character);
        // Every character has its first colour, whatever its head says.
        return c != nullptr ? std::max(c->mPaletteCount, 1) : 0;
    }
    bool FindAssist(int character, const std::string& name, int* index, int* value) const override {
        // An invalid character leaves both outputs untouched; otherwise a negative index after the
        // lookup means the assist was not found.
        if (!mScene->mCharSelect.IsValidCharacterIndex(character)) {
            return false;
        }
        mScene->mCharSelect.GetAssistFromDisplayName(character, name.c_str(), *index, *value);
        return *index >= 0;
    }
    bool SetupAssistByTransition(CharSelect::InfoStruct* slot, int assist) const override {
        return mScene->mCharSelect.SetupAssistByTransition(slot, assist);
    }
    void MakeRandomCharacter(FightDescriptionFile::Slots* slots, int side, int fighter) override {
        int characterIndex = -1;
        mScene->mRandomChoice.MakeRandomCharacter(slots->data(), side, fighter, characterIndex);
    }
    void PickRandomCharacterColor(FightDescriptionFile::Slots* slots, int side,
                                  int fighter) override {
        mScene->mRandomChoice.PickRandomCharacterColor(slots->data(), side, fighter);
    }
    int FindWorld(const std::string& name) const override {
        // Names match without regard to case, and the first match in list order wins.
        for (int i = 0; i < mScene->mWorlds.GetWorldListSize(); ++i) {
            if (strcasecmp(mScene->mWorlds.GetWorldName(i).c_str(), name.c_str()) == 0) {
                return i;
            }
        }
        return -1;
    }
    int PickRandomWorld() override {
        // This changes the scene's world index at once, before the read has finished.
        mScene->mWorlds.SetWorldIndex(0);
        mScene->mWorlds.PickRandomWorld(&SceneRandomPicks::GetGlobalRNGForOfflineThings(), true);
        return mScene->mWorlds.GetWorldIndex();
    }
    int RandomRange(int a, int b) override {
        return SceneRandomPicks::GetGlobalRNGForOfflineThings().IRange(a, b);
    }
    CharSelect::InfoStruct CurrentSlot(int side, int fighter) const override {
        const CharSelect::InfoStruct* slot = mScene->mCharSelect.GetInfo(side, fighter);
        // An empty slot comes back as a default record, so the reader needs no null check.
        return slot != nullptr ? *slot : CharSelect::InfoStruct();
    }
    const OptionsContainer* GameOptions() const override { return &mScene->mGameOptions; }

private:
    Scene* mScene;
};

// The practice options as a fresh practice starts them; whether practice features are on stays.
void RestoreTrainingOptionDefaults(TrainingModeOptions* options) {
    // The whole record is replaced below, so the two kept flags must be read first.
    const bool active = options->trainingActive;
    const bool sparring = options->sparringMode;
    *options = TrainingModeOptions();
    options->trainingActive = active;
    options->sparringMode = sparring;
    // The slow motion state is a static member, which assigning a fresh record does not reset.
    TrainingModeOptions::TrainingModeSlowMotionState = 0;
}

}  // namespace

// An unknown character gives an empty name, and the empty name then skips the question about its
// Japanese voice.
int Scene::GetDesiredVoiceSetFor(const CharSelect::InfoStruct& slot) const {
    const CharSelect::SelectData* character =
        mCharSelect.GetCharacterFileFromCharacterIndex(slot.mCharacterIndex);
    const std::string name = character != nullptr ? character->mDisplayName : std::string();
    return AnnouncerSounds::DesiredVoiceSet(
        slot.mVoiceChoice, name, &mGameOptions,
        !name.empty() && ShellSceneHooks::Get().JPVoiceExistsForCharacter(name));
}

void Scene::LoadFightInfoFromFile(const std::string& path, FightDescriptionFile::Source source) {
    // Reset before reading, so a file that is not found leaves neither practice mode nor a hidden
    // HUD behind from an earlier fight.
    mFightFileTrainingMode = false;
    mFightFileDisplayType = 0;
    UpdateHUDDisplayType(0);
    SceneFightFileHost host(this);
    const FightDescriptionFile::Result result =
        FightDescriptionFile::Read(path, source, &host, &mSpecialMatchConditions);
    if (!result.found) {
        return;
    }
    if (result.worldChosen) {
        mWorlds.SetWorldIndex(result.worldIndex);
        if (result.worldFromFile) {
            mWorlds.SetWorldFromFileFlag(true);
        }
        mWorldChosenByFightFile = true;
    }
    // A negative value means the file did not say, and the current setting stays; 1 turns the
    // computer opponent on and 0 turns it off.
    if (result.useAI >= 0) {
        mUsingAI = result.useAI == 1;
    }
    // Scripts are parsed in the order the result lists them; without a controller the loop ends at
    // once.
    for (const FightDescriptionFile::ScriptRequest& script : result.scripts) {
        if (mComputer.mController == nullptr) {
            break;
        }
        if (script.lua) {
            mComputer.mController->ParseLuaFile(script.path);
        } else {
            mComputer.mController->ParseScriptFile(script.path);
        }
    }
    mFightFileTrainingMode = result.trainingMode;
    if (result.trainingMode) {
        RestoreTrainingOptionDefaults(&mTrainingModeOptions);
    }
    // "NoHUD" hides the HUD (2) or all of it but the overlay (3) for this fight.
    mFightFileDisplayType = result.displayType;
    UpdateHUDDisplayType(result.displayType);
    for (size_t i = 0; i < result.seeds.size(); ++i) {
        // Seeds the file left out keep their present value: with only the second one given, entry
        // 0 stays and entry 1 is replaced.
        if (result.seedGiven[i]) {
            mRoundStartRandomSeeds[i] = result.seeds[i];
        }
    }
    // The slots reach the character select in one step at the end, so the early return above
    // leaves the present selection alone.
    mCharSelect.SetInfo(result.slots.data());
}
