#pragma once
// The game's process-wide state and its life: GameState::Init brings every service up in a fixed
// order, main runs the event pump and GameState::FrameUpdate once per pass, GameState::DeInit
// tears everything down in a fixed order. The objects behind the p-pointers are owned by
// GameState (created in Init, destroyed in DeInit; null outside that span). Everything here is
// main thread only, except the wireless-link cache, which the ping thread also reads.

#include <string>

class AIController;
class FrameSyncTimer;
class ZInput;
class HttpManager;
class InputManager;
class Localizer;
class NewsManager;
class Renderer;
class Scene;

namespace GameState {

// Brings the game up; true when the loop may run. Fatal start-up failures end the process.
bool Init(const std::string& commandLine);
// Tears everything down; safe after Init returned, whatever it returned.
void DeInit();
// One frame: services, input, simulation, drawing and pacing.
void FrameUpdate();
bool IsShuttingDown();
// The offline input delay ("-ascendhigher"): with "OPT_INT_OFFLINE_FRAME_DELAY" = N > 0 in the
// scene's game options and no online fight, each player's input comes out N frames late. N is
// capped at kMaxOfflineDelayFrames: the queues are fixed rings, so the option cannot grow memory.
void ApplyOfflineInputDelay(ZInput inputs[2]);
constexpr int kMaxOfflineDelayFrames = 120;

extern Scene* pScene;
extern Renderer* pRenderer;
extern InputManager* pInput;
// The computer opponent; the scene is handed it at start-up (Scene::SetAIController). Whether
// it plays is the scene's switch, Scene::mUsingAI.
extern AIController* pAI;
extern Localizer* pLocalizer;
extern HttpManager* pHttpManager;
extern NewsManager* pNewsManager;
extern FrameSyncTimer* _pFrameSyncTimer;
extern const char* pDataPath;

// The loop ends after the pass in which this became true.
extern bool ShutdownRequest;
extern bool bWindowHasFocus;
extern bool bWindowIsMinimized;

extern bool bShuttingDown;
extern bool bHaveJPCharacterVoices;
extern bool bHaveJPStoryVoices;
extern bool bAllowMinimize;
extern std::string gReplaySaveFolder;

bool DoJPCharacterVoicesExist();
bool DoJPStoryVoicesExist();
// False without the Japanese voice pack and for the two characters that never have one.
bool DoesJPVoiceExistForCharacter(std::string name);

// Makes <replay dir>/<user id>/ when replays are on and the platform user is known.
bool CreateReplaySaveFolder();
std::string GetReplaySaveFolderLocation();
bool AreReplaysEnabled();
void SavePartialReplayOnCrash();

// Restores both players' default keys and buttons, applies and saves them; the save's result,
// false without a scene (nothing saved).
bool ResetKeys();
// Hides the mouse cursor in fullscreen while no system overlay is open, else shows it.
void OnSetCursorMsg();
void PlayMenuErrorSFX();
void SleepMilliseconds(int ms);
void ShowLoadingText(const char* text);
bool WantBlindHelpSoundsFromSprites();
bool PlatformSpecific_CheckForWifi();
bool AreWeOnWifi();
void DrawWifiIndicator();
const char* GetCopyrightNotice();

}  // namespace GameState
