// The main menu's lobby browser: the left menu of "lobbySTEAM.ini" (search, create, settings and
// the filters) beside the panel "Lobby" listing the social lobbies a search found, four boxes at
// a time (box 5 is the one scrolling in). The search and the join are started here and polled
// every frame from the social lobby helper; entering a lobby hands its record to the lobby
// screen. Which lobby each box shows, the selection and the record rules are LobbyList's.

#include <map>
#include <string>
#include <vector>

#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyInfo.h"
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/impl/UIMenuHandlerPrivate.h"
#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kAlreadyActive = 18;
constexpr unsigned kGrey = 0xFF333333u;
constexpr unsigned kWhite = 0xFFFFFFFFu;
// The wait between an empty or failed search and the next automatic one. StartLobbyResearch notes
// the start and PollLobbySearch compares with a strict "greater than".
constexpr double kResearchSeconds = 5.0;
// Controls and animations number the boxes from 1, so loops run from 1 to kBoxes inclusive and
// arrays are indexed with box - 1.
constexpr int kBoxes = LobbyList::kVisibleBoxes + 1;
constexpr const char* kPingOff = "Textures/Online/ping_light_off01.png";
constexpr const char* kNoAvatar = "Textures/Online/avatar_none01.png";
// The render flag of a program texture from the avatar list (UIAvatar).
constexpr Dodov::RenderFlags kAvatarFlag = 0x10;
// The metadata keys a listed lobby is made from.
constexpr const char* kLobbyKeys[] = {
    "LobbyType_TrainingOrNot", "LobbyRegion", "LobbyMyRegion", "LobbyName",
    "LobbyPrivateSize",        "OwnerName",   "OwnerID"};

// The limit counts bytes, not characters: Cut("abcdef", 4) gives "abcd", and a text of four bytes
// or fewer comes back unchanged.
std::string Cut(const std::string& text, size_t bytes) {
    return text.size() > bytes ? text.substr(0, bytes) : text;
}

// Builds a control name of the panel: BoxControl(2, "_Avatar") gives "L2_Avatar".
std::string BoxControl(int box, const char* suffix) {
    return "L" + std::to_string(box) + suffix;
}

// The number is not padded, so the caller's head carries the zero: Numbered("Select_Lobby_0", 3,
// "_In") gives "Select_Lobby_03_In".
std::string Numbered(const char* head, int box, const char* tail) {
    return head + std::to_string(box) + tail;
}

}  // namespace

const LobbyList& UIMainMenuHandler::Lobbies() const {
    return mPrivate->lobbies;
}

bool UIMainMenuHandler::LobbyMenuHasFocus() const {
    return mPrivate->leftSideActive;
}

LobbyHelper* UIMainMenuHandler::GetSocialLobbyHelper() {
    return mOnline.LobbyBrowser().SocialLobbyHelper();
}

// ---- Opening

