/*
 * Collects debug shapes as coloured vertices and passes them to the renderer. Drawing calls append
 * to one of four lists (lines, world, screen, fade) in a shared state that exists between
 * StaticInit and StaticDeInit; outside that span they do nothing. UpdateRenderables turns the
 * filled lists into renderables in three render groups, hands the groups to the renderer and
 * empties the lists, so shapes must be drawn again for each update. World shapes go through the
 * camera's matrix, screen and fade shapes through a fixed one for coordinates from 0 to 1. Texts
 * wait in a separate list that UpdateRenderables does not touch.
 */
#include "render/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qz/shader_params.h"
#include "render/Camera.h"
#include "render/RenderGroup.h"
#include "render/Renderable.h"
#include "render/Renderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Owns a copy of the text, so the caller's buffer may change after the call. The size has already
// been limited to 0..5.
struct TextEntry {
    int x;
    int y;
    Color32BGRA colour;
    std::string text;
    int style;
    int size;
    bool dropShadow;
};

typedef std::vector<Renderable::VertexPosColor> Vertices;

// The render groups point at the renderables beside them, and the renderer receives pointers to
// the groups. The object is therefore held on the heap and must not move while they are in use.
struct DebugDrawData {
    RenderGroup worldGroup;
    RenderGroup screenGroup;
    RenderGroup fadeGroup;
    Vertices lines;
    Renderable lineDrawable;
    Vertices world;
    Renderable worldDrawable;
    Vertices screen;
    Renderable screenDrawable;
    Vertices fade;
    Renderable fadeDrawable;
    float textFadeAmount = 1.0f;
    std::vector<TextEntry> texts;

    DebugDrawData() {
        worldGroup.sortKey = 10.5f;
        screenGroup.sortKey = 10.6f;
        fadeGroup.sortKey = 10001.0f;
        for (RenderGroup* g : {&worldGroup, &screenGroup, &fadeGroup}) {
            g->subSortKey = 1.0f;
        }
        // Flush and ClearDrawing use clear(), which keeps the capacity, so these buffers are
        // reused from update to update and grow only past their largest use.
        lines.reserve(1000);
        world.reserve(500);
        screen.reserve(500);
        fade.reserve(500);
        // Lines are stored as pairs of vertices, the other three lists as triples, so only this
        // renderable changes its primitive type.
        lineDrawable.primitiveType = 2;
        for (Renderable* r : {&lineDrawable, &worldDrawable, &screenDrawable, &fadeDrawable}) {
            r->SetEffect("DebugDraw");
            r->SetTechnique("Base");
        }
    }
};

// Null before StaticInit and after StaticDeInit; each access checks it first.
std::unique_ptr<DebugDrawData> _pData;

// Copies the four bytes as they lie in memory, so the channel order of the colour is kept.
uint32_t Packed(Color32BGRA c) {
    uint32_t v;
    static_assert(sizeof(c) == sizeof(v), "a colour is four bytes");
    std::memcpy(&v, &c, sizeof v);
    return v;
}

void Push(Vertices* out, const Vector3& p, Color32BGRA c) {
    out->push_back(Renderable::VertexPosColor{p.x, p.y, p.z, Packed(c)});
}

void Triangle(Vertices* out, const Vector3& a, Color32BGRA ca, const Vector3& b, Color32BGRA cb,
              const Vector3& c, Color32BGRA cc) {
    Push(out, a, ca);
    Push(out, b, cb);
    Push(out, c, cc);
}

// Corners p0..p3 as the triangles (p2, p1, p0) and (p2, p3, p1).
void Quad(Vertices* out, const Vector3 p[4], const Color32BGRA c[4]) {
    // Shapes gives null when there is no state, so callers can pass its result straight on.
    if (out == nullptr) {
        return;
    }
    Triangle(out, p[2], c[2], p[1], c[1], p[0], c[0]);
    Triangle(out, p[2], c[2], p[3], c[3], p[1], c[1]);
}

// The corners go row by row, (x0, y1), (x1, y1), (x0, y0), (x1, y0), not around the rectangle.
// Quad needs this order because its triangles share the edge p1-p2.
void RectCorners(const Rect<float>& r, Vector3 p[4]) {
    p[0] = Vector3{r.x0, r.y1, 0.0f};
    p[1] = Vector3{r.x1, r.y1, 0.0f};
    p[2] = Vector3{r.x0, r.y0, 0.0f};
    p[3] = Vector3{r.x1, r.y0, 0.0f};
}

