#version 120
// Copies the source picture (its first row at the top) texel by texel of gSourceTextureSize.
uniform sampler2D gSourceTexture;
uniform vec2 gSourceTextureSize;
uniform vec4 gUVOffset;
varying vec2 vUV;

void main() {
    vec2 scale = gUVOffset.xy == vec2(0.0) ? vec2(1.0) : gUVOffset.xy;
    vec2 uv = (vUV - 0.5) / scale + 0.5 - gUVOffset.zw * 0.5;
    vec2 size = max(gSourceTextureSize, vec2(1.0));
    uv = (floor(uv * size) + 0.5) / size;
    gl_FragColor = vec4(texture2D(gSourceTexture, uv).rgb, 1.0);
}
