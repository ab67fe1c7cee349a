#version 120
// Copies the source picture (its first row at the top), filtered as the texture is set up.
uniform sampler2D gSourceTexture;
uniform vec4 gUVOffset;
varying vec2 vUV;

void main() {
    vec2 scale = gUVOffset.xy == vec2(0.0) ? vec2(1.0) : gUVOffset.xy;
    vec2 uv = (vUV - 0.5) / scale + 0.5 - gUVOffset.zw * 0.5;
    gl_FragColor = vec4(texture2D(gSourceTexture, uv).rgb, 1.0);
}