// The centre is pieced together from ny's x and px's y, so the four points must lie straight
// beside, above and below it. The slanted corners sit at 0.7 of the half extents, close to cos 45
// degrees: around (0, 0) with px (10, 0) and py (0, 10), corner a is (7, 7). Six triangles fan out
// from ny to cover the eight corners.
void Octagon(Vertices* out, const Vector3& px, const Vector3& ny, const Vector3& py,
             const Vector3& nx, Color32BGRA c) {
    if (out == nullptr) {
        return;
    }
    const float cx = ny.x;
    const float cy = px.y;
    const float dx = (px.x - cx) * 0.7f;
    const float dy = (py.y - cy) * 0.7f;
    const Vector3 a{cx + dx, cy + dy, 0.0f};
    const Vector3 b{cx + dx, cy - dy, 0.0f};
    const Vector3 cc{cx - dx, cy + dy, 0.0f};
    const Vector3 d{cx - dx, cy - dy, 0.0f};
    const Vector3 fan[][2] = {{b, px}, {px, a}, {a, py}, {py, cc}, {cc, nx}, {nx, d}};
    for (const auto& pair : fan) {
        Triangle(out, ny, c, pair[0], c, pair[1], c);
    }
}

// Taking the list as a member pointer lets one null check serve all four lists.
Vertices* Shapes(Vertices DebugDrawData::*member) {
    return _pData ? &((*_pData).*member) : nullptr;
}

// Maps 0..1 to clip space -1..1 by doubling and subtracting 1: 0.25 becomes -0.5. The z scale is
// zero, so a corner's depth has no effect.
Matrix44 ScreenMatrix() {
    Matrix44 m;
    m.m[0] = 2.0f;
    m.m[5] = 2.0f;
    m.m[10] = 0.0f;
    m.m[12] = -1.0f;
    m.m[13] = -1.0f;
    return m;
}

// An empty list adds no renderable. The list is cleared only after its vertices are handed over,
// which readies it for the next update's shapes.
void Flush(Vertices* shapes, Renderable* drawable, RenderGroup* group, const Matrix44& toClip) {
    if (shapes->empty()) {
        return;
    }
    drawable->SetEffectMatrix(shader_params::gModelToClip, &toClip);
    drawable->SetVertexBuffer(shapes->data(), static_cast<int>(shapes->size()),
                              Renderable::kPosColor, Renderable::kDynamic);
    group->renderables.push_back(drawable);
    shapes->clear();
}

// Null text is dropped here because a std::string cannot be built from it. Sizes are clamped: 9
// becomes 5 and -1 becomes 0.
void QueueText(const char* text, int x, int y, Color32BGRA c, int style, int size, bool shadow) {
    if (text == nullptr || !_pData) {
        return;
    }
    _pData->texts.push_back(
        TextEntry{x, y, c, text, style, std::min(5, std::max(0, size)), shadow});
}

}  // namespace

void DebugDraw::StaticInit() {
    _pData = std::make_unique<DebugDrawData>();
}

// Frees the render groups that UpdateRenderables gave the renderer by pointer, so they must no
// longer be in use by then.
void DebugDraw::StaticDeInit() {
    _pData.reset();
}

void DebugDraw::DrawLine3d(Vector3 a, Vector3 b, Color32BGRA c) {
    if (Vertices* out = Shapes(&DebugDrawData::lines)) {
        Push(out, a, c);
        Push(out, b, c);
    }
}

// The corners must come in Quad's row order. Given around the outline, the two triangles would
// overlap and leave part of the rectangle empty.
void DebugDraw::DrawWorldSpaceRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c) {
    const Vector3 p[4] = {p0, p1, p2, p3};
    const Color32BGRA colours[4] = {c, c, c, c};
    Quad(Shapes(&DebugDrawData::world), p, colours);
}

void DebugDraw::DrawWorldSpaceRect(Rect<float> r, Color32BGRA c) {
    Vector3 p[4];
    RectCorners(r, p);
    DrawWorldSpaceRect(p[0], p[1], p[2], p[3], c);
}

// The vectors a and b are radii that span the plane of the polygon; angle 0 points along b and a
// quarter turn along a. With n = 4 the second rim point is therefore centre + a. Vectors of
// unequal length give an ellipse.
void DebugDraw::DrawWorldSpaceNGon(Vector3 centre, Vector3 a, Vector3 b, Color32BGRA centreColour,
                                   Color32BGRA rimColour, int n) {
    Vertices* out = Shapes(&DebugDrawData::world);
    if (out == nullptr || n <= 0) {
        return;
    }
    const float step = 2.0f * kPi / static_cast<float>(n);
    auto rim = [&](float t) {
        const float s = std::sin(t);
        const float co = std::cos(t);
        return Vector3{centre.x + a.x * s + b.x * co, centre.y + a.y * s + b.y * co,
                       centre.z + a.z * s + b.z * co};
    };
    // Each step joins a rim point to the one before it. Step 0 uses the same point twice and has
    // no area, so n = 4 queues 5 triangles, or 15 vertices, for 4 visible ones.
    for (int i = 0; i <= n; ++i) {
        Triangle(out, rim(static_cast<float>(i) * step), rimColour,
                 rim(static_cast<float>(std::max(i - 1, 0)) * step), rimColour, centre,
                 centreColour);
    }
}

