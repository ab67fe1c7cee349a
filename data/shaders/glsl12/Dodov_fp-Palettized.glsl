#version 120
// A fighter's palette-indexed portrait: the picture's first channel picks the palette entry.
uniform sampler2D gDiffuseTexture;
uniform sampler2D gPaletteTexture;
uniform vec2 gDodovUVBias;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    // The vertex shader scaled the coordinates by the picture's size: back to 0..1.
    vec2 uv = vUV / max(gDodovUVBias, vec2(1.0));
    float index = texture2D(gDiffuseTexture, uv).r;
    vec4 colour = texture2D(gPaletteTexture, vec2(index * (255.0 / 256.0) + 0.5 / 256.0, 0.5));
    gl_FragColor = vColor * colour;
}
