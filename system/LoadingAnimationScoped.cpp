#include "system/LoadingAnimationScoped.h"

namespace GameState {

// TODO: call Renderer::EnableLoadingAnimation / DisableLoadingAnimation once the renderer exists.
LoadingAnimationScoped::LoadingAnimationScoped() = default;
LoadingAnimationScoped::~LoadingAnimationScoped() = default;

}  // namespace GameState
