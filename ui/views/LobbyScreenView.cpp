/*
 * Draws the lobby on its bound view and moves the box cursor over it, reading the lobby from
 * LobbyRoom and sending messages to other screens through the UI context. Bind comes first and
 * marks the boxes as out and unfilled. Redraw then goes from the header through DrawBox to DrawVS
 * for the arrows, and marks of what is shown let an animation play just when its mark changes.
 * CursorMove may scroll the grid, which keeps the arrows and the highlight down until ScrollEnded
 * brings them back.
 */
#include "ui/views/LobbyScreenView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyPingText.h"
#include "system/Network/LobbyPlayer.h"
#include "system/Network/LobbyRoom.h"
#include "system/Network/UserId.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/UIAvatar.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kOnline = "Textures/Online/";
constexpr uint32_t kGrey = 0xFF777777u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr const char* kNoAvatar = "Textures/Online/avatar_none01.png";
// The render flag of a program texture from the avatar list (UIAvatar).
constexpr Dodov::RenderFlags kAvatarFlag = 0x10;
// The knob's travel: the track less twice the knob.
constexpr float kKnobTrack = 360.0f;
// The lobby's option menus, in the order they are told.
const char* const kOptionViews[] = {"LobbyCreate", "LobbyWait", "LobbyWaitHost"};

// Control names count boxes from 1, while the box arrays count from 0; callers pass box + 1.
std::string BoxName(int n, const char* suffix) {
    return "P" + std::to_string(n) + suffix;
}

// The cast gives null for a missing control as well as for one that is no sprite, so a view
// without the control is left alone.
void SpriteTexture(Dodov::View* view, const std::string& control, const std::string& texture) {
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(view->GetControl(control.c_str()))) {
        sprite->SetTexture(texture.c_str(), 0, 0);
    }
}

// Formats a localisation key with arguments into the label.
void Formatted(Dodov::Label* label, std::string key, std::vector<std::string> args) {
    // SetFormattedText takes writable char pointers, so key and args are the function's own
    // copies. The pointers stay good because args is not changed after they are collected.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(&arg[0]);
    }
    label->SetFormattedText(&key[0], static_cast<int>(argv.size()), argv.data());
}

// The file names of a ping light's two pictures, without their folder, and the matching text
// colour.
struct PingLook {
    const char* off;
    const char* on;
    uint32_t color;
};

// A colour name other than green or yellow falls through to red.
PingLook LookFor(int32_t ping, int32_t jitter) {
    const std::string color = LobbyPingText::ColorForPing(ping, jitter);
    if (color == "PingColorGreen") {
        return {"ping_light_green_off01.png", "ping_light_green_on01.png", 0xFF00FF00u};
    }
    if (color == "PingColorYellow") {
        return {"ping_light_yellow_off01.png", "ping_light_yellow_on01.png", 0xFFFFFF00u};
    }
    return {"ping_light_red_off01.png", "ping_light_red_on01.png", 0xFFFF0000u};
}

}  // namespace

// Takes the view and room without owning them. A null view is accepted: the state is still reset,
// and the methods that test mView then do nothing.
void LobbyScreenView::Bind(Dodov::View* view, LobbyRoom* room) {
    mView = view;
    mRoom = room;
    mBoxIn.fill(false);
    mMicShown.fill(false);
    // No slot is -1, so the first draw of a filled box counts as another member and happens even
    // when the record is not dirty.
    mShownSlot.fill(-1);
    mLeaving = false;
    mPlayerSelectAnim = mFramesUpAnim = mFramesDownAnim = -1;
    mCursor.Reset();
    if (mView == nullptr) {
        return;
    }
    if (Dodov::Control* knob = mView->GetControl("Scrollknob")) {
        // Position and height are cut to whole units. A knob 30 high leaves a range of 360 - 60 =
        // 300.
        mKnobTopY = static_cast<float>(static_cast<int>(knob->GetPosition().y));
        mKnobRange = kKnobTrack - 2.0f * static_cast<float>(static_cast<int>(knob->GetSize().y));
    }
    for (int n = 1; n <= kBoxes; ++n) {
        SpriteTexture(mView, BoxName(n, "_Avatar"), kNoAvatar);
    }
}

