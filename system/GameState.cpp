/*
 * Brings the game's services up in Init, takes them down in DeInit, and offers small queries and
 * actions on the running game. Each service is owned by gOwned and published through a raw pointer
 * once created. DeInit clears that pointer before destroying the object, so code that tests for
 * null stops using it in time. Several functions here, such as ResetKeys and PlayMenuErrorSFX, do
 * their work only while pScene is set.
 */
#include "system/GameState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <unistd.h>

#include <SDL.h>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Modes/TrophySystem_STEAM.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "platform/PlatformDirs.h"
#include "platform/steam_api.h"
#include "render/DebugDraw.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "system/ButtonConfigSaveData.h"
#include "system/DJB2Hash.h"
#include "system/DirHelper.h"
#include "system/Directory.h"
#include "system/Error.h"
#include "system/File/FileIO.h"
#include "system/FrameSyncTimer.h"
#include "system/GamePaths.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateControllerQueries.h"
#include "system/GameStateEngineHost.h"
#include "system/GameStateFiles.h"
#include "system/GameStateGGPO.h"
#include "system/GameStateOnlineHooks.h"
#include "system/GameStateOptionTargets.h"
#include "system/GameStateScreenShell.h"
#include "system/GameStateShellHooks.h"
#include "system/GameStateTypingQueries.h"
#include "system/GameStateVideo.h"
#include "system/InputManager.h"
#include "system/LogManager.h"
#include "system/ProcessUtil.h"
#include "system/Profiler.h"
#include "system/RemoteStorageFile.h"
#include "system/SaveData.h"
#include "system/SystemHelper.h"
#include "system/ThreadPool.h"
#include "system/VFS.h"
#include "system/VideoSettingsSaveData.h"
#include "system/ZOutput.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "web/HttpManager.h"
#include "web/MetricsManager.h"
#include "web/NewsManager.h"