void UIMainMenuHandler::OpenLobbyBrowser() {
    UIMenuHandlerPrivate& p = *mPrivate;
    ZOutputFunc("QRT:  ACT_LOBBY_SUB was hit.\n");
    // What happened on the last lobby visit: one dialog, kicked first.
    if (p.kickedFromLobby) {
        Context().UI().AddDialog("You were kicked from the Lobby.", false);
    } else if (p.lobbyFull) {
        Context().UI().AddDialog("LobbyFull", false);
    } else if (p.lobbyJoinFailed) {
        Context().UI().AddDialog(
            p.lobbyJoinFailReason == 3 ? "LobbyJoinFailProtocol" : "LobbyJoinFail", false);
    }
    // Cleared before the connection check below, so the message appears once even when the browser
    // then stays closed.
    p.kickedFromLobby = p.lobbyFull = p.lobbyJoinFailed = false;
    p.lobbyJoinFailReason = -1;
    if (!IsConnected(true) || p.uiScene == nullptr) {
        return;
    }
    // -1 stands for "no animation played", which makes the first UpdateLobbyMenu bring in each box
    // that has a lobby.
    p.lobbyBoxInAnim.fill(-1);
    p.lobbyBoxOutAnim.fill(-1);
    ResetCallbacks();
    // "IN_LOBBY" must survive this step; whatever else was stored is replaced by the versus
    // sub-screen.
    if (p.returnSubAction != "IN_LOBBY") {
        p.returnSubAction = "ACT_VS_SUB";
    }
    ActivateSubScreen(MainMenuCarousel::SubscreenFile("ACT_LOBBY_SUB"), true);
    p.lobbyView = UIHandler::GetViewByName("Lobby", p.uiScene);
    if (p.lobbyView == nullptr) {
        ZOutputFunc("%s has no view Lobby\n", kSceneFile);
        return;
    }
    // Input waits for the end of "Select_Lobby_In".
    mSuspended = true;
    ViewAnimations::Play(p.backgroundView, "Globe_On");
    // The handlers go on before ActivateView, so that the panel's activation events already reach
    // them.
    HookSelectLobby();
    p.lobbyView->mDrawPass = 1;
    // Normally the kActivated event leads to LobbyOnActivateActions through OnLobbyAnimationEnded.
    // A view reported as already active gets the same call directly, so that the intro still
    // plays.
    if (p.uiScene->ActivateView("Lobby") == kAlreadyActive) {
        LobbyOnActivateActions();
    }
    SetLobbyDescription("");
    GetLobbyOptions();
    if (mMenus.TakeFirstLobbyBrowserVisit()) {
        if (Available("LobbySettings")) {
            Context().UI().AddView("LobbySettings");
        }
    }
}

// Needs a non-null lobbyView, which OpenLobbyBrowser checks before calling. UnhookSelectLobby
// removes the same two handlers.
void UIMainMenuHandler::HookSelectLobby() {
    Dodov::View* view = mPrivate->lobbyView;
    view->mOnAnimationEnded.AddHandler(this, &UIMainMenuHandler::OnLobbyAnimationEnded);
    view->mOnAnimationFirstFrame.AddHandler(this, &UIMainMenuHandler::OnLobbyAnimationFirst);
}

// Unlike HookSelectLobby this accepts a null lobbyView: the handlers are then skipped, but the
// browser's state is reset all the same.
void UIMainMenuHandler::UnhookSelectLobby() {
    UIMenuHandlerPrivate& p = *mPrivate;
    p.lobbySubPending = true;
    if (p.lobbyView != nullptr) {
        p.lobbyView->mOnAnimationEnded.RemoveHandler(this,
                                                     &UIMainMenuHandler::OnLobbyAnimationEnded);
        p.lobbyView->mOnAnimationFirstFrame.RemoveHandler(
            this, &UIMainMenuHandler::OnLobbyAnimationFirst);
    }
    p.leftSideActive = true;
    // With these flags down, PollLobbySearch no longer acts on a search, a retry or a join that
    // was under way.
    p.lobbySearchRunning = p.lobbyRefreshPending = p.lobbyJoinAwaited = p.joinAsSpectator = false;
}

// Starts the panel's intro. Its end event calls LobbyIntroEnded, which gives input back and starts
// the first search, so lobbyIntroAnim must hold the id of the animation just played.
void UIMainMenuHandler::LobbyOnActivateActions() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (auto* header = dynamic_cast<Dodov::Label*>(p.lobbyView->GetControl("Header_TXT"))) {
        header->SetText("Lobby Select");
    }
    p.lobbyIntroAnim = ViewAnimations::Play(p.lobbyView, "Select_Lobby_In");
    // The flag keeps the background's animation from starting again when the panel is activated
    // while the browser already counts as shown.
    if (!p.lobbyBrowserShown) {
        ViewAnimations::Play(p.backgroundView, "Filmstrips_On");
    }
    p.lobbyBrowserShown = true;
    // A negative id will match no end event, and input would stay suspended if nothing took the
    // place of that event.
    if (p.lobbyIntroAnim < 0) {
        // Without its intro the panel is ready at once.
        LobbyIntroEnded();
    }
}

