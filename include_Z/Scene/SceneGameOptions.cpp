#include "include_Z/Scene/SceneGameOptions.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameOptionTargets.h"
#include "system/LogManager.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

// A volume option (0-100, 100 when absent) as a factor.
float Volume(const OptionsContainer& options, const char* key) {
    int32_t value = 100;
    options.GetOptionInt(key, &value);
    return static_cast<float>(value) / 100.0f;
}

void ApplyTimeLimit(const OptionsContainer& options, const char* key, int32_t* limit) {
    std::string text;
    if (!options.GetOptionString(key, &text)) {
        return;
    }
    if (text == "99") {
        *limit = 99;
    } else if (text == "30") {
        *limit = 30;
    } else if (text == "60") {
        *limit = 60;
    } else if (text == "Infinity") {
        *limit = -1;
    }
}

void ApplyRounds(const OptionsContainer& options, const char* key, int32_t* winsNeeded) {
    int32_t rounds = 0;
    if (options.GetOptionInt(key, &rounds)) {
        *winsNeeded = rounds / 2 + 1;
    }
}

}  // namespace

bool SceneGameOptions::RestoreDefaultOptions() {
    mScene->mGameOptions.SetOptionInt("OPT_INT_MUSIC", 100);
    mScene->mGameOptions.SetOptionInt("OPT_INT_EFFECTS", 100);
    mScene->mGameOptions.SetOptionInt("OPT_INT_VOICE", 100);
    mScene->mGameOptions.SetOptionInt("OPT_INT_VOICECHAT", 100);
    mScene->mGameOptions.SetOptionString("OPT_STR_UI_SAFE_ZONE", "Full");
    mScene->mGameOptions.SetOptionInt("OPT_INT_SCREEN_SIZE", 100);
    mScene->mGameOptions.SetOptionInt("OPT_INT_OFFLINE_FRAME_DELAY", 0);
    if (mScene->mPaused) {
        return false;
    }
    mScene->mGameOptions.SetOptionString("OPT_STR_TIME_LIMIT", "99");
    mScene->mGameOptions.SetOptionString("OPT_STR_TIME_LIMIT_TEAMS", "99");
    mScene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 3);
    mScene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", 1);
    mScene->mGameOptions.SetOptionInt("OPT_INT_GGPO_DELAY", 2);
    std::string language;
    const bool languageChanged =
        mScene->mGameOptions.GetOptionString("OPT_STR_GAME_LANGUAGE", &language) &&
        language != "Default";
    mScene->mGameOptions.SetOptionString("OPT_STR_GAME_LANGUAGE", "Default");
    mScene->mGameOptions.SetOptionString("OPT_STR_STORY_AUTOPLAY", "On");
    mScene->mGameOptions.SetOptionString("OPT_STR_ONLINE_OPPONENT_VOICE_CHOICE", "Yes");
    mScene->mGameOptions.SetOptionString("OPT_STR_STORY_LANGUAGE_NONJP", "English");
    mScene->mGameOptions.SetOptionString("OPT_STR_ANNOUNCER_VOICE", "AnnouncerMale");
    for (int i = 0; i < mScene->mCharSelect.GetNumCharacters(); ++i) {
        std::string key = "OPT_STR_CHARVOICE_" +
                          mScene->mCharSelect.GetCharacterFileFromCharacterIndex(i)->mListName +
                          "_NONJP";
        for (char& c : key) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        mScene->mGameOptions.SetOptionString(key, "English");
    }
    return languageChanged;
}

void SceneGameOptions::ApplyMusicVolumeSetting() {
    OptionsSetMusicVolume(Volume(mScene->mGameOptions, "OPT_INT_MUSIC"));
}

void SceneGameOptions::ApplySFXVolumeSetting() {
    const float volume = Volume(mScene->mGameOptions, "OPT_INT_EFFECTS");
    OptionsSetSFXVolume(volume);
    mScene->mUI.SetDodovVolume(volume);
}

