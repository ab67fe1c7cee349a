#pragma once
// The logic of every option screen, without a scene or window: its kind and menu file, the player
// menus with their entries, cursor and rows, the submenu stack, choice changes and the values
// they write, menu actions, the video options, held-key repeat, and the screen's closing with the
// saves it makes. Everything it shows, plays, saves or opens goes through its host
// (OptionMenuHost), which outlives it. Life: the host calls Init, then OnActivated when the view's
// activation animation starts and OnActivationEnded when it ends, OnAnimationEnded for each other
// ended animation, Update every frame, and Deinit once when the screen is closed (IsFinished) or
// removed. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "system/SceneEnums.h"
#include "ui/views/Options/OptionMenuHost.h"
#include "ui/views/Options/PlayerMenuData.h"
#include "ui/views/Options/VideoResInfo.h"

struct UIListEntries;
struct UIScoreboardRequest;

class OptionMenuEngine final {
public:
    enum OptionMenuType : int32_t {
        OMT_MENU = 0,
        OMT_MUSIC_MENU = 1,
        OMT_OPTIONS = 2,
        OMT_DIALOG = 3,
        OMT_OK_DIALOG = 4,
        OMT_LINE_DIALOG = 5,
        OMT_PING_CONFIRM = 6,
        OMT_LEADERBOARD = 7,
        OMT_ROOM_LIST = 8,
        OMT_PAUSE = 9,
        OMT_LOBBY = 10,
        OMT_QUICK_RESTART = 11,
        OMT_LOBBY_RESTART = 12,
        OMT_STORY_LOSS_RESTART = 14,
        OMT_TRAINING_RESTART = 16,
        OMT_BUTTON_CONFIG = 17,
        OMT_BUTTON_CONFIG_P2 = 18,
        OMT_BUTTON_CONFIG_BOTH = 19,
        OMT_VIDEO_OPTIONS = 20,
    };
    // Scene states and fight types the engine tests.
    static constexpr int kSceneMainMenu = SceneEnums::SCENE_MAIN_MENU;
    static constexpr int kSceneCharSelect = SceneEnums::SCENE_CHAR_SELECT;
    static constexpr int kSceneFight = SceneEnums::SCENE_FIGHT;
    static constexpr int kFightLocalVersus = SceneEnums::FIGHT_TYPE_LOCAL_VERSUS;
    static constexpr int kFightOnline = SceneEnums::FIGHT_TYPE_ONLINE;
    static constexpr int kFightQuickMatch = SceneEnums::FIGHT_TYPE_QUICK_MATCH;
    static constexpr int kFightPractice = SceneEnums::FIGHT_TYPE_PRACTICE;
    using OptionSet = OptionMenuHost::OptionSet;

    // `kind` 4 and 5 become a dialog (3) with the dialog (and line-dialog) flag; `menuFile` is then
    // the dialog's message key.
    OptionMenuEngine(OptionMenuHost* host, int32_t kind, const std::string& menuFile,
                     const std::string& viewName);

    // Set-up for the kind: the scene file and view to show, the player menus, the game options
    // the screen reports through.
    void Init();
    // The view's activation started: its labels and menu files. Then its intro animations.
    void OnActivated();
    void OnActivationEnded();
    void OnAnimationEnded(uint32_t id);
    void Update();
    void Deinit();

    // Parsing and rows.
    void LoadAndParseSubscreenFile(int menu, const std::string& file, bool addLastEntry = false);
    void CreateMenu(int menu);
    void UpdateMenu(int menu);
    void DestroyMenu(int menu);
    void ScrollMenu(int menu);
    void ResetDisplayedMenuSetEntries(int menu);
    // The sparring toggle changed outside the menu: its rows take the stored choice again.
    void ShowTrainingModeChoices();
    void WipeMenu(int menu);
    void Unselect();
    void Reselect();
    // Cursor, values and actions.
    void ChangeSelection(int menu, int delta, bool wrapRequested);
    void ChangeChoiceSelection(int menu, bool toRight);
    void ChangeChoiceTo(Option* option, int optionIndex, int menu, int newChoice);
    void DoMenuAction(int menu, std::string action);
    // A command word another screen sends this menu ("killblock" closes a waiting dialog at
    // once); false for a word the menu does not take.
    bool Command(const std::string& word);
    // Submenus and closing.
    // `file` is taken by value: callers pass the keyword of an entry the new menu replaces.
    void AddSubmenu(int menu, std::string file);
    void PopSubmenu(int menu);
    void Cleanup(int menu, bool fromPartner);
    void Shutdown(bool atOnce);
    // Video options.
    void PopulateVideoModeResolutionOptions();
    void SetVideoModeDefaults();

