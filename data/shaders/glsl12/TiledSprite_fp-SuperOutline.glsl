#version 120
// The outline drawn behind a character: every pixel of the (enlarged) picture in one colour that
// moves from band A's colour to band B's as the band timer runs. gSuperOutline: x and y the
// middle colour index of bands A and B divided by 256, z the timer (0 to 0.95).
uniform float gSpriteAlpha;
uniform vec3 gSuperOutline;
#include "atlas_texel_fp.glsl"
#include "palette_texel_fp.glsl"

// A band's colour at full shade (its first colour).
vec3 BandColour(float indexOver256) {
    return PaletteTexel(clamp(floor(indexOver256 * 256.0), 0.0, 255.0), 15.0).rgb;
}

void main() {
    vec4 a = AtlasTexel();
    if (Byte(a.b) < 0.5) {
        discard;
    }
    vec3 colour = mix(BandColour(gSuperOutline.x), BandColour(gSuperOutline.y),
                      clamp(gSuperOutline.z, 0.0, 1.0));
    gl_FragColor = vec4(colour, gSpriteAlpha);
}
