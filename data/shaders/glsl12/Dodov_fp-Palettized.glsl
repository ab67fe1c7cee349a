#version 120
// A fighter's palette-indexed portrait: the picture's one channel (an alpha texture, as every
// one-byte picture is) picks the palette row; the portrait has no shading, so each colour shows
// at full shade.
uniform sampler2D gDiffuseTexture;
uniform vec2 gDodovUVBias;
varying vec2 vUV;
varying vec4 vColor;
#include "palette_texel_fp.glsl"

void main() {
    // The vertex shader scaled the coordinates by the picture's size: back to 0..1.
    vec2 uv = vUV / max(gDodovUVBias, vec2(1.0));
    float index = floor(texture2D(gDiffuseTexture, uv).a * 255.0 + 0.5);
    vec4 texel = PaletteTexel(index, 15.0);
    gl_FragColor = vColor * vec4(texel.rgb, PaletteAlpha(texel));
}
