#pragma once
// The fight HUD's flying life-bar fragments (ui/views/HudLifeBarBit.h), kept in the scene's HUD
// component (ui/views/HudState.h) so each fight has its own. The scene advances them once per
// simulated frame and draws them on drawn frames through the UIHudHooks seam; the fight's
// savestate holds them as bytes. New fragments are spawned from the bar geometry the live HUD
// screen measured and handed in with SetBars; without it they only advance and expire. Main
// thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "render/Color32BGRA.h"
#include "render/Rect.h"
#include "ui/views/manager/HudLifeBarBit.h"

struct HudFacts;

class HudLifeBars final {
public:
    // The width of each position's bar and each member's bar origin (player 2's at its right
    // end), in 1280 x 720 UI pixels (y down).
    struct BarGeometry {
        std::array<float, 3> width{};
        std::array<float, 6> originX{};
        std::array<float, 6> originY{};
        std::array<float, 6> height{};
    };

    // Appends a fragment and returns it for the caller to set its motion; valid until the next
    // change of the list.
    HudLifeBarBit& Create(const Rect<float>& rect, Color32BGRA colour, int32_t lifetime,
                          int32_t fadeFrames);
    // One simulated frame: every fragment moves, the expired ones are removed, then (with bars
    // set) each member whose life dropped since the last call spawns one fragment.
    void Update(const HudFacts& facts);
    // Draws every fragment.
    void Render() const;
    // No fragments and no life seen yet; the bars stay as they are.
    void Clear();
    // The list and the life each member had at the last call, as plain bytes, and back; bytes
    // of another shape leave everything as it was and answer false. Empty bytes clear.
    void SaveTo(std::vector<uint8_t>* bytes) const;
    bool LoadFrom(const std::vector<uint8_t>& bytes);

    // The HUD screen's measured bars, from its set-up until it ends.
    void SetBars(const BarGeometry& bars);
    void ForgetBars();
    bool HasBars() const { return mHaveBars; }

    const std::vector<HudLifeBarBit>& List() const { return mList; }
    std::vector<HudLifeBarBit>& List() { return mList; }
    // Per character slot, the life fraction at the previous fragment check.
    const std::array<float, 6>& ReferenceLife() const { return mReferenceLife; }

private:
    std::vector<HudLifeBarBit> mList;
    std::array<float, 6> mReferenceLife{};
    BarGeometry mBars;
    bool mHaveBars = false;
};