void LobbyScreenView::Play(const char* animation) {
    if (mView != nullptr) {
        ViewAnimations::Play(mView, animation);
    }
}

// Each of the three menus is addressed, whichever of them is open.
void LobbyScreenView::SendMsgToOptions(int code, int value) {
    for (const char* name : kOptionViews) {
        mContext->UI().SendMsgToView(
            name, MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{code, value}), false);
    }
}

void LobbyScreenView::SendMsgToMainMenu(int code, int value) {
    // Messages reach handlers by their own name: the main menu's is "MainMenu".
    mContext->UI().SendMsgToView(
        "MainMenu", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{code, value}), false);
}

// Needs a bound view. Raw text goes to the label through SetReallyRawText, as member names and
// blanks do; other text goes through SetText, which the callers here also give localisation keys.
void LobbyScreenView::SetLabel(int n, const char* suffix, const std::string& text, bool raw) {
    auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, suffix).c_str()));
    if (label == nullptr) {
        return;
    }
    if (raw) {
        label->SetReallyRawText(text.c_str());
    } else {
        label->SetText(text.c_str());
    }
}

// Draws the header texts and no boxes, so a scroll can call it apart from Redraw. During a match
// it leaves the view alone.
void LobbyScreenView::MajorAssetsChanged() {
    if (mView == nullptr || mRoom == nullptr || mRoom->InGame()) {
        return;
    }
    const LobbyOption& lobby = mRoom->Lobby();
    if (auto* name = dynamic_cast<Dodov::Label*>(mView->GetControl("Lobby_Name_TXT"))) {
        name->SetText(("LobbyName" + std::to_string(lobby.nameNumber)).c_str());
    }
    if (auto* header = dynamic_cast<Dodov::Label*>(mView->GetControl("Header_TXT"))) {
        header->SetText("Online Lobby");
    }
    if (auto* help = dynamic_cast<Dodov::Label*>(mView->GetControl("Help_Frame_Text"))) {
        help->SetText("LOBBY_HELP");
    }
    const int host = lobby.hostIndex;
    if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl("Host_Name"))) {
        // The host index may name nobody; outside the box range the label is blanked instead of
        // reading past the players.
        label->SetReallyRawText(host >= 0 && host < kBoxes ? lobby.players[host].name.c_str() : "");
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl("Host_TXT_LBL1"))) {
        // The type's own name, then the member count of the lobby's places.
        const std::string type = "NewType" + std::to_string(std::max(0, lobby.lobbyType));
        Formatted(label, "LOBBY HEADER {1} {2} {3}",
                  {Localizer::TextOf(type), std::to_string(lobby.playerCount),
                   std::to_string(lobby.lobbySize)});
    }
}

void LobbyScreenView::AssetsChanged() {
    Redraw();
}

// Boxes are drawn without force, so a member whose record is not dirty and who keeps the same box
// costs nothing.
void LobbyScreenView::Redraw() {
    if (mView == nullptr || mRoom == nullptr || mRoom->InGame()) {
        return;
    }
    MajorAssetsChanged();
    // Goes over the boxes past the visible ones as well; DrawBox puts those out.
    for (int box = 0; box < kBoxes; ++box) {
        DrawBox(box, false);
    }
    DrawVS();
}

// The mark keeps the slide from playing again on each redraw of a box that is already in.
void LobbyScreenView::BoxIn(int box) {
    if (!mBoxIn[static_cast<size_t>(box)]) {
        mBoxIn[static_cast<size_t>(box)] = true;
        ViewAnimations::Play(mView, ("Player_0" + std::to_string(box + 1) + "_In").c_str());
    }
}

void LobbyScreenView::BoxOut(int box) {
    if (mBoxIn[static_cast<size_t>(box)]) {
        mBoxIn[static_cast<size_t>(box)] = false;
        ViewAnimations::Play(mView, ("Player_0" + std::to_string(box + 1) + "_Out").c_str());
    }
    // Done even when the box was already out, so marks and pictures left in it are cleared too.
    ClearBox(box);
}

