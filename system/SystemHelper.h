#pragma once
// The game's thin layer over the platform's system services: the last steps of start-up spread
// over the first frame updates, the pending lobby invite, and the platform questions (is a system
// overlay covering the game) and requests (quit). One global instance, theSystemHelper.
// Main thread only.

#include <cstdarg>
#include <cstdint>

class SystemHelper final {
public:
    // The player's rich-presence mode as the callers number it (0 menus, ...); this platform
    // shows no rich presence.
    enum class PresenceMode : int32_t {};

    // Arms the start-up sequence that Tick runs over the first frames.
    void Init();
    // Once per frame update: the first call enumerates the content directories and loads the
    // three save files, the next one in which the main save data is ready loads the options.
    void Tick();
    void Terminate() {}
    bool AreOptionsLoaded() const { return mOptionsLoaded; }

    void SetInvite(uint64_t lobby);
    bool GetHasInvite() const { return mHasInvite || mFakeInvite; }
    void ForgetHasInvite();
    void RecvFakeInvite() { mFakeInvite = true; }

    // A system interface covers the game (overlay; an unfocused window only with
    // "-oldunfocusbehavior").
    bool IsSysUIOpen() const;
    // Called when the platform overlay opens or closes.
    void SetOverlayActive(bool active);
    // Ends the main loop after the current pass.
    void QuitGame();

    // The platform's answers, constant on this platform.
    bool ReadyToPlay(bool) const { return true; }
    bool IsOffline() const { return false; }
    bool IsLoggedIn() const { return true; }
    bool IsConnectedToService() const { return true; }
    bool IsBannedFromOnline() const { return false; }
    bool VerifyCanPlayOnline(int, bool) const { return true; }
    bool VerifyCanViewLeaderboards() const { return true; }
    // Notices and requests this platform has no user interface for.
    void ShowMothershipDisconnectNotif() {}
    // Hands "peer_disconnect_text" to the system message box, which shows nothing here.
    void ShowPeerDisconnectNotif();
    void HandleSystemNotifications() {}
    void SetPresence(PresenceMode) {}

    uint64_t mInviteLobby = 0;

private:
    void SetUpSaveData();

    bool mContentEnumPending = false;
    bool mSaveSetupPending = false;
    bool mOptionsPending = false;
    bool mFakeInvite = false;
    bool mHasInvite = false;
    bool mOptionsLoaded = false;
    bool mOverlayActive = false;
};

extern SystemHelper theSystemHelper;

// Does nothing; start-up and the command-line parser call it between steps.
void system_helper_hack_tick_sysutil();

// For a negative platform result: writes "<function>() failed: <result> - <file> <line>" to the
// trace and, when `fatal`, ends the process with abort(); returns true. False for results >= 0.
bool CheckSysErrorImpl(int result, const char* function, const char* file, int line, bool fatal);
// Prints the formatted text on standard output; the channel is not used.
void tty_vprintf(int channel, const char* format, va_list args);
// Does nothing.
void tty_printf(unsigned int channel, const char* format, ...);
