#pragma once
// The GL-backed drawable.

// TODO: minimal drawable: only the shared statics' set-up and release; the rendering subsystem
// adds buffers, effects and techniques.
class Renderable {
public:
    // Once at start-up after the renderer exists, once at shutdown.
    static void StaticInit();
    static void StaticDeinit();
    static bool AreStaticsReady() { return sStaticsReady; }

private:
    static bool sStaticsReady;
};
