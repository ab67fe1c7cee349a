#pragma once
// What the social lobby screen shows, drawn into its view "Lobby" (Lobby.gbs): the header, the
// eight member boxes ("P<n>_..." controls: name, info line, record, ping text and lights, avatar,
// microphone, ready mark, crown), the box cursor and the scroll knob, the VS marks between paired
// ready members, the countdown digits and the notices, from a LobbyRoom's records. It is the room's
// LobbyRoomView: the room tells it what changed, and it opens and closes the lobby's dialogs and
// menus through the UI manager. A member's box is drawn again only when its record is dirty. Main
// thread only; the view may be null (nothing is drawn, the room still runs).

#include <array>
#include <cstdint>
#include <string>

#include "system/Network/LobbyBoxCursor.h"
#include "system/Network/LobbyRoomPorts.h"

namespace Dodov {
class View;
}
class LobbyRoom;
class LobbyPlayer;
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
    bool Leaving() const { return mLeaving; }
    int64_t LobbyOutAnim() const { return mLobbyOutAnim; }

    // Box cursor (option code 9): a move, scrolling a row when it passes the visible ones, or a
    // select: the own box toggles readiness (code 23 to the screen), another one opens the host's
    // member menu. Nothing without a view.
    void CursorMove(int move);
    // A scroll's animation ended (true when `animationId` was one): the cursor is drawn again.
    bool ScrollEnded(uint32_t animationId);
    bool Scrolling() const { return mFramesUpAnim >= 0 || mFramesDownAnim >= 0; }
    // The lobby size changed from `oldSize`: the cursor leaves the grid, the scroll bar comes in
    // above six places and goes out at six or fewer.
    void LobbySizeChanged(int oldSize);
    const LobbyBoxCursor& Cursor() const { return mCursor; }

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
    void OpenDialog(const char* name) override;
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
    // The cursor's animation and the knob after a move (`scrolled`: hidden until the scroll ends).
    void UpdateBox(bool scrolled);
    void UpdateScrollbar();
    void DrawIcons(int box, const LobbyPlayer& player, bool king);
    void DrawAvatar(int box, int32_t avatar);

    const UIScreenContext* mContext;
    Dodov::View* mView = nullptr;
    LobbyRoom* mRoom = nullptr;
    bool mLeaving = false;
    bool mSpecShown = false;
    bool mCrownShown = false;
    bool mPingShown = false;
    int64_t mLobbyOutAnim = -1;
    int64_t mPlayerSelectAnim = -1;
    int64_t mFramesUpAnim = -1;
    int64_t mFramesDownAnim = -1;
    LobbyBoxCursor mCursor;
    float mKnobTopY = 0.0f;
    float mKnobRange = 0.0f;
    std::array<bool, kBoxes> mBoxIn{};
    std::array<bool, kBoxes> mFistShown{};
    std::array<bool, kBoxes> mCrownMark{};
    std::array<bool, kBoxes> mMicShown{};
    // The member slot each box was last drawn for (-1 empty).
    std::array<int, kBoxes> mShownSlot{};
    std::array<bool, 4> mVSShown{};
};
