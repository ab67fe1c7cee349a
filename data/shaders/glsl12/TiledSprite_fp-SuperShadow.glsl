#version 120
// The trail of earlier poses behind a character in super, half see-through. The palette bound
// here is the fighter's super-shadow palette: its colours are the trail's own.
uniform float gSpriteAlpha;
#include "atlas_texel_fp.glsl"
#include "palette_texel_fp.glsl"

void main() {
    vec4 a = AtlasTexel();
    float index = Byte(a.b);
    if (index < 0.5) {
        discard;
    }
    vec4 texel = PaletteTexel(index, GradientTexel(mod(Byte(a.g), 32.0)));
    gl_FragColor = vec4(texel.rgb, 0.5 * PaletteAlpha(texel) * gSpriteAlpha);
}