// Empties the contents but leaves the frame where it is: a place in the lobby without a member
// keeps its frame. The off animations play just for icons marked as shown.
void LobbyScreenView::ClearBox(int box) {
    const int n = box + 1;
    for (const char* suffix : {"_Name", "_TXT_LBL1", "_TXT_LBL2", "_TXT_LBL2_COLOR"}) {
        SetLabel(n, suffix, "", true);
    }
    if (mFistShown[static_cast<size_t>(box)]) {
        ViewAnimations::Play(mView, BoxName(n, "_Fist_Off").c_str());
    }
    if (mCrownMark[static_cast<size_t>(box)]) {
        ViewAnimations::Play(mView, BoxName(n, "_Crown_Off").c_str());
    }
    if (mMicShown[static_cast<size_t>(box)]) {
        ViewAnimations::Play(mView, BoxName(n, "_Mic_Off").c_str());
    }
    mFistShown[static_cast<size_t>(box)] = mCrownMark[static_cast<size_t>(box)] = false;
    mMicShown[static_cast<size_t>(box)] = false;
    // Forgetting the slot makes the next member drawn here count as new, even with a clean record.
    mShownSlot[static_cast<size_t>(box)] = -1;
    DrawAvatar(box, 0);
    // Both light sprites get the same dark picture, so the light looks off whichever of them is
    // showing.
    SpriteTexture(mView, BoxName(n, "_Light_Off"), std::string(kOnline) + "ping_light_off01.png");
    SpriteTexture(mView, BoxName(n, "_Light_On"), std::string(kOnline) + "ping_light_off01.png");
}

void LobbyScreenView::DrawBox(int box, bool force) {
    const LobbyOption& lobby = mRoom->Lobby();
    const int n = box + 1;
    // The box shows the lobby position of its place in the scrolled grid.
    const int position = box + 2 * mCursor.rowOffset;
    // With a row offset of 1, box 0 shows position 2 and box 1 position 3. Boxes beyond the
    // visible ones, the lobby's places or the slot table slide out.
    if (box >= kVisibleBoxes || position >= lobby.lobbySize || position >= kBoxes) {
        BoxOut(box);
        return;
    }
    BoxIn(box);
    // Two steps lead to the member: the position on the grid gives a slot, and the slot is the
    // index into the lobby's players.
    const int slot = mRoom->BoxSlots()[static_cast<size_t>(position)];
    if (slot < 0 || slot >= LobbyOption::kShownSlots) {
        ClearBox(box);
        return;
    }
    // Taken as a writable reference because drawing uses up the record's pingValid and dirty
    // flags.
    LobbyPlayer& player = mRoom->Lobby().players[static_cast<size_t>(slot)];
    // A box that now shows another member (the grid scrolled, the order changed) takes that
    // member's lights whatever its record says about them.
    const bool otherMember = mShownSlot[static_cast<size_t>(box)] != slot;
    // A change to a record shows up on a normal redraw only if dirty was set with it.
    if (!player.dirty && !force && !otherMember) {
        return;
    }
    mShownSlot[static_cast<size_t>(box)] = slot;
    SetLabel(n, "_Name", player.name, true);
    std::string inGame;
    // The member is tested before its metadata is read, and just the exact text "true" counts as
    // playing.
    const bool playing = player.member != nullptr &&
                         player.member->GetPerUserMetadata("InGame", inGame) && inGame == "true";
    if (auto* first =
            dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL1").c_str()))) {
        first->SetColor(playing ? kGrey : kWhite);
    }
    std::string key = "Wins: {1}/{2}";
    std::vector<std::string> args = {std::to_string(player.wins), std::to_string(player.plays)};
    // The null test matters: with no king, a record without a member would otherwise match a null
    // king.
    const bool king =
        mRoom->IsQuarters() && player.member != nullptr && player.member == mRoom->Crown().king;
    if (mRoom->IsTraining()) {
        key = "NewType3";
        args.clear();
    } else if (mRoom->IsQuarters()) {
        key = king ? "Streak {1} King" : "Streak {1}";
        // The king's running streak comes from the crown; other members show their own best
        // streak.
        args = {std::to_string(king ? mRoom->Crown().streak : player.bestStreak)};
    }
    auto* second = dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL2").c_str()));
    auto* first = dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL1").c_str()));
    auto* pingText =
        dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL2_COLOR").c_str()));
    // The player's own box has room for both location and record, as it shows no ping. The other
    // boxes use the second line for the ping, so their first line shows the location or the
    // record, by info page.
    if (slot == lobby.selfIndex) {
        if (first != nullptr) {
            first->SetText(player.location.c_str());
        }
        if (second != nullptr) {
            Formatted(second, key, args);
        }
        if (pingText != nullptr) {
            pingText->SetReallyRawText("");
        }
        SpriteTexture(mView, BoxName(n, "_Light_Off"),
                      std::string(kOnline) + "ping_light_off01.png");
        SpriteTexture(mView, BoxName(n, "_Light_On"),
                      std::string(kOnline) + "ping_light_off01.png");
    } else {
        if (first != nullptr) {
            if (mRoom->InfoPage() == 1) {
                first->SetText(player.location.c_str());
            } else {
                Formatted(first, key, args);
            }
        }
        if (second != nullptr) {
            second->SetReallyRawText("");
        }
        // A new ping restarts the light once and is then marked as used. Without the flag each
        // redraw of a dirty record would restart the animation; the ping text below is written
        // regardless.
        if (player.pingValid || otherMember) {
            player.pingValid = false;
            ViewAnimations::Play(mView, BoxName(n, "_Ping_Light").c_str());
            const PingLook look = LookFor(player.ping, player.jitter);
            SpriteTexture(mView, BoxName(n, "_Light_Off"), std::string(kOnline) + look.off);
            SpriteTexture(mView, BoxName(n, "_Light_On"), std::string(kOnline) + look.on);
            if (pingText != nullptr) {
                pingText->SetColor(look.color);
            }
        }
        if (pingText != nullptr) {
            pingText->SetReallyRawText(
                LobbyPingText::BoxText(player.ping, player.jitter, player.onWifi).c_str());
        }
    }
    DrawIcons(box, player, king);
    DrawAvatar(box, player.avatarIndex);
    // Cleared after the drawing, so the next Redraw skips this member until something changes.
    player.dirty = false;
}

