#include "system/LoadingAnimationScoped.h"

#include "render/Renderer.h"
#include "system/GameState.h"

namespace GameState {

LoadingAnimationScoped::LoadingAnimationScoped() {
    if (pRenderer != nullptr) {
        pRenderer->EnableLoadingAnimation();
    }
}

LoadingAnimationScoped::~LoadingAnimationScoped() {
    if (pRenderer != nullptr) {
        pRenderer->DisableLoadingAnimation();
    }
}

}  // namespace GameState
