#pragma once
// The game's default button configuration: two full keyboard layouts that share no key ("Keyboard
// 1" on the arrows and letters, "Keyboard 2" on I J K L and the number pad, so two players can
// share one keyboard), one pad map for both players, the macros "{lk}{mp}" and
// "{mp}{hk}" and the right-stick assist "On"; and the operations that put them into the
// button-configuration container and the live maps. Nothing here saves a file. Main thread only.

#include "include_Z/Controls/Controller.h"

class OptionsContainer;

class DefaultButtons final {
public:
    using ButtonEnum = Controller::map_struct::ButtonEnum;

    // Key id of the action in default layout 0, or in layout 1 for any other `layout`.
    static int Key(int layout, ButtonEnum action);
    static int PadInput(ButtonEnum action);

    // The 20 "KEY" binding keys of index n (0 or 1): layout 0's defaults for 0, layout 1's for
    // any other n.
    static void RestoreDefaultKeys(OptionsContainer* buttonConfig, int n);
    // Player's menu values and pad bindings in the container, the assist in the game options,
    // the live pad map and the layout of the player's keyboard to the defaults; then both
    // players' bindings are rewritten from the live maps and applied again.
    static void RestoreDefaultButtons(OptionsContainer* buttonConfig, OptionsContainer* gameOptions,
                                      int player);
    // Live keyboard layout k (0 or 1; others are ignored): layout 0's defaults for 0, else 1's.
    static void ClearKeyboardButtonMap(int k);
    // Live pad map of the player (0 or 1; others are ignored). Macros are not touched.
    static void ClearGamepadButtonMap(int player);
};
