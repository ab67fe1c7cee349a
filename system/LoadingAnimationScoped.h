#pragma once
// Scope guard placed around blocking loads: tells the installed engine host a load is running
// (the shell's host runs the renderer's loading animation). Holds no state.

namespace GameState {

class LoadingAnimationScoped final {
public:
    LoadingAnimationScoped();
    ~LoadingAnimationScoped();
    LoadingAnimationScoped(const LoadingAnimationScoped&) = delete;
    LoadingAnimationScoped& operator=(const LoadingAnimationScoped&) = delete;
};

}  // namespace GameState
