/*
 * Passes a screen's request for game queries on to the UI manager.
 */
#include "ui/views/manager/UIScreenContext.h"

#include "ui/views/manager/VantorelleUI.h"

UISceneQueries& UIScreenContext::Game() const {
    return mUI->Game();
}
