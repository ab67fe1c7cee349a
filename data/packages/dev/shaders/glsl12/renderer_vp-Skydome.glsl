#version 120
// The sky: centred on the eye (the view's translation dropped) and kept at the far plane.
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
uniform mat2x3 gUVTransform;
attribute vec3 qz_position;
attribute vec2 qz_texcoord;
attribute vec4 qz_color;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    mat4 rotation = gWorldToView;
    rotation[3] = vec4(0.0, 0.0, 0.0, 1.0);
    vec4 clip = gViewToClip * (rotation * (gModelToWorld * vec4(qz_position, 0.0) +
                                           vec4(0.0, 0.0, 0.0, 1.0)));
    vUV = vec3(qz_texcoord, 1.0) * gUVTransform;
    vColor = qz_color;
    gl_Position = clip.xyww;
}