// Work that must be done as an animation's first frame appears. While scrolling, the boxes are
// refilled here, so their new texts arrive together with the moved positions; the scrolling
// assignment of lobbies to boxes is used only for direction 1.
void UIMainMenuHandler::OnLobbyAnimationFirst(void*, uint32_t id) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (id == ViewAnimations::kActivated) {
        ChangeSubSelection(0);
        // Every box plays its in-animation at the next fill.
        p.lobbyBoxInAnim.fill(-1);
        p.lobbyBoxOutAnim.fill(-1);
    } else if (ViewAnimations::Is(p.lobbyScrollAnim, id)) {
        UpdateLobbyMenu(p.lobbyScrollDir == 1);
    }
}

// Drives the panel from one stage to the next: activation starts the intro, the intro's end starts
// the search, a scroll's end returns input, and the outro's end tears the lobby down. Each stage
// is recognised by the id stored when its animation was played.
void UIMainMenuHandler::OnLobbyAnimationEnded(void*, uint32_t id) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (id == ViewAnimations::kActivated) {
        LobbyOnActivateActions();
    } else if (ViewAnimations::Is(p.lobbyIntroAnim, id)) {
        LobbyIntroEnded();
    } else if (ViewAnimations::Is(p.lobbyScrollAnim, id)) {
        mSuspended = false;
        p.lobbyScrollAnim = -1;
        ChangeRightSelection(-999);
    } else if (ViewAnimations::Is(p.lobbyOutroAnim, id)) {
        p.lobbyOutroAnim = -1;
        // KillLobby waits for the end of the outro, so the panel is still there while it animates
        // away.
        KillLobby();
    }
}

void UIMainMenuHandler::LobbyIntroEnded() {
    UIMenuHandlerPrivate& p = *mPrivate;
    mSuspended = false;
    StartLobbySearch();
    // -1 means the layout has not been measured. It is measured once, with the controls where the
    // intro left them; if one of the three is missing, the next intro tries again.
    if (p.lobbyBox1X == -1) {
        Dodov::Control* box = GetLobbyBox(1);
        Dodov::Control* knob = p.lobbyView->GetControl("Scrollknob");
        Dodov::Control* bar = p.lobbyView->GetControl("Scrollbar_GRP");
        if (box != nullptr && knob != nullptr && bar != nullptr) {
            p.lobbyBox1X = static_cast<int>(box->GetPosition().x);
            p.knobStart = static_cast<int>(knob->GetPosition().y);
            // The knob's travel is the bar's height less two top margins and two knob heights,
            // each truncated to a whole number first. With a bar of 400, a knob at y 10 and a knob
            // height of 20 it is 400 - 20 - 40 = 340.
            p.knobTravel = static_cast<int>(bar->GetSize().y) -
                           2 * static_cast<int>(knob->GetPosition().y) -
                           2 * static_cast<int>(knob->GetSize().y);
        }
    }
    UpdateLobbyMenu(false);
    p.lobbyIntroAnim = -1;
}

// ---- Filters and searching

