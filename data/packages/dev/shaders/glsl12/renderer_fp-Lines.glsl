#version 120
uniform vec4 gLineColor;

void main() {
    gl_FragColor = gLineColor;
}
