#version 120
// A plain UI shape in its vertex colour.
varying vec2 vUV;
varying vec4 vColor;

void main() {
    gl_FragColor = vColor;
}
