#pragma once
// The game's thin layer over the platform's system services: the last steps of start-up spread
// over the first frame updates, the pending lobby invite, and the platform questions (is a system
// overlay covering the game) and requests (quit). One global instance, theSystemHelper.
// Main thread only.

#include <cstdint>

class SystemHelper final {
public:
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