void UIMainMenuHandler::GetLobbyOptions() {
    // The filters are taken by position: the first four sub-screen rows that are not kAdvance
    // become region, size, skill and type, in that order. Moving these rows in the sub-screen's
    // file therefore changes which filter each one sets.
    UIMenuHandlerPrivate& p = *mPrivate;
    OptionsContainer* options = mOptions.GameOptions();
    int* filters[] = {&p.lobbyRegionFilter, &p.lobbySizeFilter, &p.lobbySkillFilter,
                      &p.lobbyTypeFilter};
    // A filter whose row is not found, or which is read while there are no game options, stays at
    // -1.
    for (int* filter : filters) {
        *filter = -1;
    }
    size_t found = 0;
    for (int slot = 0; slot < p.subscreen.Slots() && found < 4; ++slot) {
        const int index = p.subscreen.OptionInSlot(slot);
        if (index < 0) {
            break;
        }
        const SubscreenOption& option = p.subscreen.Options()[static_cast<size_t>(index)];
        if (option.type == SubscreenOption::kAdvance) {
            continue;
        }
        *filters[found++] =
            options != nullptr ? MainMenuSubscreen::GetOptionSelection(*options, option) : -1;
    }
    // The type is corrected only when all four rows were found: 3 is kept, 4 becomes 0.
    if (found == 4 && p.lobbyTypeFilter > 3) {
        p.lobbyTypeFilter = 0;
    }
    if (options != nullptr) {
        std::string region;
        std::string skill;
        options->GetOptionString("OPT_STR_LOBBY_SETTING_REGION", &region);
        options->GetOptionString("OPT_STR_LOBBY_SETTING_SKILL", &skill);
        // "Region_0" counts as not chosen, just like an empty setting, and both are replaced by
        // "Region_1".
        if (region.empty() || region == "Region_0") {
            mOptions.SetGameOption("OPT_STR_LOBBY_SETTING_REGION", "Region_1");
        }
        if (skill.empty()) {
            mOptions.SetGameOption("OPT_STR_LOBBY_SETTING_SKILL", "MySkill_1");
        }
        // Read anew instead of copying the locals above, which still hold the values from before
        // the defaults were written.
        options->GetOptionString("OPT_STR_LOBBY_SETTING_REGION", &p.lobbyRegionSetting);
        options->GetOptionString("OPT_STR_LOBBY_SETTING_SKILL", &p.lobbySkillSetting);
    }
    ZOutputFunc("SETTINGS: %s %s\n", p.lobbyRegionSetting.c_str(), p.lobbySkillSetting.c_str());
}

OptionsContainer UIMainMenuHandler::CreateLobbyContainer() const {
    const UIMenuHandlerPrivate& p = *mPrivate;
    OptionsContainer filters;
    // Only a filter of 0 searches any region. Every other value, including the unset -1, asks for
    // "Local".
    filters.SetOptionString("LobbyRegion", p.lobbyRegionFilter != 0 ? "Local" : "Any");
    filters.SetOptionInt("LobbySize", p.lobbySizeFilter);
    filters.SetOptionInt("LobbySkill", p.lobbySkillFilter);
    filters.SetOptionInt("LobbyType_TrainingOrNot", p.lobbyTypeFilter);
    filters.SetOptionString("LobbyMyRegion", p.lobbyRegionSetting);
    filters.SetOptionString("LobbyMySkill", p.lobbySkillSetting);
    return filters;
}

// Does nothing while a search or a join is in progress, so the two never overlap. A started search
// ends in LoadAndParseLobbies, which lowers lobbySearchRunning again.
void UIMainMenuHandler::StartLobbySearch() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (p.lobbySearchRunning || p.lobbyJoinAwaited) {
        return;
    }
    // This search replaces a waiting retry. Because the flag falls before the connection check, a
    // lost connection also ends the automatic retries until something else starts a search.
    p.lobbyRefreshPending = false;
    if (!IsConnected(true)) {
        return;
    }
    // Raised before PrepareLobbySearch, because its failure path runs LoadAndParseLobbies at once
    // and that lowers the flag.
    p.lobbySearchRunning = true;
    SwitchLobbySide(true);
    ClearSubMenuLobbies();
    p.lobbies.Clear();
    // The search, create and settings entries stay grey during the search; LoadAndParseLobbies
    // turns them white again.
    ColourLobbyEntries(kGrey);
    SetLobbyDescription("Searching");
    OptionsContainer filters = CreateLobbyContainer();
    if (!mOnline.LobbyBrowser().PrepareLobbySearch(filters)) {
        // Nothing can search: the browser shows its failed search and tries again later.
        LoadAndParseLobbies(false);
    }
}

