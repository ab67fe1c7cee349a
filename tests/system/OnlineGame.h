#pragma once
// One real game of a multi-process online road test, driven in its own forked process: frames
// paced on the real clock (the games' rollback waits really wait), key events into that process's
// own input manager as its player would press them, words from the test on a control pipe and
// event bytes back to it on a report pipe, and what that game's own fight shows. No GoogleTest
// here: the test process asserts on what the games report.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/Network/NetworkManager.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/PipeIo.h"
#include "tests/system/GameRoad.h"

class OnlineGame {
public:
    OnlineGame(GameRoad* road, int control, int reports)
        : mRoad(road), mControl(control), mReports(reports) {}

    Scene& S() { return *GameState::pScene; }
    NetworkManager& Net() { return S().mNetworkManager; }

    // Frames until `done`, paced by the game itself on the real clock; false after `seconds`.
    bool FramesUntil(const std::function<bool()>& done, int seconds = 120) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) {
                return true;
            }
            mRoad->Frames(1);
        }
        return done();
    }
    void Frames(int count) {
        int left = count;
        FramesUntil([&] { return left-- <= 0; });
    }
    void Press(int key, int settle = 10) {
        GameState::pInput->OnKeyDown(key, false);
        Frames(2);
        GameState::pInput->OnKeyUp(key, false);
        Frames(settle);
    }
    // Whether the test's next word has come, read into *word; never waits.
    bool PollWord(char* word) {
        pollfd wait{mControl, POLLIN, 0};
        return poll(&wait, 1, 0) > 0 && read(mControl, word, 1) == 1;
    }
    // Frames until the test's next word; that word, or 0 when none came.
    char WaitForWord(int seconds = 180) {
        char word = 0;
        FramesUntil([&] { return PollWord(&word); }, seconds);
        return word;
    }
    // WaitForWord, while noting the farthest apart the fighter of `seat` stood from where it
    // stood when the wait began (in *travel).
    char WaitForWordWatching(int seat, int* travel, int seconds = 180) {
        const int from = X(seat);
        char word = 0;
        FramesUntil(
            [&] {
                *travel = std::max(*travel, std::abs(X(seat) - from));
                return PollWord(&word);
            },
            seconds);
        return word;
    }
    // Player `me` (0 or 1, in player 1's keyboard layout) steps back a little, then walks in
    // punching until the other's fighter has less life than `theirLifeBefore`; whether it did
    // within a minute. The steps back come first: the fighters may already stand in contact, and
    // the other game must see this fighter move as its player presses.
    bool LandBlow(int me, float theirLifeBefore) {
        constexpr int kLeft = 37;
        constexpr int kRight = 39;
        constexpr int kJab = 65;  // light punch (forward and hard punch would throw)
        const int them = 1 - me;
        GameState::pInput->OnKeyDown(me == 0 ? kLeft : kRight, false);
        Frames(20);
        GameState::pInput->OnKeyUp(me == 0 ? kLeft : kRight, false);
        GameState::pInput->OnKeyDown(me == 0 ? kRight : kLeft, false);
        int frame = 0;
        const bool landed = FramesUntil(
            [&] {
                if (++frame % 20 == 0) {
                    GameState::pInput->OnKeyDown(kJab, false);
                } else {
                    GameState::pInput->OnKeyUp(kJab, false);
                }
                return Life(them) < theirLifeBefore;
            },
            60);
        GameState::pInput->OnKeyUp(kJab, false);
        GameState::pInput->OnKeyUp(me == 0 ? kRight : kLeft, false);
        return landed;
    }
    // Punches through character select until the fight runs (match state 7); whether it did within
    // `seconds`. The team's confirmation opens on No: Left marks Yes, as a player would before the
    // punch, so the team is taken however much of the countdown is left.
    bool ConfirmTeamUntilFight(int seconds = 150) {
        constexpr int kLeft = 37;
        constexpr int kJab = 65;
        int frame = 0;
        int markYes = -1;
        const bool fighting = FramesUntil(
            [&] {
                ++frame;
                const bool asked = Top("CharSelectConfirm");
                if (!asked) {
                    markYes = -1;
                } else if (markYes < 0) {
                    markYes = frame;
                }
                GameState::pInput->OnKeyUp(kLeft, false);
                GameState::pInput->OnKeyUp(kJab, false);
                if (asked && frame - markYes == 20) {
                    GameState::pInput->OnKeyDown(kLeft, false);
                } else if (frame % 30 == 0 && S().mSceneState == Scene::SCENE_CHAR_SELECT &&
                           (!asked || frame - markYes > 40)) {
                    GameState::pInput->OnKeyDown(kJab, false);
                }
                return S().mSceneState == Scene::SCENE_FIGHT && S().mFight.mMatchState == 7;
            },
            seconds);
        GameState::pInput->OnKeyUp(kLeft, false);
        GameState::pInput->OnKeyUp(kJab, false);
        return fighting;
    }
    void Tell(char event) { pipeio::WriteAll(mReports, &event, 1); }
    bool Top(const std::string& name) { return mRoad->UI().NumHandlersFromTopToTarget(name) == 0; }
    ZSprite* Fighter(int seat) { return S().GetPlayerByNum(seat * 3); }
    float Life(int seat) { return Fighter(seat) != nullptr ? Fighter(seat)->Slot(64) : 0.0f; }
    int X(int seat) { return Fighter(seat) != nullptr ? Fighter(seat)->getPosition().x : 0; }

    GameRoad* mRoad;
    int mControl;
    int mReports;
};

// The window at half size (each output pixel the mean of a 2 x 2 block), for small screenshots.
inline CapturedPixels HalfSize(const CapturedPixels& full) {
    CapturedPixels half;
    half.width = full.width / 2;
    half.height = full.height / 2;
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        sum +=
                            full.rgba[(static_cast<size_t>(y * 2 + dy) * full.width + x * 2 + dx) *
                                          4 +
                                      c];
                    }
                }
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / 4);
            }
        }
    }
    return half;
}
