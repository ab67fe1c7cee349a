#version 120
// The unit quad of a flat picture: position (0..1, y up) and texture coordinate (row 0 at the
// top edge).
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
attribute vec3 qz_position;
attribute vec2 qz_texcoord;
varying vec2 vUV;

void main() {
    vUV = qz_texcoord;
    gl_Position = gViewToClip * (gWorldToView * (gModelToWorld * vec4(qz_position, 1.0)));
}
