/*
 * Hands out one shared object that keeps the base class's answers.
 */
#include "ui/views/UISceneQueries.h"

namespace {

class NoSceneQueries final : public UISceneQueries {};

}  // namespace

UISceneQueries& UISceneQueries::NoScene() {
    static NoSceneQueries noScene;
    return noScene;
}