void DebugDraw::DrawWorldSpaceOct(Vector3 px, Vector3 ny, Vector3 py, Vector3 nx, Color32BGRA c) {
    Octagon(Shapes(&DebugDrawData::world), px, ny, py, nx, c);
}

void DebugDraw::DrawScreenRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c0,
                               Color32BGRA c1, Color32BGRA c2, Color32BGRA c3) {
    const Vector3 p[4] = {p0, p1, p2, p3};
    const Color32BGRA colours[4] = {c0, c1, c2, c3};
    Quad(Shapes(&DebugDrawData::screen), p, colours);
}

void DebugDraw::DrawScreenRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c) {
    DrawScreenRect(p0, p1, p2, p3, c, c, c, c);
}

// The colours follow the corner order of RectCorners: c0 and c1 belong to the y1 edge, c2 and c3
// to the y0 edge, with x0 before x1.
void DebugDraw::DrawScreenRect(Rect<float> r, Color32BGRA c0, Color32BGRA c1, Color32BGRA c2,
                               Color32BGRA c3) {
    Vector3 p[4];
    RectCorners(r, p);
    DrawScreenRect(p[0], p[1], p[2], p[3], c0, c1, c2, c3);
}

void DebugDraw::DrawScreenRect(Rect<float> r, Color32BGRA c) {
    DrawScreenRect(r, c, c, c, c);
}

// Here y counts down from the top while the screen list counts up. The two edges swap places in
// the flip so that the smaller stays first: 0.1..0.3 becomes 0.7..0.9.
void DebugDraw::DrawScreenRectFromTop(float x0, float x1, float y0, float y1, Color32BGRA c) {
    DrawScreenRect(Rect<float>{x0, x1, 1.0f - y1, 1.0f - y0}, c);
}

// Centre and radius are in pixels of a 1280x720 screen. The radius is scaled separately for each
// axis to stay round at that shape: 72 becomes 0.05625 across and 0.1 up. The sweep is split into
// n equal steps, so 90 degrees with n = 3 makes three 30-degree slices.
void DebugDraw::DrawScreenSpaceNGon(Vector3 centre, int radius, Color32BGRA centreColour,
                                    Color32BGRA rimColour, int n, float startDegrees,
                                    float sweepDegrees) {
    Vertices* out = Shapes(&DebugDrawData::screen);
    if (out == nullptr || n <= 0) {
        return;
    }
    const float cx = centre.x / 1280.0f;
    const float cy = centre.y / 720.0f;
    const float rx = static_cast<float>(radius) / 1280.0f;
    const float ry = static_cast<float>(radius) / 720.0f;
    float a = startDegrees * kPi / 180.0f;
    const float step = sweepDegrees / static_cast<float>(n) * kPi / 180.0f;
    const Vector3 middle{cx, cy, centre.z};
    for (int i = 0; i < n; ++i) {
        const float next = a + step;
        Triangle(out, Vector3{std::cos(a) * rx + cx, std::sin(a) * ry + cy, centre.z}, rimColour,
                 Vector3{std::cos(next) * rx + cx, std::sin(next) * ry + cy, centre.z}, rimColour,
                 middle, centreColour);
        a = next;
    }
}

void DebugDraw::DrawScreenOct(Vector3 px, Vector3 ny, Vector3 py, Vector3 nx, Color32BGRA c) {
    Octagon(Shapes(&DebugDrawData::screen), px, ny, py, nx, c);
}

void DebugDraw::DrawScreenFadeRect(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Color32BGRA c) {
    const Vector3 p[4] = {p0, p1, p2, p3};
    const Color32BGRA colours[4] = {c, c, c, c};
    Quad(Shapes(&DebugDrawData::fade), p, colours);
}

