/*
 * One shared object, built on first use, answers with the query families' defaults.
 */
#include "ui/views/manager/UISceneQueries.h"

namespace {

class NoSceneQueries final : public UISceneQueries {};

}  // namespace

UISceneQueries& UISceneQueries::NoScene() {
    static NoSceneQueries noScene;
    return noScene;
}
