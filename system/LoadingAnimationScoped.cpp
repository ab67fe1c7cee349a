/*
 * Ties the host's loading state to a scope: construction begins it, destruction ends it.
 */
#include "system/LoadingAnimationScoped.h"

#include "morvane/host.h"

namespace GameState {

LoadingAnimationScoped::LoadingAnimationScoped() {
    mv::host::get().begin_loading();
}

LoadingAnimationScoped::~LoadingAnimationScoped() {
    mv::host::get().end_loading();
}

}  // namespace GameState
