#version 120
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
attribute vec3 qz_position;

void main() {
    gl_Position = gViewToClip * (gWorldToView * (gModelToWorld * vec4(qz_position, 1.0)));
}