// Compares each icon's wanted state with its shown mark and plays an animation for the
// differences, so a repeated call with the same state plays nothing.
void LobbyScreenView::DrawIcons(int box, const LobbyPlayer& player, bool king) {
    const int n = box + 1;
    const size_t b = static_cast<size_t>(box);
    if (player.hasMic != mMicShown[b]) {
        ViewAnimations::Play(mView, BoxName(n, player.hasMic ? "_Mic_On" : "_Mic_Off").c_str());
        mMicShown[b] = player.hasMic;
    }
    if (player.ready != mFistShown[b]) {
        ViewAnimations::Play(mView, BoxName(n, player.ready ? "_Fist_On" : "_Fist_Off").c_str());
        mFistShown[b] = player.ready;
    }
    if (king != mCrownMark[b]) {
        ViewAnimations::Play(mView, BoxName(n, king ? "_Crown_On" : "_Crown_Off").c_str());
        mCrownMark[b] = king;
    }
}

// The sprite's external id tells which avatar it holds, so the same texture is not set twice. Id 0
// stands for a sprite without an avatar list texture, and -2 or 0 as the wanted avatar leads to
// the empty picture.
void LobbyScreenView::DrawAvatar(int box, int32_t avatar) {
    auto* sprite =
        dynamic_cast<Dodov::Sprite*>(mView->GetControl(BoxName(box + 1, "_Avatar").c_str()));
    if (sprite == nullptr) {
        return;
    }
    // Ids from 1 name the avatar list's textures; anything else shows the empty picture.
    if (avatar <= 0) {
        if (sprite->GetExternalID() != 0) {
            sprite->SetTexture(kNoAvatar, 0, 0);
        }
    } else if (sprite->GetExternalID() != static_cast<unsigned>(avatar)) {
        sprite->SetTexture(0u, kAvatarFlag, static_cast<unsigned>(avatar));
    }
}

