#pragma once
// The main menu "MainMenu" (view "MainMenu_New" of "Main.gbs", over "MainMenu_BG"): the carousel
// of entries, the sub-screens read from their files, and the action words that open screens,
// start modes or quit. It stays on the stack while another screen or mode runs, de-initialised,
// and its Init puts the player back where they were. The carousel, sub-screen and action logic
// live in MainMenuCarousel, MainMenuSubscreen and MainMenuActions; this class shows them.
// A word whose screen is not in this build is logged and the menu stays. Main thread only.
//
// Bodies: UIMainMenuHandler.cpp (life cycle, carousel, messages), UIMainMenuSubscreens.cpp
// (sub-screens), UIMainMenuLobbyBrowser.cpp and UIMainMenuLobbySelection.cpp (the lobby browser),
// UIMainMenuActions.cpp (carrying out action words).

#include <memory>
#include <string>

#include "ui/views/MainMenuActions.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/manager/UIHandler.h"

namespace Dodov {
class Control;
}  // namespace Dodov
class LobbyHelper;
class LobbyList;
class MainMenuSubscreen;
class OptionsContainer;
class UINewsFeed;
struct AvatarImageLoaded_t;
struct PersonaStateChange_t;
struct UIMenuHandlerPrivate;

class MenuQueries;
class OnlineQueries;
class OptionsQueries;
class PlatformQueries;
class ScreenShell;
class TocQueries;

class UIMainMenuHandler final : public UIHandler, private MainMenuActions::Host {
public:
    static constexpr const char* kSceneFile = "Main.gbs";
    static constexpr const char* kMenuView = "MainMenu_New";

    // `shell`: start-up switches, menu input, what the shell offers, quitting and the beta switch.
    // `menus`: the scene's state and fight type, invitations, survival and the unlock messages;
    // `options`: the game options the sub-screens show and change, and the practice training;
    // `tocs`: the extras' story chapter; `online`: the lobby browser's services and the online
    // screens' invitation; `platform`: the achievements page. They outlive the menu.
    UIMainMenuHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                      MenuQueries& menus, OptionsQueries& options, TocQueries& tocs,
                      OnlineQueries& online, PlatformQueries& platform);
    ~UIMainMenuHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

    // Runs an action word; the empty word is the current choice (the active entry at the top
    // level, the selected option in a sub-screen).
    void DoMenuAction(const std::string& action);

    // 0 top level, 1 sub-screen, 2 lobby browser, 3 handed over to another screen.
    int MenuMode() const;
    const MainMenuCarousel& Carousel() const;
    const MainMenuSubscreen& Subscreen() const;
    // The text the selected sub-screen row's value shows ("" for a row without one).
    std::string SelectedChoiceText() const;
    const UINewsFeed& NewsFeed() const;
    // The lobby browser's list (empty while it is closed).
    const LobbyList& Lobbies() const;
    // The lobby browser's left menu, not its list, has the focus.
    bool LobbyMenuHasFocus() const;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    TocQueries& mTocs;
    OnlineQueries& mOnline;
    PlatformQueries& mPlatform;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    // Life cycle and carousel.
    void OnActivateActions();
    void OnActivateEndedActions();
    void OnBGAnimationEnded(void* sender, uint32_t animationId);
    // The menu's own handling of its view's animation ends (the news banner's comes after).
    void OnMenuAnimationEnded(uint32_t animationId);
    void HandleInput_Main();
    void Scroll(int direction);
    void UpdateMenu(bool showText);
    void PreShiftUpdate(bool up);
    void ResetMenuLabels();
    void SetButtonHintText(bool topLevel);
    void SetLabel(const char* control, const std::string& key, bool raw = false);
    void SetHeader(const std::string& texture);

    // Sub-screens (UIMainMenuSubscreens.cpp).
    void ActivateSubScreen(const std::string& file, bool lobbyBrowser);
    void DeactivateSubScreen();
    void CreateSubMenu();
    void UpdateSubMenu();
    void ClearSubMenuSlots();
    void DestroySubMenu();
    void ChangeSubSelection(int step);
    void ChangeChoiceSelection(bool right);
    void CleanUpSubScreen();
    void HandleInput_Sub();
    void PlayOnSlot(int slot, const char* advance, const char* choice);
    // Saves the game options when a Setting changed since the sub-screen opened.
    void SaveChangedOptions();
    // The action an answered confirmation dialog asks for, or "".
    std::string PendingDialogAnswer();

    // The lobby browser (UIMainMenuLobbyBrowser.cpp).
    void LobbyOnActivateActions();
    void OnLobbyAnimationFirst(void* sender, uint32_t animationId);
    void OnLobbyAnimationEnded(void* sender, uint32_t animationId);
    void LobbyIntroEnded();
    void HookSelectLobby();
    void UnhookSelectLobby();
    void GetLobbyOptions();
    OptionsContainer CreateLobbyContainer() const;
    void StartLobbySearch();
    void StartLobbyResearch();
    void PollLobbySearch();
    void LoadAndParseLobbies(bool succeeded);
    void UpdateLobbyMenu(bool scrolling);
    void UpdateLobbyMenuAssets();
    Dodov::Control* GetLobbyBox(int box) const;
    void SetLobbyLabel(int box, const char* suffix, const std::string& text, bool raw);
    void SetLobbyDescription(const std::string& key);
    void ColourLobbyEntries(unsigned colour);
    void LobbyTextCheck();
    void ChangeRightSelection(int step);
    void SwitchLobbySide(bool toMenu);
    void PlayLobbyHighlight();
    void HideHighlight();
    void MoveScrollKnob();
    void CopyLobbyDetail();
    void TryJoinLobby(int index);
    void LobbyResponse(bool succeeded);
    bool GoToLobby();
    void BeginKillLobby();
    void KillLobby();
    void ClearSubMenuLobbies();
    void LoadAvatars();
    void GetSteamImagesAsTexture(int image);
    void ResetCallbacks();
    void UnregisterCallbacks();
    void OnUserInfoLoaded(PersonaStateChange_t* change);
    void OnAvatarImageLoaded(AvatarImageLoaded_t* loaded);
    // The lobby events other screens send (UI message 6).
    void OnLobbyEvent(int code, int detail);
    LobbyHelper* GetSocialLobbyHelper();

    // MainMenuActions::Host (UIMainMenuActions.cpp).
    void OpenSubscreen(const std::string& file) override;
    void OpenLobbyBrowser() override;
    void CloseSubscreen() override;
    bool AddView(const std::string& view) override;
    bool AddView(const std::string& view, const std::string& parameter) override;
    void StartMode(int fightType) override;
    void LeaveFor(int fightType) override;
    void OpenControllerRemap(int sceneState, bool tournament) override;
    bool IsConnected(bool banCheck) override;
    bool OnlineAllowed() override;
    bool LeaderboardsAllowed() override;
    bool ReplaysEnabled() override;
    bool HasArtGallery() override;
    bool LobbyBusy() override;
    void RunSpecial(const std::string& word) override;
    void OpenAchievements() override;
    void LoadReplay() override;
    void HandleInvite() override;
    void LobbySearch() override;
    void LobbyCreate() override;
    void SetBeta(bool beta) override;
    void Quit() override;
    // The screen of that name exists in this build; when it does not, logs and (with
    // `tellPlayer`) says so in a banner.
    bool Available(const std::string& view, bool tellPlayer = true) const;

    std::shared_ptr<UIMenuHandlerPrivate> mPrivate;
};
