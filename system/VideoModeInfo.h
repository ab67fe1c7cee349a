#pragma once
// One video mode and the 16:9 game picture fitted and centred in it. Plain value record.

struct VideoModeInfo {
    int modeIndex = -1;
    // 0 windowed, 1 fullscreen, 2 fullscreen windowed (borderless).
    int screenMode = 0;
    float width = 1280.0f;
    float height = 720.0f;
    float viewportWidth = 1280.0f;
    float viewportHeight = 720.0f;
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    int refreshRate = -1;
    bool vsync = true;
    // Screen-size factor, 0.7 .. 1.0.
    float scaleAmount = 1.0f;

    // Recomputes the viewport from width, height and scaleAmount.
    void InitializeViewport();
    // Clamps `factor` to 0.7 .. 1.0, stores it and refits the viewport.
    void SetScaleAmount(float factor);
};