// Arrow a joins two neighbouring positions of the scrolled grid: arrow 2 with a row offset of 1
// joins positions 4 and 5.
void LobbyScreenView::DrawVS() {
    const LobbyOption& lobby = mRoom->Lobby();
    const int arrows = mRoom->IsQuarters() ? 1 : 3;
    for (int a = 1; a <= 4; ++a) {
        const int position = 2 * (a - 1 + mCursor.rowOffset);
        // The loop still visits arrows beyond the count in use; their slots become -1, which turns
        // off one left showing from another lobby type.
        const bool inside = a <= arrows && position + 1 < kBoxes;
        const int left = inside ? mRoom->BoxSlots()[static_cast<size_t>(position)] : -1;
        const int right = inside ? mRoom->BoxSlots()[static_cast<size_t>(position + 1)] : -1;
        // While a scroll runs the arrows are down; they come back when it ends.
        const bool scrolling = Scrolling();
        bool shown = false;
        if (!scrolling && left >= 0 && left < kBoxes && right >= 0 && right < kBoxes) {
            const LobbyPlayer& p1 = lobby.players[static_cast<size_t>(left)];
            const LobbyPlayer& p2 = lobby.players[static_cast<size_t>(right)];
            // It is enough that one of the two names the other as opponent. The null tests keep an
            // absent opponent from matching an absent member.
            const bool paired =
                p1.member != nullptr && p2.member != nullptr &&
                (p1.currentOpponent == p2.member || p2.currentOpponent == p1.member);
            shown = paired && p1.ready && p2.ready;
        }
        // The arrow plays on a change alone, so DrawVS may be called as often as needed.
        if (shown != mVSShown[static_cast<size_t>(a - 1)]) {
            mVSShown[static_cast<size_t>(a - 1)] = shown;
            ViewAnimations::Play(
                mView, ("VS_Arrow_0" + std::to_string(a) + (shown ? "_On" : "_Off")).c_str());
        }
    }
}

void LobbyScreenView::CountdownDigits(int32_t beforeTens, int32_t beforeOnes, int32_t afterTens,
                                      int32_t afterOnes) {
    if (mView == nullptr) {
        return;
    }
    // A digit outside 0 to 9 is held at the nearest end, so the name is always one of ten per
    // side: 7 gives "07_Left.png" in the online folder.
    const auto digit = [](int32_t d, const char* side) {
        return std::string(kOnline) + "0" + std::to_string(std::clamp(d, 0, 9)) + side;
    };
    SpriteTexture(mView, "01_Left", digit(beforeTens, "_Left.png"));
    SpriteTexture(mView, "01_Right", digit(beforeOnes, "_Right.png"));
    SpriteTexture(mView, "02_Left", digit(afterTens, "_Left.png"));
    SpriteTexture(mView, "02_Right", digit(afterOnes, "_Right.png"));
}

// Sends the four texts one message at a time, each paired with the name of its label.
void LobbyScreenView::SendPingTexts(const PingConfirm& confirm) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"PingValueTXT", &confirm.pingText},
        {"GGPOSuggestValueTXT", &confirm.delayText},
        {"Header_Text", &confirm.hostName},
        {"Opponent_Text", &confirm.opponentName}};
    for (const auto& text : texts) {
        mContext->UI().SendMsgToView(
            "PingConfirm", MakeUIMessage<UIMSG_SET_LABEL>(UIMessagePair{text.first, *text.second}),
            true);
    }
}

void LobbyScreenView::ShowPingConfirm(const PingConfirm& confirm) {
    mContext->UI().RemoveView("LobbyPickedHost");
    mContext->UI().RemoveView("LobbyPicked");
    // The view is added before the texts are sent, since they are messages to that view.
    mContext->UI().AddView("PingConfirmLobby");
    mPingShown = true;
    SendPingTexts(confirm);
}

void LobbyScreenView::UpdatePingConfirm(const PingConfirm& confirm) {
    // Ping updates may arrive while no confirmation is up; they are dropped here.
    if (mPingShown) {
        SendPingTexts(confirm);
    }
}

void LobbyScreenView::HidePingConfirm() {
    if (mPingShown) {
        mPingShown = false;
        mContext->UI().RemoveView("PingConfirm");
    }
}

void LobbyScreenView::ShowSpecConfirm() {
    // The dialogs share the name "Dialog" for removal, so the old one must go before the new one
    // is added; removing afterwards would address the new one too.
    HideConfirms();
    mContext->UI().RemoveView("LobbyPickedHost");
    mContext->UI().RemoveView("LobbyPicked");
    mContext->UI().AddDialog("Spectating Soon", true);
    mSpecShown = true;
}

