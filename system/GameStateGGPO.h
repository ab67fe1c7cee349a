#pragma once
// The game's side of the rollback session: starting and ending sessions, feeding the local input
// every frame, running the scene with the synchronised inputs, answering the session's callbacks
// (save, load, free, advance, events), the connection state of every player and spectator, the
// time-sync adjustment of the frame pacing, and the netcode log shown during online fights and
// appended to online replay files. Main thread only: the session calls back from inside the
// ggpo_ calls made here and by the frame update, so re-simulated frames run nested in the frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "morvane/circular_deque.h"
#include "render/Color32BGRA.h"

class BufferedWriter;
class GGPOSession;
class ZInput;
struct GGPOEvent;

namespace GameState {

// 1: no session; 5: running; 6: the character-select screen asked to go back to the menu.
// 0 and 4 are set by other screens; nothing here reacts to them.
extern int GGPOState;
extern GGPOSession* ggpo;
// Bytes of one serialised input.
extern int inputBufSize;
// Local input delay in frames.
extern int ggpo_delay;
extern int ggpoInFightDisconnectInSeconds;
extern int ggpoInFightDisconnectStartInSeconds;
extern int ggpoPreFightDiscoCounterInSeconds;
// The pre-fight wait in frames.
extern int ggpoPreFightDiscoCounterMax;
// Frames waited for the opponent before the fight; -1 once connected or given up.
extern int ggpoPreFightDiscoCounter;
// Consecutive frames refused because the prediction limit was reached.
extern int ggpoPredictionLimitHitFrames;
// The opponent is gone; the scene ends the match.
extern bool bGGPODisconnect;
// The scene asks for the session to be closed at the next frame.
extern bool bGGPODoShutdown;
extern bool bGUIDisconnectShown;
extern bool bGGPOSyncTest;
// Earliest fight frame simulated again in the current frame, -1 when none.
extern int ggpoLastRollbackStart;
// Earliest sound frame simulated again in the current frame, -1 when none.
extern int ggpoLastRollbackSoundFrameNum;
// Milliseconds spent in rollbacks in the current frame, -1 when none.
extern int ggpoLastRollbackTimeMS;
// Used by the scene's camera check after rollbacks.
extern float ggpoRollbackCheckCamRect[4];
// The rollback library reports its debug error number here (connected at start-up).
extern int iGGPODebugErrorNum;

// One player's or spectator's connection.
struct GGPOConnection {
    // Connection states.
    static constexpr int kConnecting = 0;
    static constexpr int kSynchronising = 1;
    static constexpr int kRunning = 2;
    static constexpr int kDisconnected = 3;
    static constexpr int kDisconnecting = 4;

    // 0 local, 1 remote, 2 spectator.
    int type = 0;
    int64_t handle = -1;
    int state = kConnecting;
    // 0..100.
    int progress = 0;
    int disconnectTimeout = 0;
    // Seconds of time().
    int disconnectStart = 0;
};

struct GGPOHelper {
    static constexpr int kMaxPlayers = 2;
    static constexpr int kMaxSpectators = 32;

    // -1 while this side only spectates.
    int64_t localPlayerHandle = -1;
    // 0 or 1.
    int localPlayerIndex = 0;
    GGPOConnection players[kMaxPlayers];
    int numPlayers = 0;
    GGPOConnection spectators[kMaxSpectators];
    int numSpectators = 0;

    // The first counted player entry with that handle, else the first counted spectator entry
    // with it; null when none.
    GGPOConnection* EntryForHandle(int64_t handle);
    bool IsPlayerHandle(int64_t handle) const;
};
extern GGPOHelper gghelp;

// One netcode line: "[Frame N]" and the formatted text, cut to fit.
struct LogMessage {
    static constexpr int kTextBytes = 1056;
    Color32BGRA colour;
    char text[kTextBytes];
};
// The newest lines kept; older ones give way, so a long session cannot grow the log.
constexpr size_t kMaxGGPOLogLines = 256;
using GGPOLog = mv::circular_deque<LogMessage, kMaxGGPOLogLines>;
// The netcode log: the lines kept in the current online fight, oldest first. A fixed ring, so
// adding a line allocates nothing.
struct GGPOInfo {
    GGPOLog messages;
};
extern GGPOInfo ggpoInfo;

// The text key of the banner shown while the fight waits for the opponent.
constexpr const char* kGGPOWaitingBanner = "WAITING_FOR_OPPONENT";

// Starts a session for the coming match; the arguments are only traced.
void InitGGPO(int, std::string, int);
// Closes a running session, sets the state to 5 and starts a new one.
void PrepareGGPO_Match();
// Closes a running session (state 5 or 6) and sets the state to 1.
void DeInitGGPO();
// The online simulation step of one frame with the two players' inputs; the scene advances only
// when both players' inputs for the frame are known.
void UpdateGGPO(ZInput* inputs, bool& advance);
// The frame update's session housekeeping, before input is sampled: the idle poll and the
// disconnect / shutdown requests in state 5, the return to the menu in state 6.
void TickGGPOSession();

int GGPOGetCurrentFrame();
int GGPOGetLastConfirmedFrame();
bool GGPOIsRollback();

// Session callbacks.
bool gTESTggpoBegin(const char* name);
bool gcreateSaveState(unsigned char** buffer, int* length, int* checksum, int frame);
bool gloadSaveState(unsigned char* buffer, int length);
bool gGGPOLogGameState(const char* fileName, unsigned char* buffer, int length);
void gfreeSaveStateBuffer(void* buffer);
bool gTESTggpoAdvance(int flags);
bool gTESTggpoOnEvent(GGPOEvent* event);
void gclearSaveStates();
bool gTESTggpoLog();

// Keeps a coloured netcode line, prefixed with the fight frame, only in online fights (or sync
// tests) while the scene is in a fight state.
void AddGGPOLogMessage(Color32BGRA colour, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ClearGGPOLogMessages();
const GGPOLog& GetGGPOLogMessages();
// Draws the newest lines first, at most 11, in online fights.
void PrintGGPOLogMessages();
// Appends the log block an online replay file ends with: two line feeds, "GGPO log:", two line
// feeds, then each line followed by a line feed. Nothing without lines, without a writer or
// outside an online fight.
void WriteGGPOLogMessages(BufferedWriter* writer);

}  // namespace GameState

// The platform's warning hook: writes the text with puts.
void SteamAPIDebugTextHook(int severity, const char* text);
