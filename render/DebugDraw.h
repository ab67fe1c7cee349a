#pragma once
// Immediate-mode lines, quads and text drawn on top of a frame.

#include "render/Color32BGRA.h"

// TODO: minimal debug drawing: queues nothing and draws nothing; the rendering subsystem adds
// the shapes and text.
class DebugDraw final {
public:
    static void StaticInit();
    static void StaticDeInit();
    // Drops everything queued for this frame.
    static void ClearDrawing();
    // Queues a line of text with a drop shadow at pixel (x, y) for this frame.
    static void PrintDropShadow(const char* text, int x, int y, Color32BGRA colour, int a, int b);
};