void LobbyScreenView::ShowCrownConfirm() {
    // Replaces an earlier crown dialog instead of stacking a second one. A ping confirmation is
    // not touched here.
    if (mCrownShown) {
        mContext->UI().RemoveView("Dialog");
    }
    mContext->UI().RemoveView("LobbyPickedHost");
    mContext->UI().RemoveView("LobbyPicked");
    mContext->UI().AddDialog("LoseCrown", false);
    mCrownShown = true;
}

// The spectator and crown dialogs share one removal, so both marks are cleared together. It may be
// called with nothing up: the marks guard the ping view and the dialog.
void LobbyScreenView::HideConfirms() {
    HidePingConfirm();
    if (mSpecShown || mCrownShown) {
        mSpecShown = mCrownShown = false;
        mContext->UI().RemoveView("Dialog");
    }
    mContext->UI().RemoveView("LobbyQuit");
}

void LobbyScreenView::ShowCreationWait() {
    mContext->UI().AddDialog("LobbyWait", true);
}

void LobbyScreenView::HideCreationWait() {
    // The waiting dialog is ended by a command to it, not by RemoveView as the confirmations are.
    mContext->UI().SendMsgToView("Dialog", MakeUIMessage<UIMSG_COMMAND>(std::string("killblock")),
                                 true);
}

void LobbyScreenView::OpenLobbyMenu(bool host) {
    // The lobby is made: the creation menu gives way to the waiting one.
    mContext->UI().RemoveView("LobbyCreate");
    mContext->UI().AddView(host ? "LobbyWaitHost" : "LobbyWait");
}

void LobbyScreenView::OpenDialog(const char* name) {
    mContext->UI().AddDialog(name, false);
}

// Plays the lobby out in two ways: for a match, box contents and cursor state are kept for the
// return; for good, boxes, cursor and avatar pictures are reset.
void LobbyScreenView::Leaving(bool toMatch) {
    if (mView == nullptr) {
        return;
    }
    mLeaving = !toMatch;
    // Leaving for good: the lobby's option screens and dialogs close themselves once.
    mContext->UI().SetLeftLobby(!toMatch);
    if (toMatch) {
        // The lobby's own menus close for the match; the main menu and a ping confirmation
        // still up hear that the lobby left for one.
        for (const char* name : kOptionViews) {
            mContext->UI().RemoveView(name);
        }
        for (const char* name :
             {"MainMenu", "LobbyCreate", "LobbyWait", "LobbyWaitHost", "PingConfirm"}) {
            mContext->UI().SendMsgToView(
                name, MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{15, 0}), false);
        }
    }
    // Either sign is enough to take the highlight down: a running highlight animation, or a cursor
    // that stands on the grid.
    if (mPlayerSelectAnim >= 0 || mCursor.OnGrid()) {
        ViewAnimations::Stop(mView, &mPlayerSelectAnim);
        ViewAnimations::Play(mView, "Player_Select_Off");
    }
    mLobbyOutAnim = ViewAnimations::Play(mView, "Lobby_Out");
    ViewAnimations::Play(mView, "Numbers_Off");
    // Into a match the boxes of the lobby's places slide out and keep their contents (they are
    // redrawn on return); out of the lobby every box is emptied as well.
    const int places = mRoom != nullptr ? std::min<int>(mRoom->Lobby().lobbySize, kBoxes) : 0;
    for (int box = 0; box < kBoxes; ++box) {
        if (!toMatch) {
            BoxOut(box);
        } else if (box < places && mBoxIn[static_cast<size_t>(box)]) {
            // Clears the slide mark but not the shown slot, so on return BoxIn slides the frame in
            // again.
            mBoxIn[static_cast<size_t>(box)] = false;
            ViewAnimations::Play(mView, ("Player_0" + std::to_string(box + 1) + "_Out").c_str());
        }
    }
    for (int a = 0; a < 4; ++a) {
        if (mVSShown[static_cast<size_t>(a)]) {
            // With the marks cleared, DrawVS can turn the arrows on again when the lobby comes
            // back.
            mVSShown[static_cast<size_t>(a)] = false;
            ViewAnimations::Play(mView, ("VS_Arrow_0" + std::to_string(a + 1) + "_Off").c_str());
        }
    }
    // The knob goes back to the height that Bind read; its x is kept.
    if (Dodov::Control* knob = mView->GetControl("Scrollknob")) {
        knob->SetPosition(VectorMath::Vector2{knob->GetPosition().x, mKnobTopY});
    }
    if (mRoom != nullptr && mRoom->Lobby().lobbySize > 5) {
        ViewAnimations::Play(mView, "Lobby_Scrollbar_Out");
    }
    if (!toMatch) {
        // The next lobby starts with a fresh grid and fresh avatar pictures.
        mCursor.Reset();
        UIAvatar::Clear();
    } else if (UIHandler* menu = mContext->UI().GetActiveView("MainMenu_New")) {
        // The main menu's message line goes with the lobby; "MessageShow" brings it back.
        ViewAnimations::Play(menu->GetView(), "MessageHide");
    }
}