// Only sets the timer; PollLobbySearch starts the search itself. Set at 100.0 seconds, a poll at
// 105.0 still waits and the first one after that searches.
void UIMainMenuHandler::StartLobbyResearch() {
    UIMenuHandlerPrivate& p = *mPrivate;
    p.lobbyRefreshPending = true;
    p.lobbyRefreshTimer = mOnline.LobbyBrowser().ClockSeconds();
}

// Checks the retry timer first, then the search, then the join. The helper reports states rather
// than events, so the running and awaited flags decide whether a result is still wanted. Without a
// helper only the timer is handled.
void UIMainMenuHandler::PollLobbySearch() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (p.lobbyRefreshPending &&
        mOnline.LobbyBrowser().ClockSeconds() - p.lobbyRefreshTimer > kResearchSeconds) {
        p.lobbyRefreshPending = false;
        StartLobbySearch();
    }
    LobbyHelper* helper = GetSocialLobbyHelper();
    if (p.lobbySearchRunning && helper != nullptr) {
        if (helper->IsLobbyListReady()) {
            LoadAndParseLobbies(true);
        } else if (helper->DidLobbySearchFail()) {
            LoadAndParseLobbies(false);
            // The failed search has been shown by now. When the helper asks for a restart, its
            // service is shut down and the player is taken back out of the browser.
            if (helper->ShouldRestartLobby()) {
                mOnline.LobbyBrowser().ShutdownLobby();
                p.lobbySearchRunning = false;
                DoMenuAction("ACT_BACK");
            }
        }
    }
    if (p.lobbyJoinAwaited && helper != nullptr) {
        if (helper->DidJoinSucceed()) {
            LobbyResponse(true);
        } else if (helper->DidJoinFail()) {
            LobbyResponse(false);
        }
    }
}

// Ends a search, successful or not: copies the helper's lobbies into the list, refreshes the boxes
// and the count, and sets the retry timer when nothing is listed. A failure goes the same way with
// an empty result, plus a dialog.
void UIMainMenuHandler::LoadAndParseLobbies(bool succeeded) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (p.lobbyView == nullptr) {
        p.lobbySearchRunning = false;
        return;
    }
    std::vector<ListedLobby> found;
    LobbyHelper* helper = GetSocialLobbyHelper();
    if (succeeded && helper != nullptr) {
        const int count = helper->GetNumLobbiesInList();
        for (int i = 0; i < count; ++i) {
            LobbyInfo* info = nullptr;
            // An entry that can't be read is skipped, but the others keep the helper's own index
            // i. If entry 1 of three fails, the second record still carries index 2.
            if (!helper->GetLobbyInfoByIndex(i, &info) || info == nullptr) {
                continue;
            }
            std::map<std::string, std::string> metadata;
            for (const char* key : kLobbyKeys) {
                std::string value;
                // A key the lobby does not have is left out of the map, so FromMetadata can tell a
                // missing value from an empty one.
                if (info->GetMetadataString(key, value)) {
                    metadata[key] = value;
                }
            }
            found.push_back(LobbyList::FromMetadata(metadata, info->GetLobbySize(),
                                                    info->GetNumPlayersInLobby(), i));
        }
    }
    p.lobbies.SetResults(found);
    ColourLobbyEntries(kWhite);
    // Comes after the loop, which reads through the helper's LobbyInfo pointers, and also runs for
    // a failed search.
    if (helper != nullptr) {
        helper->FinishSearch();
    }
    UpdateLobbyMenu(false);
    // Counted from the list after SetResults, not from the entries found, so the text and the
    // retry follow what is really listed.
    const size_t listed = p.lobbies.Lobbies().size();
    if (!succeeded) {
        Context().UI().AddDialog("SearchTimeout", false);
    }
    if (auto* text = dynamic_cast<Dodov::Label*>(p.lobbyView->GetControl("Lobby_Description"))) {
        // SetFormattedText takes writable character pointers, hence the local strings; they must
        // live until the call returns.
        std::string key = LobbyList::CountKey(succeeded ? listed : 0);
        std::string count = std::to_string(succeeded ? listed : 0);
        text->SetFormattedText(&key[0], &count[0]);
    }
    p.lobbySearchRunning = false;
    if (listed == 0) {
        StartLobbyResearch();
    }
    LoadAvatars();
    if (p.inviteDropped) {
        Context().UI().AddDialog("LobbyJoinFail", false);
        p.inviteDropped = p.invitePendingOnReturn = false;
    }
}

