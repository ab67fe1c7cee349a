/*
 * Works out where the HUD's arrows stand and which way they point. Point and Assist both filter
 * fighters through Markable, choose a mark height in stage units and hand it to At, which converts
 * it to the HUD frame and limits it.
 */
#include "ui/views/HudMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEdge = 140.0f;
constexpr float kLowest = 580.0f;

float ScreenX(const HudMarkers::View& v, float x) {
    // A view without width gives 0 instead of a division by zero.
    return v.right > v.left ? (x - v.left) / (v.right - v.left) * 1280.0f : 0.0f;
}

float ScreenY(const HudMarkers::View& v, float y) {
    return v.top > v.bottom ? (v.top - y) / (v.top - v.bottom) * 720.0f : 0.0f;
}

// Nothing is marked after the round's end states, during a super's darkness, or without the
// fighter.
bool Markable(const HudMarkers::Fight& fight, const HudMarkers::Fighter& f) {
    return f.present && !f.thrown && fight.matchState <= 13 && !fight.superDarkens;
}

HudMarkers::Marker At(const HudMarkers::View& v, float x, float markY, float middleY) {
    HudMarkers::Marker m;
    m.shown = true;
    m.x = ScreenX(v, x);
    m.y = std::min(std::max(ScreenY(v, markY), kEdge), kLowest);
    // Screen y grows downward, so a mark at or above the fighter's middle points down.
    m.down = m.y <= ScreenY(v, middleY);
    return m;
}

}  // namespace

HudMarkers::Marker HudMarkers::Point(const Fight& fight, const Fighter& point) {
    if (!Markable(fight, point) || point.noMarker) {
        return Marker();
    }
    float top = point.extentTop;
    if (!point.big) {
        top = std::trunc(top + 80.0f);
    }
    float above = 420.0f;
    if (point.zovodad) {
        top -= 250.0f;
        above = 220.0f;
    }
    const View& v = fight.view;
    // In a view from 0 to 720, a fighter whose extent bottom is 600 is 120 from the top and gets
    // marked. Its mark is clamped to 140, below its off-screen middle, so the arrow points up.
    const bool nearEdge = top - v.bottom < kEdge || v.top - point.extentBottom < kEdge;
    if (!nearEdge) {
        return Marker();
    }
    return At(v, point.x, std::max(point.extentBottom + above, top),
              (top + point.extentBottom) / 2.0f);
}

HudMarkers::Marker HudMarkers::Assist(const Fight& fight, const Fighter& first,
                                      const Fighter& second) {
    Marker shown;
    for (const Fighter* f : {&first, &second}) {
        // One clear bit among the low three is enough to count as vulnerable: 3 qualifies, 7 does
        // not.
        const bool vulnerable = f->markWhenVulnerable && (f->invincible & 7) != 7;
        if (!Markable(fight, *f) || !(f->assistAttacking || vulnerable)) {
            continue;
        }
        const float top = std::trunc(f->extentTop + 150.0f);
        shown = At(fight.view, f->x, std::max(f->extentBottom + 420.0f, top),
                   (top + f->extentBottom) / 2.0f);
    }
    return shown;
}
