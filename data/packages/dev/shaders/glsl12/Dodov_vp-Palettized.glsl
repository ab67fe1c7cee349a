#version 120
// One UI vertex: position in UI units (already placed by the UI drawing layer), texture
// coordinate and colour; the view matrices map the 1280 x 720 UI space onto the frame.
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
uniform vec2 gDodovUVBias;
attribute vec4 qz_position;
attribute vec2 qz_texcoord;
attribute vec4 qz_color;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    vUV = qz_texcoord * gDodovUVBias;
    vColor = qz_color;
    gl_Position = gViewToClip * (gWorldToView * (gModelToWorld * vec4(qz_position.xyz, 1.0)));
}