namespace GameState {

Scene* pScene = nullptr;
Renderer* pRenderer = nullptr;
InputManager* pInput = nullptr;
AIController* pAI = nullptr;
Localizer* pLocalizer = nullptr;
HttpManager* pHttpManager = nullptr;
NewsManager* pNewsManager = nullptr;
FrameSyncTimer* _pFrameSyncTimer = nullptr;
const char* pDataPath = nullptr;

bool ShutdownRequest = false;
bool bWindowHasFocus = true;
bool bWindowIsMinimized = false;

bool bShuttingDown = false;
bool bHaveJPCharacterVoices = false;
bool bHaveJPStoryVoices = false;
bool bAllowMinimize = false;
// Empty until CreateReplaySaveFolder succeeds, which AreReplaysEnabled relies on.
std::string gReplaySaveFolder;

namespace {

// The owners behind the p-pointers above; the pointers are the non-owning views the rest of
// the game uses.
struct Owned {
    std::unique_ptr<Profiler> profiler;
    std::unique_ptr<Localizer> localizer;
    std::unique_ptr<HttpManager> httpManager;
    std::unique_ptr<NewsManager> newsManager;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<InputManager> input;
    std::unique_ptr<FrameSyncTimer> frameSyncTimer;
    std::unique_ptr<Scene> scene;
    // Constructed with the scene's pointer, so it must be destroyed before the scene.
    std::unique_ptr<GameStateOnlineHooks> onlineHooks;
    std::unique_ptr<AIController> ai;
};
// Never destroyed by exit(): a fatal error (or Xlib's handler for a lost display) calls exit, and
// tearing the renderer down then would talk to a window system that may be gone. Only DeInit
// destroys these objects, as the regular end with _Exit skips static destructors anyway.
alignas(Owned) unsigned char gOwnedStorage[sizeof(Owned)];
// Placement new builds the object in raw storage, so no destructor is registered for exit.
Owned& gOwned = *new (gOwnedStorage) Owned;

// Only the file's existence counts; its content is not read.
bool FoundMarkerFile(const char* name) {
    FILE* file = fs_open(name, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// Stops at the first path that binds with a non-zero size; an empty file counts as missing.
bool AnyFileBound(const char* const* paths, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bind_physical_file(paths[i]).size != 0) {
            return true;
        }
    }
    return false;
}

// One sample file stands for a whole voice pack, and any one of the listed formats is enough.
void ProbeJapaneseVoices() {
    static const char* const kCharacterVoices[] = {
        "temp/quellasin.snd-wav_jpvoice", "temp/quellasin.snd-mp3_jpvoice",
        "temp/quellasin.snd-vita_jpvoice", "temp/quellasin.snd-vag_jpvoice",
        "temp/quellasin.snd-xma2_jpvoice"};
    static const char* const kStoryVoices[] = {"temp/story_VO/lang_jp/DuzovuvEnd100_JP.wav",
                                               "temp/story_VO/lang_jp/DuzovuvEnd100_JP.vag"};
    // The counts must match the array lengths: too large a number reads past the end, too small a
    // one ignores formats.
    bHaveJPCharacterVoices = AnyFileBound(kCharacterVoices, 5);
    bHaveJPStoryVoices = AnyFileBound(kStoryVoices, 2);
    gLogManager.Log("\nJP Voice Packs Status: %s - %s",
                    bHaveJPCharacterVoices ? "JP Char Voices Present" : "JP Char Voices Missing",
                    bHaveJPStoryVoices ? "JP Story VO Present" : "JP STory VO Missing");
}

// Without a display SDL falls back to a driver that draws into memory; a player who did not ask
// for one (SDL_VIDEODRIVER) would get a game running where nobody can see it.
void EndIfNoDisplay() {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as not set, so the driver check below still applies.
    if ((requested != nullptr && *requested != '\0') || driver == nullptr) {
        return;
    }
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        ZExitFunc(1,
                  "No display: the game window cannot be shown, because DISPLAY and "
                  "WAYLAND_DISPLAY are not set or their display cannot be reached. To run the "
                  "game without a display, start it with bash scripts/run.sh from the source "
                  "folder, which gives it a virtual display (Xvfb); to run it unseen on purpose, "
                  "set SDL_VIDEODRIVER=offscreen.");
    }
}

void ProfilerTick() {
    if (Profiler::s_pProfiler != nullptr) {
        Profiler::s_pProfiler->Tick();
    }
}

void ProfilerUpdateStats() {
    if (Profiler::s_pProfiler != nullptr) {
        Profiler::s_pProfiler->UpdateStats();
    }
}

}  // namespace

