#pragma once
// What the social lobby screen shows, drawn into its view "Lobby" (Lobby.gbs): the header, the
// eight member boxes ("P<n>_..." controls: name, info line, record, ping text and lights, ready
// mark, crown), the VS marks between paired ready members, the countdown digits and the notices,
// from a LobbyRoom's records. It is the room's LobbyRoomView: the room tells it what changed, and
// it opens and closes the lobby's dialogs and menus through the UI manager. A member's box is
// drawn again only when its record is dirty. Main thread only; the view may be null (nothing is
// drawn, the room still runs).

#include <array>
#include <cstdint>
#include <string>

#include "system/Network/LobbyRoomPorts.h"

namespace Dodov {
class View;
}
class LobbyRoom;
class UIScreenContext;

class LobbyScreenView final : public LobbyRoomView {
public:
    static constexpr int kBoxes = 8;
    // Boxes of three rows are on screen; the fourth row waits below for a scroll.
    static constexpr int kVisibleBoxes = 6;

    explicit LobbyScreenView(const UIScreenContext* context) : mContext(context) {}

    void Bind(Dodov::View* view, LobbyRoom* room);
    // Every box drawn again from the room's records.
    void Redraw();
    // Flips the info line between location (1) and record (0).
    void SetInfoPage(int page) { mInfoPage = page; }
    bool Leaving() const { return mLeaving; }
    int64_t LobbyOutAnim() const { return mLobbyOutAnim; }

    void Play(const char* animation) override;
    void SendMsgToOptions(int code, int value) override;
    void SendMsgToMainMenu(int code, int value) override;
    void MajorAssetsChanged() override;
    void AssetsChanged() override;
    void CountdownDigits(int32_t beforeTens, int32_t beforeOnes, int32_t afterTens,
                         int32_t afterOnes) override;
    void ShowPingConfirm(const PingConfirm& confirm) override;
    void UpdatePingConfirm(const PingConfirm& confirm) override;
    void HidePingConfirm() override;
    void ShowSpecConfirm() override;
    void ShowCrownConfirm() override;
    void HideConfirms() override;
    void ShowCreationWait() override;
    void HideCreationWait() override;
    void OpenLobbyMenu(bool host) override;
    void Leaving(bool toMatch) override;
    void ForceBoxesIn() override;

private:
    void DrawBox(int box, bool force);
    void BoxOut(int box);
    // An empty place: no texts, marks or lights.
    void ClearBox(int box);
    void BoxIn(int box);
    void DrawVS();
    void SetLabel(int n, const char* suffix, const std::string& text, bool raw);
    void SendPingTexts(const PingConfirm& confirm);

    const UIScreenContext* mContext;
    Dodov::View* mView = nullptr;
    LobbyRoom* mRoom = nullptr;
    int mInfoPage = 1;
    bool mLeaving = false;
    bool mSpecShown = false;
    bool mCrownShown = false;
    bool mPingShown = false;
    int64_t mLobbyOutAnim = -1;
    std::array<bool, kBoxes> mBoxIn{};
    std::array<bool, kBoxes> mFistShown{};
    std::array<bool, kBoxes> mCrownMark{};
    std::array<bool, 4> mVSShown{};
};
