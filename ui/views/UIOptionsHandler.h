#pragma once
// Every option screen of the menus: the game options, the video options and the confirmation and
// OK dialogs, one handler each, shown in a view of "Options.gbs" (or "InGame.gbs" for the
// in-fight kinds). Its logic is the option-menu engine (ui/views/Options/OptionMenuEngine.h); this
// handler is the engine's host over the UI runtime: each displayed row is a clone of a template
// animation of the view placed on a slot control, and values, appliers and saves go to the game
// through the families it is built with. It removes itself when its menus have closed. Main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "system/OptionsContainer.h"
#include "ui/runtime/RemapData.h"
#include "ui/views/ButtonConfigCapture.h"
#include "ui/views/ButtonConfigScreen.h"
#include "ui/views/LobbyOptionSlots.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/Options/OptionMenuHost.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIHandler.h"

namespace Dodov {
class Control;
}

class CharSelectQueries;
class HudQueries;
class MenuQueries;
class OnlineQueries;
class PlatformQueries;
class ScreenShell;

class UIOptionsHandler final : public UIHandler,
                               private OptionMenuHost,
                               private ButtonConfigCapture::Presenter,
                               private LobbyOptionSlots::Port {
public:
    // What the option screens ask of the game: the scene's state, the pause, the menu sounds and
    // the match (menus); the option containers, their appliers and the practice settings
    // (options); the character list, the match's rules and a loaded challenge (character
    // select); the pausing team's names (HUD); the online screens' ports, the room list and the
    // match's sides (online); profiles and achievements pages (platform). They outlive the
    // screen.
    struct Families {
        MenuQueries& menus;
        OptionsQueries& options;
        CharSelectQueries& charSelect;
        HudQueries& hud;
        OnlineQueries& online;
        PlatformQueries& platform;
    };

    // `kind` is an OptionMenuEngine::OptionMenuType; `menuFile` the menu file, or the message key
    // of an OK or line dialog; `viewName` the handler's name.
    // `shell`: raw input, the menu wrap switch and what the shell offers (beta, replays).
    UIOptionsHandler(const UIScreenContext& context, int32_t kind, const std::string& menuFile,
                     const std::string& viewName, ScreenShell& shell, const Families& game);
    ~UIOptionsHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

    // The flags the view table sets right after construction.
    void SetLobbyCreateMode() { mLobbyCreateMode = true; }
    void SetLobbyPicker() { mLobbyPicker = true; }
    void SetLobbyPingMode() { mLobbyPingMode = true; }

    // The social lobby's option screens and the ping confirmation (UIOptionsHandlerOnline.cpp).
    static constexpr const char* WIFI_STR = "(WIFI)";
    static std::string GetColorForPingTime(int pingMs, int jitterMs);
    static std::string GetDelayRecommendedForPingTime(int pingMs);
    int NumInLobby() const;
    void LobbyExit();
    void LobbyDirSet(int direction);
    void LobbyReadyLock(bool lock);
    void LobbyReadyForce(bool ready);
    void LobbyReadyFlip();
    void LobbyTextClear(bool fromLobby);
    void LobbyTextSet(int kind, int value, int slot, bool echo);
    void CheckLobbyTrainingOptions();
    void PingConfirm_Update(ZInput* input);
    // The ping dialog's state, for its tests.
    const std::string& PingColour() const { return mPingColour; }
    int PingOffsetMs() const { return mPingOffsetMs; }
    const LobbyOptionSlots& LobbySlots() const { return mLobbySlots; }

    const OptionMenuEngine& Engine() const { return mEngine; }
    const ButtonConfigCapture& Capture() const { return mCapture; }

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    // OptionMenuHost, over the view and the scene (UIOptionsHandlerHost.cpp).
    void CloneRow(int menu, int row, const std::string& templateName) override;
    void DestroyRow(int menu, int row, const std::string& templateName) override;
    bool PlaceRow(int menu, int row, const std::string& group, const std::string& slot) override;
    uint32_t PlayRowAnimation(int menu, int row, const std::string& animation, uint32_t startFrame,
                              uint32_t endFrame) override;
    void SetRowLabel(int menu, int row, const std::string& label, const std::string& text,
                     bool raw) override;
    uint32_t PlayViewAnimation(const std::string& animation) override;
    void StopViewAnimation(uint32_t id) override;
    bool HasViewControl(const std::string& name) const override;
    bool SetViewLabel(const std::string& name, const std::string& text, bool raw) override;
    bool ViewLabelText(const std::string& name, std::string* text) const override;
    void PlayMenuSound(const std::string& name) override;
    bool CopiesImportantText() const override;
    std::string LocalizeForClipboard(const std::string& key) const override;
    void CopyToClipboard(const std::string& text) override;
    bool MenuWrapDisabled() const override;
    OptionsContainer* GameOptions() override;
    OptionsContainer* VideoSettings() override;
    OptionsContainer* ButtonConfig() override;
    // The scene's family where it holds the set's container, else the screen's stand-ins.
    OptionsQueries& OptionsOf(OptionSet set) override;
    int SceneState() const override;
    int FightType() const override;
    int PausingPlayer() const override;
    OptionMenuFile::Offers MenuOffers() const override;
    void ApplyImmediateOption(const std::string& key) override;
    void ApplyAllGameOptions() override;
    void ApplyNonInteractiveGameOptions() override;
    void ApplyTrainingModeOptions(bool fromPause) override;
    void KeepSubmenuStack(const SavedMenuStack& stack) override;
    SavedMenuStack TakeSubmenuStack() override;
    bool ChallengeLoaded() const override;
    void SendMusicChoice(const std::string& track) override;
    bool ChallengeRestarted() const override;
    bool RestoreDefaultOptions() override;
    bool ApplyVideoSettings(int32_t modeIndex, int32_t windowedWidth,
                            int32_t windowedHeight) override;
    void SaveGameOptions() override;
    void SaveVideoSettings() override;
    void SaveButtonConfig() override;
    void BindButton(int player, const std::string& action, const std::string& choice,
                    bool pad) override;
    void SetMacro(int player, int index, const std::string& macro) override;
    void AddView(const std::string& view) override;
    void AddDialog(const std::string& messageKey, bool lineDialog) override;
    void ScheduleRemoveView(int count, bool reinitialise) override;
    void RemoveView(const std::string& view) override;
    void SendCommand(const std::string& view, const std::string& word) override;
    void OpenMoveList(const std::string& entry) override;
    bool ReadMenuFile(const std::string& name, std::string* text) override;
    // The online end of a match and the platform overlay (UIOptionsHandlerLists.cpp).
    bool HostsRoom() const override;
    int PlayersInLobby() const override;
    bool OpenAchievementsOverlay() override;
    std::vector<VideoModeOptions::DisplayMode> DisplayModes() const override;
    VideoModeOptions::CurrentMode CurrentVideoMode() const override;
    MenuInput ReadInput(int controller) override;
    bool ReturningToMainMenu() const override;
    void AbortMatch() override;
    // The lists' requests, details and joining (UIOptionsHandlerLists.cpp).
    void SendScoreboardRequest(const UIScoreboardRequest& request) override;
    void SendScoreboardUpdate() override;
    bool CanViewLeaderboards() const override;
    void OpenUserProfile(uint64_t userId) override;
    void JoinRoom(int index) override;

    // ButtonConfigCapture::Presenter, over the overlay view "QuicksetControls"
    // (UIOptionsHandlerButtonConfig.cpp).
    void PlayOverlayAnimation(const std::string& name) override;
    void UseOneMenuPromptLayout() override;
    void SetOverlayLabel(const std::string& name, const std::string& text, bool localise,
                         uint32_t colour) override;
    void PlayRefusedSound() override;
    void CopyLabelToClipboard(const std::string& label, const std::string& suffix) override;
    void BindingsChanged(int menu, int player) override;

    // The lobby screens' and ping dialog's part of the host (UIOptionsHandlerOnline.cpp).
    bool LobbyCreateMode() const override { return mLobbyCreateMode; }
    bool LobbyPingMode() const override { return mLobbyPingMode; }
    int LobbyPickerKind() const override;
    bool CancelAsksToLeaveLobby() const override;
    void SendLobbyUpdate(const std::string& view, int32_t kind, int32_t value,
                         bool firstOnly) override;
    bool CanPlayOnline(int player) const override;
    int OnlineLocalMenu() const override;
    bool LobbyDirection(int menu, int direction) override;
    void MenuOpened(int menu) override;
    void Reselected() override { mLobbySlots.Reselected(); }
    void ApplyInputDelay() override;
    // LobbyOptionSlots::Port, over the view's labels and the UI manager's messages.
    bool HasLabel(const std::string& name) const override;
    void SetLabelKey(const std::string& name, const std::string& key) override;
    void SetLabelFormatted(const std::string& name, const std::string& formatKey,
                           int32_t number) override;
    void SendToLobby(int32_t kind, int32_t value, bool everyLobby) override;
    void SendToMainMenu(const std::string& text) override;
    void Unselect() override { mEngine.Unselect(); }
    // Messages of the lobby, the online manager and the ping dialog; true when taken.
    bool PassOnlineMsg(const UIMessage& message);
    void SetPingLabel(const std::string& control, const std::string& text);
    void LobbyUpdate(int32_t kind, int32_t value);
    void SetReadyEntries(int mode);
    void OpenPingDialog();
    // The lobby was just left: the lobby's screens close once; true in that frame.
    bool LeaveLobbyIfGone();

    Dodov::Control* RowControl(int menu, int row, const std::string& name) const;

    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    CharSelectQueries& mCharSelect;
    HudQueries& mHud;
    OnlineQueries& mOnline;
    PlatformQueries& mPlatform;
    OptionMenuEngine mEngine;
    ButtonConfigCapture mCapture{this};
    ButtonConfigScreen mButtonConfig{&mEngine, this, &mCapture};
    Dodov::View* mQuickset = nullptr;
    Dodov::Scene* mUIScene = nullptr;
    bool mSceneFound = false;
    bool mSceneRequested = false;
    std::map<std::pair<int, int>, Dodov::RemapDataPtr> mRows;
    LobbyOptionSlots mLobbySlots{this};
    bool mLobbyCreateMode = false;
    bool mLobbyPicker = false;
    bool mLobbyPingMode = false;
    bool mExitRequested = false;
    bool mLeftLobbyHandled = false;
    int mPingOffsetMs = 0;
    // Frames of white flash left on the screen; the ping dialog starts it when it opens.
    int mScreenFlashFrames = 0;
    std::string mPingColour;
    std::string mHeaderText;
    std::string mOpponentText;
    // Stand-ins while no scene answers (the screen's own tests): values live for the screen.
    class OwnOptions final : public OptionsQueries {
    public:
        OptionsContainer* GameOptions() override { return &mGame; }
        OptionsContainer* ButtonConfig() override { return &mButtons; }
        OptionsContainer* VideoSettings() override { return &mVideo; }

    private:
        OptionsContainer mGame;
        OptionsContainer mButtons;
        OptionsContainer mVideo;
    };
    OwnOptions mOwnOptions;
};