// ---- Boxes

Dodov::Control* UIMainMenuHandler::GetLobbyBox(int box) const {
    // Returns null for a closed panel and for numbers outside 1 to 5, so callers must check the
    // result.
    Dodov::View* view = mPrivate->lobbyView;
    if (view == nullptr || box < 1 || box > kBoxes) {
        return nullptr;
    }
    return view->GetControl(BoxControl(box, "_Frame_GRP").c_str());
}

void UIMainMenuHandler::SetLobbyLabel(int box, const char* suffix, const std::string& text,
                                      bool raw) {
    Dodov::View* view = mPrivate->lobbyView;
    // A missing control and one that is not a label both end as null here, and the text is then
    // dropped silently.
    auto* label =
        view != nullptr
            ? dynamic_cast<Dodov::Label*>(view->GetControl(BoxControl(box, suffix).c_str()))
            : nullptr;
    if (label == nullptr) {
        return;
    }
    // Raw is for text that must appear as it is, such as an owner's name; the other callers pass
    // text keys.
    if (raw) {
        label->SetRawText(text.c_str(), true);
    } else {
        label->SetText(text.c_str());
    }
}

void UIMainMenuHandler::SetLobbyDescription(const std::string& key) {
    Dodov::View* view = mPrivate->lobbyView;
    if (view == nullptr) {
        return;
    }
    if (auto* text = dynamic_cast<Dodov::Label*>(view->GetControl("Lobby_Description"))) {
        text->SetText(key.c_str());
    }
}

// Writes the list's current window into the boxes. With an empty list it returns before touching
// them, so the old texts stay in the controls.
void UIMainMenuHandler::UpdateLobbyMenu(bool scrolling) {
    UIMenuHandlerPrivate& p = *mPrivate;
    const LobbyList& list = p.lobbies;
    if (p.lobbyView == nullptr || list.Top() >= list.Count()) {
        return;
    }
    for (int box = 1; box <= kBoxes; ++box) {
        const ListedLobby* lobby = list.At(list.LobbyInBox(box, scrolling));
        if (lobby == nullptr) {
            // A visible box without a lobby ends the whole fill, box 5 included. With two lobbies
            // listed from the top, the loop stops at box 3.
            if (box <= LobbyList::kVisibleBoxes) {
                break;
            }
            continue;
        }
        if (box <= LobbyList::kVisibleBoxes) {
            int64_t& in = p.lobbyBoxInAnim[static_cast<size_t>(box - 1)];
            int64_t& out = p.lobbyBoxOutAnim[static_cast<size_t>(box - 1)];
            // A box comes in only if it has not been shown yet or was on its way out. After a
            // reset to -1 the first fill plays the animation; the next finds a valid id and
            // changes only the texts.
            if (out >= 0 || in < 0) {
                ViewAnimations::Stop(p.lobbyView, &out);
                in = ViewAnimations::Play(p.lobbyView,
                                          Numbered("Select_Lobby_0", box, "_In").c_str());
            }
        }
        SetLobbyLabel(box, "_Lobby_Name_TXT", "LobbyName" + std::to_string(lobby->nameNumber),
                      false);
        for (const char* light : {"_Light_Green_On", "_Light_Green_Off"}) {
            if (auto* sprite = dynamic_cast<Dodov::Sprite*>(
                    p.lobbyView->GetControl(BoxControl(box, light).c_str()))) {
                sprite->SetTexture(kPingOff, 0, 0);
            }
        }
        SetLobbyLabel(box, "_TXT_LBL1", "Region_" + std::to_string(lobby->regionNumber), false);
        // The three arguments are the type, the players present and the lobby's size, in that
        // order; the type's text is limited to 31 bytes.
        std::string format = "LOBBY HEADER {1} {2} {3}";
        std::string type = Cut(Localizer::TextOf("NewType" + std::to_string(lobby->type)), 31);
        std::string players = std::to_string(lobby->players);
        std::string size = std::to_string(lobby->size);
        char* args[] = {&type[0], &players[0], &size[0]};
        if (auto* header = dynamic_cast<Dodov::Label*>(
                p.lobbyView->GetControl(BoxControl(box, "_TXT_LBL2").c_str()))) {
            header->SetFormattedText(&format[0], 3, args);
        }
        SetLobbyLabel(box, "_Name", lobby->ownerName, true);
    }
    UpdateLobbyMenuAssets();
    // The scrollbar's animation plays at the first fill that has lobbies, and the flag stops later
    // fills from repeating it.
    if (!p.lobbyScrollbarShown) {
        ViewAnimations::Play(p.lobbyView, "Select_Lobby_Scrollbar_In");
        p.lobbyScrollbarShown = true;
    }
}