void SceneGameOptions::ApplySFXVolumeSettingPercentageToDodovSounds(float factor) {
    mScene->mUI.SetDodovVolume(Volume(mScene->mGameOptions, "OPT_INT_EFFECTS") * factor);
}

void SceneGameOptions::ApplyVOVolumeSetting() {
    OptionsSetVOVolume(Volume(mScene->mGameOptions, "OPT_INT_VOICE"));
}

void SceneGameOptions::ApplyChatVolumeSetting() {
    // Read for its side of the contract; voice chat has no volume to set.
    int32_t unused = 100;
    mScene->mGameOptions.GetOptionInt("OPT_INT_VOICECHAT", &unused);
}

void SceneGameOptions::ApplyUISizeSetting() {
    // The safe-zone value is not consulted: the HUD always draws at full size.
    mScene->mUI.SetHUDScale(1.0f);
}

void SceneGameOptions::ApplyScreenSizeSetting() {
    GameOptionTargets& targets = GameOptionTargets::Get();
    VideoModeInfo desired = targets.DesiredVideoMode();
    int32_t size = 0;
    if (mScene->mGameOptions.GetOptionInt("OPT_INT_SCREEN_SIZE", &size)) {
        gLogManager.Log("Setting screen size to %f\n", static_cast<double>(size) / 100.0);
        desired.SetScaleAmount(static_cast<float>(size) / 100.0f);
    } else {
        gLogManager.Log("Nothing found, set to 1.0f scale...\n");
        desired.SetScaleAmount(1.0f);
    }
    targets.SetDesiredVideoMode(desired);
}

void SceneGameOptions::ApplyGameLanguageSetting() {
    std::string language;
    if (!mScene->mGameOptions.GetOptionString("OPT_STR_GAME_LANGUAGE", &language)) {
        return;
    }
    static const std::pair<const char*, const char*> kLocales[] = {
        {"Default", ""},  {"English", "en"}, {"Spanish", "es"},  {"German", "de"},
        {"French", "fr"}, {"Italian", "it"}, {"Japanese", "jp"}, {"Portuguese", "pt"},
    };
    for (const auto& [name, code] : kLocales) {
        if (language == name) {
            Localizer::SetOverrideLocaleOption(code);
        }
    }
    if (Localizer* table = Localizer::Instance()) {
        table->LoadLocalization();
    }
    mScene->mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_LANGUAGE_CHANGED>(), true);
}

void SceneGameOptions::SetVideoMode(int modeIndex, int windowedWidth, int windowedHeight) {
    GameOptionTargets& targets = GameOptionTargets::Get();
    targets.SetAllowMinimize(true);
    VideoModeInfo desired = targets.CurrentVideoMode();
    int32_t screenMode = 0;
    if (mScene->mVideoSettings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &screenMode)) {
        gLogManager.Log("Setting screen mode to %d\n", screenMode);
        desired.screenMode = screenMode;
    }
    if (desired.screenMode != 0) {
        const std::vector<GameOptionTargets::DisplayMode> modes = targets.DisplayModes();
        if (modeIndex >= 0 && static_cast<size_t>(modeIndex) < modes.size()) {
            const GameOptionTargets::DisplayMode& mode = modes[static_cast<size_t>(modeIndex)];
            desired.modeIndex = modeIndex;
            desired.refreshRate = mode.refresh;
            desired.width = static_cast<float>(mode.width);
            desired.height = static_cast<float>(mode.height);
            desired.InitializeViewport();
            gLogManager.Log("Applying full screen mode %fx%f %dHz\n",
                            static_cast<double>(desired.width), static_cast<double>(desired.height),
                            desired.refreshRate);
        }
    } else if (windowedWidth > 0 && windowedHeight > 0) {
        desired.width = static_cast<float>(windowedWidth);
        desired.height = static_cast<float>(windowedHeight);
        desired.InitializeViewport();
        gLogManager.Log("Applying windowed mode %dx%d\n", windowedWidth, windowedHeight);
    }
    desired.vsync = targets.ShouldVSync();
    targets.SetDesiredVideoMode(desired);
}

