#pragma once
// Both players' pads for a screen's GL test: every button up and no direction held at start, and
// the UI's frames run with them. Presses and taps go to player 1's pad unless a call names
// player 2's (index 1).

#include "include_Z/Character/ZInput.h"
#include "ui/views/manager/VantorelleUI.h"

class ScreenPads final {
public:
    static constexpr int kNeutral = 8;

    ScreenPads() {
        for (ZInput& input : mInputs) {
            input = ZInput(kNeutral, false);
            for (int b = 0; b < ZInput::kNumButtons; ++b) {
                input.SetButton(b, ZInput::kUp);
            }
        }
    }

    // Frames of the UI with the pads as they stand.
    void Frames(VantorelleUI* ui, int count) {
        for (int i = 0; i < count; ++i) {
            ui->Update(mInputs, true);
        }
    }
    // The button pressed for one frame, then up for one.
    void Press(VantorelleUI* ui, int button, int player = 0) {
        mInputs[player].SetButton(button, ZInput::kPressed);
        Frames(ui, 1);
        mInputs[player].SetButton(button, ZInput::kUp);
        Frames(ui, 1);
    }
    // The direction held for one frame on player 1's pad, then let go for one.
    void Tap(VantorelleUI* ui, int direction) {
        mInputs[0].SetDir(direction);
        Frames(ui, 1);
        mInputs[0].SetDir(kNeutral);
        Frames(ui, 1);
    }
    // Player 1's button held down or let up, from the next frame on.
    void Hold(int button, bool down) {
        mInputs[0].SetButton(button, down ? ZInput::kHeld : ZInput::kUp);
    }

    ZInput& Pad(int player) { return mInputs[player]; }
    // Both pads, as the UI's update takes them.
    ZInput* Both() { return mInputs; }

private:
    ZInput mInputs[2];
};
