#pragma once
// Immediate-mode drawing on top of a frame: any code may queue coloured lines, quads, polygons,
// octagons, screen wipes and text during a frame; UpdateRenderables hands the shapes to the
// renderer once per drawn frame as three render groups (world shapes at sort key 10.5, screen
// shapes at 10.6, fades at 10001) and the queues start empty again. Used for transitions, fades,
// HUD bars, input displays and hit-box outlines alike. Text is queued and dropped after the
// screen group without being drawn. Static members only; main thread only.
//
// World shapes use world units and the scene's camera; screen shapes use fractions of the
// screen, 0..1 on both axes with y up; functions taking pixels use the 1280 x 720 layout.

#include "render/Color32BGRA.h"
#include "render/Rect.h"
#include "render/Vectors.h"

struct Camera;
struct RenderGroup;

class DebugDraw final {
public:
    static void StaticInit();
    static void StaticDeInit();

    static void DrawLine3d(Vector3 a, Vector3 b, Color32BGRA c);
    static void DrawWorldSpaceRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c);
    static void DrawWorldSpaceRect(Rect<float> r, Color32BGRA c);
    // A polygon of n segments: rim(t) = centre + a sin t + b cos t.
    static void DrawWorldSpaceNGon(Vector3 centre, Vector3 a, Vector3 b, Color32BGRA centreColour,
                                   Color32BGRA rimColour, int n);
    // The four axis points in the order +x, -y, +y, -x.
    static void DrawWorldSpaceOct(Vector3 px, Vector3 ny, Vector3 py, Vector3 nx, Color32BGRA c);
    static void DrawScreenRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c0,
                               Color32BGRA c1, Color32BGRA c2, Color32BGRA c3);
    static void DrawScreenRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c);
    static void DrawScreenRect(Rect<float> r, Color32BGRA c0, Color32BGRA c1, Color32BGRA c2,
                               Color32BGRA c3);
    static void DrawScreenRect(Rect<float> r, Color32BGRA c);
    // The same in screen fractions given with y from the top (layouts are written that way;
    // the drawing's y grows upward).
    static void DrawScreenRectFromTop(float x0, float x1, float y0, float y1, Color32BGRA c);
    // Centre and radius in 1280 x 720 pixels; n segments over `sweepDegrees` from `startDegrees`.
    static void DrawScreenSpaceNGon(Vector3 centre, int radius, Color32BGRA centreColour,
                                    Color32BGRA rimColour, int n, float startDegrees,
                                    float sweepDegrees);
    static void DrawScreenOct(Vector3 px, Vector3 ny, Vector3 py, Vector3 nx, Color32BGRA c);
    static void DrawScreenFadeRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c);
    // A diamond wipe over a 21 x 21 grid; progress 0..1 (clamped), rows start 0.0325 apart from
    // the bottom (from the top when `reversed` is not 0) and each grows over 0.35.
    static void DrawScreenFade(float progress, Color32BGRA c, int reversed);
    // Text at pixel (x, y); null text queues nothing; size clamped to 0..5.
    static void Print(const char* text, int x, int y, Color32BGRA c, int style, int size);
    static void PrintDropShadow(const char* text, int x, int y, Color32BGRA c, int style, int size);

    // Hands this frame's shapes to the renderer (Renderer::Get) with the world shapes seen
    // through `worldCamera` (identity when null), then empties the shape queues.
    static void UpdateRenderables(const Camera* worldCamera = nullptr);
    // Empties the three groups and the shape queues (not the text queue).
    static void ClearDrawing();
    static RenderGroup* GetRenderGroupToMatch();
    // Drops the queued text; the fade amount returns to 1.
    static void RenderTextStrings();
    static int GetTextWidth(const char*, int) { return 0; }
    static int GetTextHeight(const char*, int) { return 0; }
    static void SetTextFadeAmount(float f);

    // What is queued now, for the HUD's and tests' inspection.
    static int QueuedLineVertices();
    static int QueuedWorldVertices();
    static int QueuedScreenVertices();
    static int QueuedFadeVertices();
    static int QueuedTexts();
    // The size class of the last queued text, -1 when none is queued.
    static int LastTextSize();
};