// Runs as one fixed sequence: hooks and profiler, SDL and Steam, command line and packages, then
// the services, the renderer, sound and input, and finally the scene with its AI and network.
// Later steps use what earlier ones set up, so moving a step means checking what it reads.
bool Init(const std::string& commandLine) {
    gLogManager.Log("\nInitializing Game");
    LogManager::ReceiveRefusals();
    ShutdownRequest = false;
    // A game brought up again in the same process (tests) is no longer shutting down.
    bShuttingDown = false;
    GameStateEngineHost::Install();
    GameStateShellHooks::Install();
    GameStateControllerQueries::Install();
    GameStateTypingQueries::Install();
    GameStateScreenShell::Install();
    GameStateOptionTargets::Install();
    // Character definitions read their sound files through the sound layer.
    SoundTable::InstallReader();

    // Created early and destroyed late, so the profiler spans nearly the whole life of the other
    // services.
    gOwned.profiler = std::make_unique<Profiler>();
    Profiler::s_pProfiler = gOwned.profiler.get();
    ProfilerTick();

    pDataPath = "//data/";
    {
        DirHelper dataDir(pDataPath);
        dataDir.SetBaseDirFromFileName();
    }
    system_helper_hack_tick_sysutil();
    ThreadPool::Init(8);
    gLogManager.Log("Initialized Thread Pools");
    theSystemHelper.Init();
    system_helper_hack_tick_sysutil();

    // Paired with RestoreMappingHint after SDL_Init. The failure path between them needs no
    // restore because it ends the process.
    InputManager::HoldBackMappingHint();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                 SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        ZExitFunc(1, "Could not start SDL: %s", SDL_GetError());
    }
    InputManager::RestoreMappingHint();
    EndIfNoDisplay();

    PlatformSetUserDataDir(GamePaths::GetUserDirPath());
    // A failure here is not fatal; the game goes on with initSuccess false.
    if (SteamAPI_Init()) {
        TrophySystem_STEAM::initSuccess = true;
        if (ISteamClient* client = SteamClient()) {
            client->SetWarningMessageHook(&SteamAPIDebugTextHook);
        }
        gLogManager.Log("Initialized Steam Achievements");
    } else {
        TrophySystem_STEAM::initSuccess = false;
    }

    std::string configName;
    std::string scenarioName;
    // The two names are kept until the scene exists: configName goes to its Init and scenarioName
    // to SetScenarioName.
    ProcessCommandLineArgs(commandLine, configName, scenarioName);
    gLogManager.Log("Processed Command Line Arguements");
    ProcessUtil::mCurrentCommandLineArgs = commandLine;

    gLogManager.Log("\nMounting Game Data Packages");
    mount_all_packages();
    system_helper_hack_tick_sysutil();

    Localizer::SetDefaultLocale();
    gOwned.localizer = std::make_unique<Localizer>();
    pLocalizer = gOwned.localizer.get();
    pLocalizer->LoadLocalization();

    gOwned.httpManager = std::make_unique<HttpManager>(30);
    pHttpManager = gOwned.httpManager.get();
    pHttpManager->Init();
    gLogManager.Log("\nInitialized HttpManager");

    gOwned.newsManager = std::make_unique<NewsManager>();
    pNewsManager = gOwned.newsManager.get();
    gLogManager.Log("\nInitialized News Manager");

    ProbeJapaneseVoices();

    const char* tenfoot = std::getenv("SteamTenfoot");
    // Read after the command line, so either signal has the last word on screenMode before the
    // renderer starts. The environment value must be exactly "1"; "0" or an unset variable changes
    // nothing.
    if (FoundMarkerFile("fullscreen.txt") || (tenfoot != nullptr && std::string(tenfoot) == "1")) {
        desiredVideoModeInfo.screenMode = 1;
    }
    if (FoundMarkerFile("noMainMenu.txt")) {
        bNoMainMenu = true;
    }

    GetAllVideoDisplayModes();
    gOwned.renderer = std::make_unique<Renderer>();
    pRenderer = gOwned.renderer.get();
    // Takes the desired mode as it stands now, so every change to screenMode has to come before
    // this call.
    pRenderer->Init(desiredVideoModeInfo);

    bAllowMinimize = true;
    UpdateVideoModeInfo();
    // Needs to follow the renderer's start; DeInit mirrors this by releasing Renderable before the
    // renderer.
    Renderable::StaticInit();

    SoundEffect::StaticInit(FoundMarkerFile("nomusic.txt"));
    gLogManager.Log("\nInitialized Sound System");

    gOwned.input = std::make_unique<InputManager>();
    pInput = gOwned.input.get();
    gLogManager.Log("Initialized Input Manager");

    ggpo_set_debug_error_target(&iGGPODebugErrorNum);

    // A timer that is already in place is kept; only a null pointer leads to a new, owned one.
    if (_pFrameSyncTimer == nullptr) {
        gOwned.frameSyncTimer = std::make_unique<FrameSyncTimer>();
        _pFrameSyncTimer = gOwned.frameSyncTimer.get();
    }
    // The constructor marks a new timer itself, so this matters for one that existed before: its
    // old mark would count as elapsed time.
    _pFrameSyncTimer->Mark();

    DebugDraw::StaticInit();

    // The screens fill the UI manager's view table before the scene makes its first screen.
    VantorelleScreens::Register();
    gOwned.scene = std::make_unique<Scene>();
    // Published before pScene->Init, so code reached from there can already find the scene.
    pScene = gOwned.scene.get();
    // The scene starts its UI manager; its first frame puts up the overlay "Global".
    pScene->Init(configName);
    gLogManager.Log("Initialized Fight Controller");
    pScene->SetScenarioName(scenarioName);

    gOwned.ai = std::make_unique<AIController>();
    pAI = gOwned.ai.get();
    // The controller is given the scene first and then handed to the scene's mComputer. The two
    // now point at each other, which DeInit has to undo in the right order.
    pAI->Init(pScene);
    pScene->mComputer.SetAIController(pAI);
    gLogManager.Log("Initialized AI");

    // Created before InitializeNetwork, so the hooks are in place when the network starts.
    gOwned.onlineHooks = std::make_unique<GameStateOnlineHooks>(pScene);
    pScene->mNetworkManager.InitializeNetwork();
    gLogManager.Log("Initialized Network Manager");

    gMetricsManager.LogGameStart();

    ProfilerUpdateStats();
    gLogManager.Log("Game Initializated!");
    // This is the only return; the fatal failures above leave through ZExitFunc instead.
    return true;
}

