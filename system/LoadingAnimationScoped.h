#pragma once
// Scope guard placed around blocking loads: tells the renderer a load is running.
// Holds no state; does nothing while no renderer exists.

namespace GameState {

class LoadingAnimationScoped final {
public:
    LoadingAnimationScoped();
    ~LoadingAnimationScoped();
    LoadingAnimationScoped(const LoadingAnimationScoped&) = delete;
    LoadingAnimationScoped& operator=(const LoadingAnimationScoped&) = delete;
};

}  // namespace GameState