void DebugDraw::DrawScreenFade(float progress, Color32BGRA c, int reversed) {
    Vertices* out = Shapes(&DebugDrawData::fade);
    if (out == nullptr) {
        return;
    }
    const float p = std::min(1.0f, std::max(0.0f, progress));
    for (int i = 0; i <= 20; ++i) {
        const float delay = static_cast<float>(reversed != 0 ? 20 - i : i) * 0.0325f;
        const float t = (p - delay) / 0.35f;
        if (t <= 0.0f) {
            continue;
        }
        // The full half-width equals the grid spacing. At 0.025 neighbouring diamonds would only
        // touch at their tips and leave gaps; at 0.05 they overlap and close the screen.
        const float half = t > 1.0f ? 0.05f : 0.05f * t;
        for (int j = 0; j <= 20; ++j) {
            const float x = static_cast<float>(j) * 0.05f;
            const float y = static_cast<float>(i) * 0.05f;
            const Vector3 right{x + half, y, 0.0f};
            const Vector3 left{x - half, y, 0.0f};
            const Vector3 bottom{x, y - half, 0.0f};
            const Vector3 top{x, y + half, 0.0f};
            Triangle(out, right, c, left, c, bottom, c);
            Triangle(out, right, c, top, c, left, c);
        }
    }
}

void DebugDraw::Print(const char* text, int x, int y, Color32BGRA c, int style, int size) {
    QueueText(text, x, y, c, style, size, false);
}

void DebugDraw::PrintDropShadow(const char* text, int x, int y, Color32BGRA c, int style,
                                int size) {
    QueueText(text, x, y, c, style, size, true);
}

void DebugDraw::UpdateRenderables(const Camera* worldCamera) {
    if (!_pData) {
        return;
    }
    DebugDrawData& d = *_pData;
    // The groups still hold the renderables of the previous update; without this, each update
    // would add the same pointers again.
    for (RenderGroup* g : {&d.worldGroup, &d.screenGroup, &d.fadeGroup}) {
        g->renderables.clear();
    }
    // Without a camera, world positions are taken directly as clip coordinates.
    const Matrix44 worldToClip =
        worldCamera != nullptr ? worldCamera->GetWorldToClip() : Matrix44::Identity();
    const Matrix44 screen = ScreenMatrix();
    Flush(&d.lines, &d.lineDrawable, &d.worldGroup, worldToClip);
    Flush(&d.world, &d.worldDrawable, &d.worldGroup, worldToClip);
    Flush(&d.screen, &d.screenDrawable, &d.screenGroup, screen);
    Flush(&d.fade, &d.fadeDrawable, &d.fadeGroup, screen);
    // The lists have been emptied by now even when there is no renderer, so shapes do not pile up.
    if (Renderer* renderer = Renderer::Get()) {
        renderer->AddRenderGroup(&d.worldGroup);
        renderer->AddRenderGroup(&d.screenGroup);
        renderer->AddRenderGroup(&d.fadeGroup);
    }
}

// Drops the shapes not yet handed over as well as the renderables already in the groups; queued
// texts stay.
void DebugDraw::ClearDrawing() {
    if (!_pData) {
        return;
    }
    DebugDrawData& d = *_pData;
    for (RenderGroup* g : {&d.worldGroup, &d.screenGroup, &d.fadeGroup}) {
        g->renderables.clear();
    }
    for (Vertices* v : {&d.lines, &d.world, &d.screen, &d.fade}) {
        v->clear();
    }
}

// The pointer stays valid until StaticDeInit or another StaticInit, which destroys the state it
// points into.
RenderGroup* DebugDraw::GetRenderGroupToMatch() {
    return _pData ? &_pData->screenGroup : nullptr;
}

// Also puts the fade amount back to 1, so a value from SetTextFadeAmount lasts only until this
// call.
void DebugDraw::RenderTextStrings() {
    if (_pData) {
        _pData->texts.clear();
        _pData->textFadeAmount = 1.0f;
    }
}

// Stores the complement without clamping: 0.25 becomes 0.75, and 0 gives the default 1.
void DebugDraw::SetTextFadeAmount(float f) {
    if (_pData) {
        _pData->textFadeAmount = 1.0f - f;
    }
}

// The counts are vertices, not shapes: a line adds 2, a rectangle 6, an octagon 18. They fall to 0
// after UpdateRenderables.
int DebugDraw::QueuedLineVertices() {
    return _pData ? static_cast<int>(_pData->lines.size()) : 0;
}
int DebugDraw::QueuedWorldVertices() {
    return _pData ? static_cast<int>(_pData->world.size()) : 0;
}
int DebugDraw::QueuedScreenVertices() {
    return _pData ? static_cast<int>(_pData->screen.size()) : 0;
}
int DebugDraw::QueuedFadeVertices() {
    return _pData ? static_cast<int>(_pData->fade.size()) : 0;
}
int DebugDraw::QueuedTexts() {
    return _pData ? static_cast<int>(_pData->texts.size()) : 0;
}
// Gives the size after clamping; -1 cannot be a stored size, so it clearly means that no text is
// queued.
int DebugDraw::LastTextSize() {
    return _pData && !_pData->texts.empty() ? _pData->texts.back().size : -1;
}
