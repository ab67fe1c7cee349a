#pragma once
// The fight HUD's location markers: an arrow over or under a point character that is nearly out
// of the top or bottom of the view, and one for an attacking assist, pointing at the fighter.
// Stage units with y up (the view's bottom below its top); a marker comes out in the HUD's
// 1280 x 720 frame (y down), its height kept between 140 and 580. Pure functions.

#include <cstdint>

class HudMarkers final {
public:
    struct View {
        float left = 0.0f;
        float right = 1280.0f;
        float bottom = 0.0f;
        float top = 720.0f;
    };
    // One fighter as the markers see it: its camera position, the top and bottom of its default
    // extent there, and what its state and slots say.
    struct Fighter {
        bool present = false;
        float x = 0.0f;
        float extentTop = 0.0f;
        float extentBottom = 0.0f;
        bool big = false;
        bool thrown = false;
        bool noMarker = false;            // its state's tag "NoOffscreenLocationMarker"
        bool zovodad = false;             // its state's tag "Zovodad"
        bool markWhenVulnerable = false;  // its state's tag "AssistMarkerWhenVulnerable"
        bool assistAttacking = false;
        int32_t invincible = 0;
    };
    struct Marker {
        bool shown = false;
        bool down = false;  // the arrow over the fighter, pointing down; else under, pointing up
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Fight {
        View view;
        int32_t matchState = 0;
        bool superDarkens = false;
    };

    static Marker Point(const Fight& fight, const Fighter& point);
    // One marker serves both assists; the second that qualifies wins.
    static Marker Assist(const Fight& fight, const Fighter& first, const Fighter& second);
};
