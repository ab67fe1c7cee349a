#version 120
// A death picture of the fight, tinted by the vertex colour.
uniform sampler2D gDiffuseTexture;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    gl_FragColor = vColor * texture2D(gDiffuseTexture, vUV);
}
