#pragma once
// Controller's process-wide tables, shared by its source files only.

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"

namespace controller_state {

using Map = Controller::map_struct;

// player_key_remaps / player_pad_remaps.
extern int gKeyNum[Controller::kNumPlayers];
extern int gPadNum[Controller::kNumPlayers];
extern bool gMultiP2Swap;
extern Map gKeyboardLayouts[Controller::kNumKeyboards];
extern Map gPadMaps[Controller::kNumPlayers];
extern ZInput gPrevFightInputs[Controller::kNumPlayers];
extern ZInput gPrevMenuInputs[Controller::kNumPlayers];
extern bool gUseMenuMappingThisFrame[Controller::kNumPlayers];
extern bool gCircleIsNotCancelThisFrame[Controller::kNumPlayers];

inline bool ValidPlayer(int player) {
    return player >= 0 && player < Controller::kNumPlayers;
}
// The layout of the player's assigned keyboard; null without one.
inline Map* AssignedLayout(int player) {
    const int k = gKeyNum[player];
    return k >= 0 && k < Controller::kNumKeyboards ? &gKeyboardLayouts[k] : nullptr;
}
// Direction actions: ButtonEnum 0-7.
inline bool IsDirectionAction(int action) {
    return action >= Map::Up && action <= Map::StickRight;
}

}  // namespace controller_state
