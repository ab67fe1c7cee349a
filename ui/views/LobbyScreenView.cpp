#include "ui/views/LobbyScreenView.h"

#include <algorithm>
#include <vector>

#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyPingText.h"
#include "system/Network/LobbyRoom.h"
#include "system/Network/UserId.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/Localizer.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UIScreenContext.h"
#include "ui/views/VantorelleUI.h"
#include "ui/views/ViewAnimations.h"

namespace {

constexpr const char* kOnline = "Textures/Online/";
constexpr uint32_t kGrey = 0xFF777777u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The lobby's option menus, in the order they are told.
const char* const kOptionViews[] = {"LobbyCreate", "LobbyWait", "LobbyWaitHost"};

std::string BoxName(int n, const char* suffix) {
    return "P" + std::to_string(n) + suffix;
}

void Texture(Dodov::View* view, const std::string& control, const std::string& texture) {
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(view->GetControl(control.c_str()))) {
        sprite->SetTexture(texture.c_str(), 0, 0);
    }
}

// Formats a localisation key with arguments into the label.
void Formatted(Dodov::Label* label, std::string key, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(&arg[0]);
    }
    label->SetFormattedText(&key[0], static_cast<int>(argv.size()), argv.data());
}

struct PingLook {
    const char* off;
    const char* on;
    uint32_t color;
};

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

void LobbyScreenView::Bind(Dodov::View* view, LobbyRoom* room) {
    mView = view;
    mRoom = room;
    mBoxIn.fill(false);
    mLeaving = false;
}

void LobbyScreenView::Play(const char* animation) {
    if (mView != nullptr) {
        ViewAnimations::Play(mView, animation);
    }
}

void LobbyScreenView::SendMsgToOptions(int code, int value) {
    for (const char* name : kOptionViews) {
        mContext->UI().SendMsgToView(
            name, MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{code, value}), false);
    }
}

void LobbyScreenView::SendMsgToMainMenu(int code, int value) {
    mContext->UI().SendMsgToView(
        "MainMenu_New", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{code, value}), false);
}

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
        label->SetReallyRawText(host >= 0 && host < kBoxes ? lobby.players[host].name.c_str() : "");
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl("Host_TXT_LBL1"))) {
        // The type's own name, then the member count of the lobby's places.
        const std::string type = "NewType" + std::to_string(std::max(0, lobby.lobbyType));
        const Localizer* localizer = Localizer::Instance();
        Formatted(label, "LOBBY HEADER {1} {2} {3}",
                  {localizer != nullptr ? localizer->GetString(type) : type,
                   std::to_string(lobby.playerCount), std::to_string(lobby.lobbySize)});
    }
}

void LobbyScreenView::AssetsChanged() {
    Redraw();
}

void LobbyScreenView::Redraw() {
    if (mView == nullptr || mRoom == nullptr || mRoom->InGame()) {
        return;
    }
    MajorAssetsChanged();
    for (int box = 0; box < kBoxes; ++box) {
        DrawBox(box, false);
    }
    DrawVS();
}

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
    ClearBox(box);
}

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
    mFistShown[static_cast<size_t>(box)] = mCrownMark[static_cast<size_t>(box)] = false;
    Texture(mView, BoxName(n, "_Light_Off"), std::string(kOnline) + "ping_light_off01.png");
    Texture(mView, BoxName(n, "_Light_On"), std::string(kOnline) + "ping_light_off01.png");
}

void LobbyScreenView::DrawBox(int box, bool force) {
    const LobbyOption& lobby = mRoom->Lobby();
    const int n = box + 1;
    if (box >= kVisibleBoxes || box >= lobby.lobbySize) {
        BoxOut(box);
        return;
    }
    BoxIn(box);
    const int slot = mRoom->BoxSlots()[static_cast<size_t>(box)];
    if (slot < 0 || slot >= LobbyOption::kShownSlots) {
        ClearBox(box);
        return;
    }
    LobbyPlayer& player = mRoom->Lobby().players[static_cast<size_t>(slot)];
    if (!player.dirty && !force) {
        return;
    }
    SetLabel(n, "_Name", player.name, true);
    std::string inGame;
    const bool playing = player.member != nullptr &&
                         player.member->GetPerUserMetadata("InGame", inGame) && inGame == "true";
    if (auto* first =
            dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL1").c_str()))) {
        first->SetColor(playing ? kGrey : kWhite);
    }
    std::string key = "Wins: {1}/{2}";
    std::vector<std::string> args = {std::to_string(player.wins), std::to_string(player.plays)};
    const bool king =
        mRoom->IsQuarters() && player.member != nullptr && player.member == mRoom->Crown().king;
    if (mRoom->IsTraining()) {
        key = "NewType3";
        args.clear();
    } else if (mRoom->IsQuarters()) {
        key = king ? "Streak {1} King" : "Streak {1}";
        args = {std::to_string(king ? mRoom->Crown().streak : player.bestStreak)};
    }
    auto* second = dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL2").c_str()));
    auto* first = dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL1").c_str()));
    auto* pingText =
        dynamic_cast<Dodov::Label*>(mView->GetControl(BoxName(n, "_TXT_LBL2_COLOR").c_str()));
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
        Texture(mView, BoxName(n, "_Light_Off"), std::string(kOnline) + "ping_light_off01.png");
        Texture(mView, BoxName(n, "_Light_On"), std::string(kOnline) + "ping_light_off01.png");
    } else {
        if (first != nullptr) {
            if (mInfoPage == 1) {
                first->SetText(player.location.c_str());
            } else {
                Formatted(first, key, args);
            }
        }
        if (second != nullptr) {
            second->SetReallyRawText("");
        }
        if (player.pingValid) {
            player.pingValid = false;
            ViewAnimations::Play(mView, BoxName(n, "_Ping_Light").c_str());
            const PingLook look = LookFor(player.ping, player.jitter);
            Texture(mView, BoxName(n, "_Light_Off"), std::string(kOnline) + look.off);
            Texture(mView, BoxName(n, "_Light_On"), std::string(kOnline) + look.on);
            if (pingText != nullptr) {
                pingText->SetColor(look.color);
            }
        }
        if (pingText != nullptr) {
            pingText->SetReallyRawText(
                LobbyPingText::BoxText(player.ping, player.jitter, player.onWifi).c_str());
        }
    }
    const size_t b = static_cast<size_t>(box);
    if (player.ready != mFistShown[b]) {
        ViewAnimations::Play(mView, BoxName(n, player.ready ? "_Fist_On" : "_Fist_Off").c_str());
        mFistShown[b] = player.ready;
    }
    if (king != mCrownMark[b]) {
        ViewAnimations::Play(mView, BoxName(n, king ? "_Crown_On" : "_Crown_Off").c_str());
        mCrownMark[b] = king;
    }
    player.dirty = false;
}