// Refreshes only the avatars, using the resting assignment of lobbies to boxes, so it can run
// without replaying animations or rewriting texts.
void UIMainMenuHandler::UpdateLobbyMenuAssets() {
    UIMenuHandlerPrivate& p = *mPrivate;
    const LobbyList& list = p.lobbies;
    if (p.lobbyView == nullptr || list.Top() >= list.Count()) {
        return;
    }
    for (int box = 1; box <= kBoxes; ++box) {
        const ListedLobby* lobby = list.At(list.LobbyInBox(box, false));
        auto* sprite = dynamic_cast<Dodov::Sprite*>(
            p.lobbyView->GetControl(BoxControl(box, "_Avatar").c_str()));
        if (lobby == nullptr || sprite == nullptr) {
            continue;
        }
        // A texture id below 1 means there is no avatar to show, so the placeholder is used.
        if (lobby->avatarTexture < 1) {
            sprite->SetTexture(kNoAvatar, 0, 0);
        } else if (sprite->GetExternalID() != static_cast<unsigned>(lobby->avatarTexture)) {
            sprite->SetTexture(0u, kAvatarFlag, static_cast<unsigned>(lobby->avatarTexture));
        }
    }
}

// Colours only the three action entries; the filter rows keep their colour. The entries belong to
// the menu's own view, mView, not to the lobby panel.
void UIMainMenuHandler::ColourLobbyEntries(unsigned colour) {
    UIMenuHandlerPrivate& p = *mPrivate;
    for (int slot = 0; slot < p.subscreen.Slots(); ++slot) {
        const int index = p.subscreen.OptionInSlot(slot);
        if (index < 0 || !p.slots[static_cast<size_t>(slot)] || mView == nullptr) {
            continue;
        }
        const std::string& word = p.subscreen.Options()[static_cast<size_t>(index)].keyword;
        if (word != "ACT_LOBBY_SEARCH" && word != "ACT_LOBBY_CREATE" &&
            word != "ACT_LOBBY_SETTINGS") {
            continue;
        }
        const Dodov::RemapDataPtr& clones = p.slots[static_cast<size_t>(slot)];
        // Each slot's controls are clones, so the text is found through the slot's map from the
        // template name "AdvTxt" to the clone's id.
        const auto it = clones->mNameMap.find("AdvTxt");
        if (it == clones->mNameMap.end()) {
            continue;
        }
        if (auto* text =
                dynamic_cast<Dodov::Label*>(mView->GetControl(static_cast<unsigned>(it->second)))) {
            text->SetColor(colour);
        }
    }
}

// Only turns the entries white once the lobby is no longer busy; greying them is left to the code
// that starts the work.
void UIMainMenuHandler::LobbyTextCheck() {
    if (!LobbyBusy()) {
        ColourLobbyEntries(kWhite);
    }
}
