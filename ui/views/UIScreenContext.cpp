/*
 * Forwards to the UI manager, so mUI must be set.
 */
#include "ui/views/UIScreenContext.h"

#include "ui/views/VantorelleUI.h"

UISceneQueries& UIScreenContext::Game() const {
    return mUI->Game();
}
