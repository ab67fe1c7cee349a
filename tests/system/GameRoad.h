#pragma once
// The real game driven frame by frame for the road tests: after GameState::Init, frames on a fake
// clock and key events through the input manager, as SDL's key events would make them, and the
// questions those tests ask of the UI stack. No GoogleTest here: the tests assert on the answers.

#include <functional>
#include <string>

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "tests/system/FakeFrameClock.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/manager/VantorelleUI.h"

class GameRoad {
public:
    // `settle`: the frames a press lets pass after its key comes up, unless it says otherwise.
    explicit GameRoad(FakeFrameClock* clock, int settle = 1) : mClock(clock), mSettle(settle) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            mClock->AdvanceMs(16.0);
            GameState::FrameUpdate();
        }
    }
    // A key goes down for one frame, comes up on the next, and the screens settle.
    void Press(int key) { Press(key, mSettle); }
    void Press(int key, int settle) {
        GameState::pInput->OnKeyDown(key, false);
        Frames(1);
        GameState::pInput->OnKeyUp(key, false);
        Frames(settle);
    }
    // Menu directions count while a key is held over two frames.
    void Hold(int key) {
        GameState::pInput->OnKeyDown(key, false);
        Frames(2);
        GameState::pInput->OnKeyUp(key, false);
        Frames(1);
    }
    VantorelleUI& UI() { return GameState::pScene->mUI; }
    std::string Stack() { return UI().GetAllUIHandlerNames(); }
    bool OnStack(const std::string& name) { return Stack().find(name + " ") != std::string::npos; }
    // Frames until `done`, at most `limit` of them; whether it came.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    // Frames until the stack's names contain `name`; false after `limit` frames.
    bool FramesUntilOnStack(const std::string& name, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (OnStack(name)) {
                return true;
            }
            Frames(1);
        }
        return false;
    }
    // Whether the view of the loaded scene plays the named animation now.
    bool Playing(const char* sceneFile, const char* view, const char* animation) {
        Dodov::Scene* scene = UI().GetActiveScene(sceneFile);
        Dodov::View* v = scene != nullptr ? scene->GetView(view) : nullptr;
        return v != nullptr && v->GetActiveAnimations(animation).Count() > 0;
    }
    UIMainMenuHandler* Menu() {
        return dynamic_cast<UIMainMenuHandler*>(UI().GetActiveView("MainMenu"));
    }
    // Down through the main menu's carousel, a step at a time, until its entry with `action` is
    // the active one (at most once round); whether it came.
    bool ToCarouselEntry(const std::string& action) {
        UIMainMenuHandler* menu = Menu();
        for (int i = 0; menu != nullptr && i < 12 && menu->Carousel().Active().action != action;
             ++i) {
            Press(kDown);
            Frames(30);
        }
        return menu != nullptr && menu->Carousel().Active().action == action;
    }
    // Start-up to the main menu: credits, attract mode and title each left with Return.
    void ToMainMenu() {
        for (const char* screen : {"shot1", "Splash_2ND", "MainMenu"}) {
            for (int i = 0; i < 400 && !OnStack(screen); i += 20) {
                Press(kReturn, 1);
                Frames(18);
            }
        }
        Frames(90);
    }

private:
    static constexpr int kReturn = 13;
    static constexpr int kDown = 40;

    FakeFrameClock* mClock;
    int mSettle;
};
