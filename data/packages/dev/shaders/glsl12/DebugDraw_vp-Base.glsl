#version 120
// Debug shapes: positions already in the space gModelToClip maps to clip space, one colour each.
uniform mat4 gModelToClip;
attribute vec3 qz_position;
attribute vec4 qz_color;
varying vec4 vColor;

void main() {
    vColor = qz_color;
    gl_Position = gModelToClip * vec4(qz_position, 1.0);
}