    int32_t Kind() const { return mKind; }
    const std::string& SceneFile() const { return mSceneFile; }
    const std::string& ViewName() const { return mViewName; }
    const std::string& MenuFile() const { return mMenuFile; }
    const std::string& TopText() const { return mTopText; }
    const std::string& StatusText() const { return mStatusText; }
    std::vector<PlayerMenuData>& Menus() { return mMenus; }
    const std::vector<PlayerMenuData>& Menus() const { return mMenus; }
    int FirstPlayer() const { return mFirstPlayer; }
    bool RestartNeeded() const { return mRestartNeeded; }
    bool OptionsChanged() const { return mOptionsChanged; }
    bool VideoSettingsApplied() const { return mVideoSettingsApplied; }
    bool CloseActionPending() const { return mCloseActionPending; }
    bool Suspended() const { return mSuspended; }
    // Deinit has run.
    bool IsFinished() const { return mFinished; }
    const std::vector<VideoResInfo>& WindowedModes() const { return mWindowed; }
    const std::vector<VideoResInfo>& FullscreenModes() const { return mFullscreen; }
    int StepState(int menu) const { return mStepState[static_cast<size_t>(menu)]; }
    bool EndGameRequested() const { return mEndGameRequested; }
    // The kind's close action runs when the screen ends (the button configuration screen's own
    // update decides this).
    void SetCloseActionPending() { mCloseActionPending = true; }
    void SetOptionsChanged() { mOptionsChanged = true; }
    // Local player menus: m while FirstPlayer + m < min(FirstPlayer + NumMenus, 2).
    int MenusInRange() const;

    // The leaderboard and room lists (OptionMenuEngineLists.cpp). Rows arrive from the
    // leaderboard screen or the online manager and are shown one update later.
    void ReceiveLeaderboardRows(const UIListEntries& rows);
    void ReceiveRoomRows(const UIListEntries& rows);
    void ReceiveScoreboardRequest(const UIScoreboardRequest& request);
    void ParseLeaderboardData(int count);
    void ParseRoomData(int count);
    // Page requests: everyone (or around the player) and friends; the rank is raised to 1.
    void SendScoreboardMessage(int menu, int rank, int extra);
    void SendScoreboardFriendMessage(int menu, int rank, int extra);
    // The opponent's end-of-match choice as the scene reports it ("Again", "ToMain", "Reopened",
    // ...); it is acted on in the opponent's column at the next update that can take it.
    void ReceiveRemoteChoice(const std::string& word);
    const std::string& PendingRemoteChoice() const { return mPendingRemoteChoice; }
    // "ParseLeaderboard", "ParseRoom" or empty.
    const std::string& PendingListParse() const { return mPendingListParse; }
    // The kind of the first request another screen sent here; -1 before one.
    int RequestMarker() const { return mRequestMarker; }

private:
    int PlayerOf(int menu) const { return mFirstPlayer + menu; }
    void AddMenus(int count, int rows);
    int MenuOwner() const;
    void SetChoiceText(int menu, int row, const Option& option);
    void ShowArrows(int menu, int row, const Option& option);
    // The choice rows (only those of `keyword` when one is named) take their stored choice
    // again; the displayed ones show it.
    void RereadChoices(int menu, const std::string* keyword);
    void PlayOptionAnims(int menu, int row, const Option& option, bool select);
    void MoveSound(int menu, int start, int delta, bool wrap);
    void ClipboardOption(const Option& option, const std::string& prefix);
    // One frame of `menu`'s input, read from `controller`.
    void UpdateMenuInput(int menu, int controller);
    void CarryOut(int menu, const std::string& word);
    void ApplyVideo(int menu);
    void RunCloseAction();
    // Lists: the per-frame steps before the common input (true: the update ends there), the
    // actions of a list row, and the paging a move past the loaded rows asks for (true: the
    // move became a request).
    bool UpdateLists();
    // The opponent's pending choice, carried out in its column when that column can act.
    void TakeRemoteChoice();
    bool DoListAction(int menu, const std::string& action);
    // The lobby's menu rows (messages to the lobby and its screens); true when `action` is one.
    bool DoLobbyAction(int menu, const std::string& action);
    // An end-of-match row: the player's choice word, its confirmation shown, the column closed.
    void SetEndOfMatchChoice(int menu, const std::string& word, const Option* current);
    bool PageLeaderboard(int menu, int delta);
    void SendLeaderboardRequest(int menu, const UIScoreboardRequest& request, int kindStored);

    OptionMenuHost* mHost;
    int32_t mKind;
    std::string mMenuFile;
    std::string mSceneFile;
    std::string mViewName;
    std::string mTopText;
    std::string mStatusText = "Nothing";
    std::vector<PlayerMenuData> mMenus;
    int mNumMenus = 1;
    int mFirstPlayer = 0;
    bool mDialog = false;
    bool mLineDialog = false;
    bool mRestartNeeded = false;
    bool mOptionsChanged = false;
    bool mVideoSettingsApplied = false;
    bool mCloseActionPending = false;
    bool mEndGameRequested = false;
    bool mSuspended = true;
    bool mInitialised = false;
    bool mFinished = false;
    // The menus were closed because the UI returns to the main menu.
    bool mCleanedAfterReturn = false;
    std::vector<VideoResInfo> mWindowed;
    std::vector<VideoResInfo> mFullscreen;
    std::array<int, 2> mStepState{};
    std::array<bool, 2> mAcceptLatch{};
    std::array<int, 2> mDirectionHold{};
    std::array<int, 2> mAcceptHold{};
    int mChooseNextDepth = 0;
    std::string mPendingListParse;
    std::string mPendingRemoteChoice;
    int mRequestMarker = -1;
    // The leaderboard's friend list: its entry count and the page shown.
    int mFriendCount = 0;
    int mFriendPage = 0;
};