// Handles a select on the current box, or a move that may scroll the grid. A scroll redraws the
// boxes at once and leaves the highlight to ScrollEnded.
void LobbyScreenView::CursorMove(int move) {
    if (mView == nullptr || mRoom == nullptr) {
        return;
    }
    LobbyOption& lobby = mRoom->Lobby();
    if (move == LobbyBoxCursor::kSelect) {
        // Near the start of a match the choice is closed, for the host's menu as well as for the
        // player's own box.
        if (mRoom->TooLateToChange() || mRoom->TooLateToSetReady()) {
            return;
        }
        const int position = mCursor.current;
        // The range tests come before the slot lookup, because the cursor may stand outside the
        // slot table.
        const bool own = position >= 0 && position < lobby.playerCount && position < kBoxes &&
                         mRoom->BoxSlots()[static_cast<size_t>(position)] == lobby.selfIndex;
        if (own) {
            // The player's own box sends kind 23 to the lobby handler. Elsewhere a host gets the
            // picked-player menu, and other members get nothing.
            mContext->UI().SendMsgToView(
                "Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{23, 0}), false);
        } else if (lobby.isHost) {
            mContext->UI().AddView("LobbyPickedHost");
        }
        return;
    }
    const LobbyBoxCursor::Result result = mCursor.Apply(move, lobby.lobbySize);
    ZOutputFunc("LastBox:%d CurrentBox:%d BoxOffset:%d\n", mCursor.last + 1, mCursor.current + 1,
                mCursor.rowOffset);
    if (result.scroll != 0) {
        // The grid shows other positions now: every box is drawn again under the scroll.
        int64_t* anim = result.scroll > 0 ? &mFramesUpAnim : &mFramesDownAnim;
        *anim = ViewAnimations::Play(mView,
                                     result.scroll > 0 ? "Lobby_Frames_Up" : "Lobby_Frames_Down");
        if (*anim < 0) {
            *anim = 0;  // no animation to wait for: the scroll ends at once below
        }
        // The animation's handle is stored before this call, so that DrawVS finds the scroll
        // running and takes the arrows down.
        DrawVS();
        MajorAssetsChanged();
        for (int box = 0; box < kBoxes; ++box) {
            // Forced, because a scroll changes which position a box stands for even where the
            // records are clean.
            DrawBox(box, true);
        }
        if (*anim == 0) {
            // ScrollEnded already updates the cursor box, so the return avoids doing it twice.
            ScrollEnded(0);
            return;
        }
    }
    if (result.moved || result.scroll != 0) {
        // After a scroll the highlight is taken down for now; after a plain move it is drawn at
        // the new box.
        UpdateBox(result.scroll != 0);
    }
}

// Answers whether the ended animation was one of the two scrolls; id 0 accepts whichever is
// running, for a scroll that had no animation to play.
bool LobbyScreenView::ScrollEnded(uint32_t animationId) {
    int64_t* ended = nullptr;
    for (int64_t* anim : {&mFramesUpAnim, &mFramesDownAnim}) {
        if (*anim >= 0 && (animationId == 0 || ViewAnimations::Is(*anim, animationId))) {
            ended = anim;
        }
    }
    if (ended == nullptr) {
        return false;
    }
    *ended = -1;
    // The handle is already cleared here, so DrawVS can show the arrows again; then the highlight
    // returns at the box where the scroll left the cursor.
    DrawVS();
    UpdateBox(false);
    return true;
}

// Moves the highlight, the scroll knob and, where wanted, the clipboard text to the cursor's
// place. During a scroll the highlight stays off until the call from ScrollEnded.
void LobbyScreenView::UpdateBox(bool scrolled) {
    if (mView == nullptr) {
        return;
    }
    // Skipped for the call that starts a scroll, so one scroll copies the text once, when it ends.
    if (mCursor.OnGrid() && !scrolled && mRoom != nullptr &&
        ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        // For players who read the screen through other tools: the box under the cursor as
        // text, with the important-text clipboard on.
        const LobbyOption& lobby = mRoom->Lobby();
        // Stays the text for a place that has no member.
        std::string text = "(blank box)";
        const int position = mCursor.current;
        const int slot = position < kBoxes ? mRoom->BoxSlots()[static_cast<size_t>(position)] : -1;
        if (position < lobby.playerCount && slot >= 0 && slot < kBoxes) {
            ZOutputFunc("Current box pos %d\n", position);
            const LobbyPlayer& player = lobby.players[static_cast<size_t>(slot)];
            char line[160];
            // snprintf stops at the buffer's size, so a very long name shortens the line instead
            // of overrunning it.
            std::snprintf(line, sizeof line, "%s : %d/%d wins : ping %d", player.name.c_str(),
                          player.wins, player.plays, player.ping);
            text = line;
        }
        ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
    }
    // The old highlight is stopped first, or it would go on beside the one started below.
    if (mPlayerSelectAnim >= 0) {
        ViewAnimations::Stop(mView, &mPlayerSelectAnim);
    }
    if (scrolled) {
        // Drawn again where the scroll leaves it.
        ViewAnimations::Play(mView, "Player_Select_Off");
    } else if (!mCursor.OnGrid()) {
        ViewAnimations::Play(mView, "Player_Select_Off");
        // Off the grid, the option menus are told the cursor's value with kind 3.
        SendMsgToOptions(3, mCursor.current);
    } else {
        const std::string name = "Player_Select_0" + std::to_string(mCursor.ScreenNumber());
        mPlayerSelectAnim = ViewAnimations::Play(mView, name.c_str());
    }
    UpdateScrollbar();
}

// Needs a bound view, which both callers have tested. Called after the cursor has changed, as the
// knob's height comes from its current position and the lobby size.
void LobbyScreenView::UpdateScrollbar() {
    Dodov::Control* knob = mView->GetControl("Scrollknob");
    if (knob == nullptr || mRoom == nullptr) {
        return;
    }
    const float y =
        LobbyBoxCursor::KnobY(mKnobTopY, mKnobRange, mCursor.current, mRoom->Lobby().lobbySize);
    knob->SetPosition(VectorMath::Vector2{knob->GetPosition().x, y});
}

void LobbyScreenView::LobbySizeChanged(int oldSize) {
    if (mView == nullptr || mRoom == nullptr) {
        return;
    }
    const int size = mRoom->Lobby().lobbySize;
    // Tested before the reset, while the cursor still tells whether a highlight or a scrolled grid
    // was up.
    if (mCursor.OnGrid() || mCursor.rowOffset != 0) {
        ViewAnimations::Stop(mView, &mPlayerSelectAnim);
        ViewAnimations::Play(mView, "Player_Select_Off");
    }
    mCursor.Reset();
    // The scrollbar moves only when the size crosses the number of visible boxes; a change on one
    // side of it plays nothing.
    if (oldSize <= kVisibleBoxes && size > kVisibleBoxes) {
        ViewAnimations::Play(mView, "Lobby_Scrollbar_In");
    } else if (oldSize > kVisibleBoxes && size <= kVisibleBoxes) {
        ViewAnimations::Play(mView, "Lobby_Scrollbar_Out");
    }
    UpdateScrollbar();
    // Comes last, so the boxes are drawn with the new size and the reset row offset.
    Redraw();
}

// Slides in the frames of the lobby's visible places without filling them; boxes already in are
// left alone.
void LobbyScreenView::ForceBoxesIn() {
    if (mView == nullptr || mRoom == nullptr) {
        return;
    }
    for (int box = 0; box < std::min(mRoom->Lobby().lobbySize, kVisibleBoxes); ++box) {
        BoxIn(box);
    }
}