// Follows dependencies rather than the exact reverse of Init: users of an object go before the
// object itself. The scene steps are guarded, so it also runs when no scene was created.
void DeInit() {
    // Set first, so code called during the teardown already gets true from IsShuttingDown.
    bShuttingDown = true;
    ZOutputFunc("GameState::DeInit()\n");
    // The network manager is a member of the scene, so it is shut down while the scene and the
    // online hooks still exist.
    if (pScene != nullptr) {
        pScene->mNetworkManager.ShutdownNetwork();
    }

    // The scene drops its pointer before the controller is destroyed; otherwise mComputer would be
    // left with a dangling one.
    if (pScene != nullptr) {
        pScene->mComputer.SetAIController(nullptr);
    }
    pAI = nullptr;
    gOwned.ai.reset();
    // The views are closed while pScene is still set and the screens are still registered.
    if (pScene != nullptr) {
        pScene->mUI.DeinitViews();
    }
    pScene = nullptr;
    gOwned.onlineHooks.reset();
    gOwned.scene.reset();
    // The view table entries go only after the scene, and with it the UI manager, is gone.
    VantorelleScreens::Unregister();
    pInput = nullptr;
    gOwned.input.reset();
    pLocalizer = nullptr;
    gOwned.localizer.reset();

    // The manager is shut down before its pointer is cleared and the object destroyed.
    if (pHttpManager != nullptr) {
        pHttpManager->Shutdown();
    }
    pHttpManager = nullptr;
    gOwned.httpManager.reset();
    pNewsManager = nullptr;
    gOwned.newsManager.reset();

    // Both were initialised after the renderer and are released before it, in reverse order.
    DebugDraw::StaticDeInit();
    Renderable::StaticDeinit();
    pRenderer = nullptr;
    gOwned.renderer.reset();

    // The pacing functions accept a null timer: they measure zero elapsed time and skip the mark.
    _pFrameSyncTimer = nullptr;
    gOwned.frameSyncTimer.reset();

    DeInitGGPO();
    RemoteStorageFile::Terminate();
    theSaveData.Terminate();
    theVideoSettingsSaveData.Terminate();
    theButtonConfigSaveData.Terminate();
    theVFS.Terminate();
    ThreadPool::Shutdown();

    // The tick helpers test this pointer, so it is cleared before the profiler is destroyed.
    Profiler::s_pProfiler = nullptr;
    gOwned.profiler.reset();

    // Comes last, so Steam stays up through all the teardown steps above.
    SteamAPI_Shutdown();
}

bool IsShuttingDown() {
    return bShuttingDown;
}

