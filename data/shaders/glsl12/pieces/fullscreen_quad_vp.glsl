#version 120
// A full-screen quad given in clip space; v = 0 is the top edge of the picture. The renderer's
// clip matrix is the identity, or turns the quad over when it is drawn into a texture.
uniform mat4 gViewToClip;
attribute vec3 qz_position;
attribute vec2 qz_texcoord;
varying vec2 vUV;

void main() {
    vUV = qz_texcoord;
    gl_Position = gViewToClip * vec4(qz_position.xy, 0.0, 1.0);
}