void SceneGameOptions::ApplyVideoSettings() {
    auto read = [&](const char* key) {
        int32_t value = -1;
        mScene->mVideoSettings.GetOptionInt(key, &value);
        return value;
    };
    const int32_t height = read("OPT_INT_VIDEO_FULLSCREEN_HEIGHT");
    const int32_t width = read("OPT_INT_VIDEO_FULLSCREEN_WIDTH");
    const int32_t refresh = read("OPT_INT_VIDEO_FULLSCREEN_REFRESH");
    const int32_t windowedHeight = read("OPT_INT_VIDEO_WINDOWED_HEIGHT");
    const int32_t windowedWidth = read("OPT_INT_VIDEO_WINDOWED_WIDTH");
    const std::vector<GameOptionTargets::DisplayMode> modes =
        GameOptionTargets::Get().DisplayModes();
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].refresh == refresh && modes[i].height == height && modes[i].width == width) {
            if (windowedWidth >= 0 && windowedHeight >= 0) {
                SetVideoMode(static_cast<int>(i), windowedWidth, windowedHeight);
            }
            return;
        }
    }
}

void SceneGameOptions::ApplyTimeLimitSetting() {
    ApplyTimeLimit(mScene->mGameOptions, "OPT_STR_TIME_LIMIT", &mScene->mTimeLimitSolo);
}

void SceneGameOptions::ApplyTimeLimitTeamsSetting() {
    ApplyTimeLimit(mScene->mGameOptions, "OPT_STR_TIME_LIMIT_TEAMS", &mScene->mTimeLimitTeam);
}

void SceneGameOptions::ApplyNumRoundsSetting() {
    ApplyRounds(mScene->mGameOptions, "OPT_INT_NUM_ROUNDS", &mScene->mNumRoundsSetting);
}

void SceneGameOptions::ApplyNumRoundsTeamsSetting() {
    ApplyRounds(mScene->mGameOptions, "OPT_INT_NUM_ROUNDS_TEAMS", &mScene->mNumRoundsTeamsSetting);
}

void SceneGameOptions::ApplyGGPOSetting() {
    int32_t delay = 0;
    if (mScene->mGameOptions.GetOptionInt("OPT_INT_GGPO_DELAY", &delay)) {
        GameOptionTargets::Get().SetGGPODelay(delay);
    }
}

void SceneGameOptions::ApplyNonInteractiveGameOptions() {
    ApplyVOVolumeSetting();
    ApplyChatVolumeSetting();
    ApplyTimeLimitSetting();
    ApplyTimeLimitTeamsSetting();
    ApplyNumRoundsSetting();
    ApplyNumRoundsTeamsSetting();
    ApplyGGPOSetting();
}

void SceneGameOptions::ApplyAllGameOptions() {
    ApplyMusicVolumeSetting();
    ApplySFXVolumeSetting();
    ApplyUISizeSetting();
    ApplyScreenSizeSetting();
    ApplyNonInteractiveGameOptions();
    mScene->mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
}

void SceneGameOptions::LoadGameOptions() {
    RestoreDefaultOptions();
    theSaveData.LoadOptionsContainer(&mScene->mGameOptions);
    theVideoSettingsSaveData.LoadOptionsContainer(&mScene->mVideoSettings);
    if (!GameOptionTargets::Get().ResolutionFromCommandLine()) {
        ApplyVideoSettings();
    }
    theButtonConfigSaveData.LoadOptionsContainer(&mScene->mButtonConfig);
    ApplyAllGameOptions();
    // The practice options live among the game options: the training record reads them now.
    mScene->ApplyTrainingModeOptions(false);
    ApplyGameLanguageSetting();
    int32_t lobbyName = 0;
    if (!mScene->mGameOptions.GetOptionInt("OPT_INT_LOBBY_OPTION_NAME", &lobbyName) ||
        lobbyName < 1 || lobbyName > 42) {
        lobbyName = 1;
    }
    mScene->mGameOptions.SetOptionInt("OPT_INT_LOBBY_OPTION_NAME", lobbyName);
}