bool DoJPCharacterVoicesExist() {
    return bHaveJPCharacterVoices;
}
bool DoJPStoryVoicesExist() {
    return bHaveJPStoryVoices;
}

// Compares hashes, computed once for the two excluded names. With the pack present "Rirur" gives
// false and a name with a different hash from both gives true.
bool DoesJPVoiceExistForCharacter(std::string name) {
    if (!bHaveJPCharacterVoices) {
        return false;
    }
    static const uint32_t kVavoruzi = DJB2Hash("Vavoruzi");
    static const uint32_t kRirur = DJB2Hash("Rirur");
    const uint32_t hash = DJB2Hash(name.c_str());
    return hash != kVavoruzi && hash != kRirur;
}

bool CreateReplaySaveFolder() {
    uint64_t userId = 0;
    // With replays off the user id is not asked for. On either failure gReplaySaveFolder keeps its
    // earlier value.
    if (!bEnableReplays || !SteamAPI_GetLocalUserId(&userId)) {
        return false;
    }
    // Ends in a slash so a file name can be appended directly; user id 42 gives "<replay
    // dir>/42/".
    gReplaySaveFolder = GamePaths::GetReplayDirPath() + "/" + std::to_string(userId) + "/";
    Directory::CreateAll(gReplaySaveFolder);
    return true;
}

std::string GetReplaySaveFolderLocation() {
    return gReplaySaveFolder;
}

// Both parts are needed: the switch alone is not enough while no user folder has been set.
bool AreReplaysEnabled() {
    return bEnableReplays && !gReplaySaveFolder.empty();
}

void SavePartialReplayOnCrash() {
    if (pScene != nullptr) {
        pScene->mReplays.SaveInputRecordOnGameCrash();
    }
}

// Restores keys and then buttons for both players, applies the mappings, and saves once, so a
// single write holds both players' settings.
bool ResetKeys() {
    bool saved = false;
    if (pScene != nullptr) {
        for (int player = 0; player < 2; ++player) {
            DefaultButtons::RestoreDefaultKeys(&pScene->mButtonConfig, player);
        }
        for (int player = 0; player < 2; ++player) {
            DefaultButtons::RestoreDefaultButtons(&pScene->mButtonConfig, &pScene->mGameOptions,
                                                  player);
        }
        for (int player = 0; player < 2; ++player) {
            ButtonConfigStorage::ApplyButtonMapping(pScene->mButtonConfig, player);
        }
        saved = theButtonConfigSaveData.SaveOptionsContainer(pScene->mButtonConfig);
    }
    // Cleared even without a scene, so the request does not stay pending.
    restorekeys = false;
    return saved;
}

void OnSetCursorMsg() {
    // Tests the mode in use, not the desired one, so a mode that is merely requested does not hide
    // the cursor.
    const bool hide = currentVideoModeInfo.screenMode == 1 && !theSystemHelper.IsSysUIOpen();
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

void PlayMenuErrorSFX() {
    if (pScene != nullptr) {
        pScene->mAnnouncer.PlayMenuErrorSFX();
    }
}

void SleepMilliseconds(int ms) {
    // The guard also protects the cast: a negative value would become a huge unsigned sleep. For
    // 16 the call sleeps 16000 microseconds.
    if (ms > 0) {
        usleep(static_cast<useconds_t>(ms) * 1000u);
    }
}

// Does nothing here; callers may still call it, and the text is ignored.
void ShowLoadingText(const char* /*text*/) {}
bool WantBlindHelpSoundsFromSprites() {
    return false;
}
bool PlatformSpecific_CheckForWifi() {
    return false;
}

// This platform never reports a wireless link, so the cached answer is always no and there is
// nothing to refresh or share with the ping thread.
bool AreWeOnWifi() {
    return false;
}

void DrawWifiIndicator() {}

const char* GetCopyrightNotice() {
    return "Vantorelle (c) its authors and rights holders. All rights reserved.";
}

}  // namespace GameState