void LobbyScreenView::DrawVS() {
    const LobbyOption& lobby = mRoom->Lobby();
    const int arrows = mRoom->IsQuarters() ? 1 : 3;
    for (int a = 1; a <= 4; ++a) {
        const int left = mRoom->BoxSlots()[static_cast<size_t>(2 * (a - 1))];
        const int right = mRoom->BoxSlots()[static_cast<size_t>(2 * (a - 1) + 1)];
        bool shown = false;
        if (a <= arrows && left >= 0 && right >= 0) {
            const LobbyPlayer& p1 = lobby.players[static_cast<size_t>(left)];
            const LobbyPlayer& p2 = lobby.players[static_cast<size_t>(right)];
            const bool paired =
                p1.member != nullptr && p2.member != nullptr &&
                (p1.currentOpponent == p2.member || p2.currentOpponent == p1.member);
            shown = paired && p1.ready && p2.ready;
        }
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
    const auto digit = [](int32_t d, const char* side) {
        return std::string(kOnline) + "0" + std::to_string(std::clamp(d, 0, 9)) + side;
    };
    Texture(mView, "01_Left", digit(beforeTens, "_Left.png"));
    Texture(mView, "01_Right", digit(beforeOnes, "_Right.png"));
    Texture(mView, "02_Left", digit(afterTens, "_Left.png"));
    Texture(mView, "02_Right", digit(afterOnes, "_Right.png"));
}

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
    mContext->UI().AddView("PingConfirmLobby");
    mPingShown = true;
    SendPingTexts(confirm);
}

void LobbyScreenView::UpdatePingConfirm(const PingConfirm& confirm) {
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
    HideConfirms();
    mContext->UI().RemoveView("LobbyPickedHost");
    mContext->UI().RemoveView("LobbyPicked");
    mContext->UI().AddDialog("Spectating Soon", true);
    mSpecShown = true;
}

void LobbyScreenView::ShowCrownConfirm() {
    if (mCrownShown) {
        mContext->UI().RemoveView("Dialog");
    }
    mContext->UI().RemoveView("LobbyPickedHost");
    mContext->UI().RemoveView("LobbyPicked");
    mContext->UI().AddDialog("LoseCrown", false);
    mCrownShown = true;
}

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
    mContext->UI().SendMsgToView("Dialog", MakeUIMessage<UIMSG_COMMAND>(std::string("killblock")),
                                 true);
}

void LobbyScreenView::OpenLobbyMenu(bool host) {
    mContext->UI().AddView(host ? "LobbyWaitHost" : "LobbyWait");
}

void LobbyScreenView::Leaving(bool toMatch) {
    if (mView == nullptr) {
        return;
    }
    mLeaving = !toMatch;
    mLobbyOutAnim = ViewAnimations::Play(mView, "Lobby_Out");
    ViewAnimations::Play(mView, "Numbers_Off");
    for (int box = 0; box < kBoxes; ++box) {
        if (!toMatch) {
            BoxOut(box);
        }
    }
    for (int a = 0; a < 4; ++a) {
        if (mVSShown[static_cast<size_t>(a)]) {
            mVSShown[static_cast<size_t>(a)] = false;
            ViewAnimations::Play(mView, ("VS_Arrow_0" + std::to_string(a + 1) + "_Off").c_str());
        }
    }
}

void LobbyScreenView::ForceBoxesIn() {
    if (mView == nullptr || mRoom == nullptr) {
        return;
    }
    for (int box = 0; box < std::min(mRoom->Lobby().lobbySize, kVisibleBoxes); ++box) {
        BoxIn(box);
    }
}
