#pragma once
// The fight HUD screen. Now only its flying life-bar fragments: small golden quads that pop out
// of a life bar where life was lost, rise, spin, fall and fade, drawn with the debug-draw layer.
// The scene advances them once per simulated frame and draws them on drawn frames through the
// UIHudHooks seam. Fragments are spawned from the HUD's bar geometry, so without a live HUD
// screen (`_theUIHudHandler`) they only advance and expire. Main thread only.

#include <cstdint>
#include <vector>

#include "render/Color32BGRA.h"
#include "render/Rect.h"

class UIHudHandler final {
public:
    class LifeBarBit final {
    public:
        // Fragment frame: x 0..1280 to the right, y 0..720 upward. The rectangle's x0/x1 are
        // its left and right x, y0/y1 its first and second y.
        LifeBarBit(const Rect<float>& rect, Color32BGRA colour, int32_t lifetime,
                   int32_t fadeFrames);

        // Appends a fragment to the list and returns it for the caller to set its motion.
        static LifeBarBit& Create(const Rect<float>& rect, Color32BGRA colour, int32_t lifetime,
                                  int32_t fadeFrames);
        // One simulated frame: every fragment moves, then the expired ones are removed.
        static void Update();
        // Draws every fragment.
        static void Render();
        static void Clear();
        // The list as plain bytes (a fragment holds no pointer and no padding), and back; bytes
        // that are not whole fragments leave the list as it was and answer false.
        static void SaveTo(std::vector<uint8_t>* bytes);
        static bool LoadFrom(const std::vector<uint8_t>& bytes);
        static std::vector<LifeBarBit>& List();

        // One fragment's step and drawing.
        void InternalUpdate();
        void InternalRender() const;
        // The fragment's colour as drawn now (its alpha fades over the last fade frames).
        Color32BGRA CurrentColour() const;
        bool Expired() const { return age > lifetime; }

        // The live HUD screen; none until the HUD screen exists.
        static UIHudHandler* _theUIHudHandler;

        Color32BGRA colour;
        float centreX = 0.0f, centreY = 0.0f;
        float width = 0.0f, height = 0.0f;
        float velocityX = 0.0f, velocityY = 0.0f;
        float accelerationX = 0.0f, accelerationY = 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        float scaleStepX = 0.0f, scaleStepY = 0.0f;
        float angle = 0.0f, angleStep = 0.0f;
        int32_t lifetime = 0;
        int32_t age = 0;
        int32_t fadeFrames = 0;
    };
};