OptionsContainer* SceneGameOptions::GameOptions() {
    return &mScene->mGameOptions;
}

OptionsContainer* SceneGameOptions::ButtonConfig() {
    return &mScene->mButtonConfig;
}

OptionsContainer* SceneGameOptions::VideoSettings() {
    return &mScene->mVideoSettings;
}

void SceneGameOptions::ApplyGameOptionNow(const std::string& key) {
    if (key == "OPT_INT_MUSIC") {
        ApplyMusicVolumeSetting();
    } else if (key == "OPT_INT_EFFECTS") {
        ApplySFXVolumeSetting();
    } else if (key == "OPT_STR_UI_SAFE_ZONE") {
        ApplyUISizeSetting();
    } else if (key == "OPT_INT_SCREEN_SIZE") {
        ApplyScreenSizeSetting();
    }
}

bool SceneGameOptions::ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) {
    const std::vector<GameOptionTargets::DisplayMode> modes =
        GameOptionTargets::Get().DisplayModes();
    int32_t screenMode = GameOptionTargets::Get().CurrentVideoMode().screenMode;
    mScene->mVideoSettings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &screenMode);
    if (screenMode != 0) {
        if (modeIndex < 0 || static_cast<size_t>(modeIndex) >= modes.size()) {
            gLogManager.Log("ApplyVideoSettings: no display mode %d\n", modeIndex);
            return false;
        }
    } else {
        int32_t widest = 0;
        int32_t tallest = 0;
        for (const GameOptionTargets::DisplayMode& mode : modes) {
            widest = std::max(widest, mode.width);
            tallest = std::max(tallest, mode.height);
        }
        if (windowedWidth <= 0 || windowedHeight <= 0 ||
            (!modes.empty() && (windowedWidth > widest || windowedHeight > tallest))) {
            gLogManager.Log("ApplyVideoSettings: a %dx%d window does not fit the display\n",
                            windowedWidth, windowedHeight);
            return false;
        }
    }
    SetVideoMode(modeIndex, windowedWidth, windowedHeight);
    return true;
}

void SceneGameOptions::UnlockPaletteCode() {
    mScene->UnlockGameContent(3);
    if (!theSaveData.GetSaveDirPath().empty() && !theSaveData.Save()) {
        gLogManager.Log("UnlockPaletteCode: saving the unlocked palettes failed");
    }
}

void SceneGameOptions::BeginPracticeTraining() {
    TrainingModeOptions& training = mScene->mTrainingModeOptions;
    training.sparringMode = false;
    training.trainingActive = true;
    mScene->ApplyTrainingModeOptions(false);
}

bool SceneGameOptions::ApplyTrainingModeOptions() {
    mScene->ApplyTrainingModeOptions(false);
    // The training display the apply has just set.
    return mScene->mTrainingOverlays.mTrainingOverlayOptions.active;
}

bool SceneGameOptions::PracticeTrainingRuns() const {
    const TrainingModeOptions& training = mScene->mTrainingModeOptions;
    return training.trainingActive && !training.sparringMode &&
           mScene->mFightType != Scene::FIGHT_TYPE_TRIALS;
}

void SceneGameOptions::KeepPauseMenuStack(const SavedMenuStack& stack) {
    mPauseMenuStack = stack;
}

SceneGameOptions::SavedMenuStack SceneGameOptions::TakePauseMenuStack() {
    SavedMenuStack taken;
    taken.swap(mPauseMenuStack);
    return taken;
}
