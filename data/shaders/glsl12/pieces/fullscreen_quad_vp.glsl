#version 120
// A full-screen quad given in clip space; v = 0 is the top edge of the picture.
attribute vec3 qz_position;
attribute vec2 qz_texcoord;
varying vec2 vUV;

void main() {
    vUV = qz_texcoord;
    gl_Position = vec4(qz_position.xy, 0.0, 1.0);
}
