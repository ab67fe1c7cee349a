#include "render/DebugDraw.h"

void DebugDraw::StaticInit() {}
void DebugDraw::StaticDeInit() {}
void DebugDraw::ClearDrawing() {}
void DebugDraw::PrintDropShadow(const char*, int, int, Color32BGRA, int, int) {}
