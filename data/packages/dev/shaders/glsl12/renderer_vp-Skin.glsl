#version 120
// A skinned mesh vertex: up to four joints of the 64-entry palette (each the first three
// columns of a row-vector matrix), then lit like a rigid vertex.
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
uniform mat2x3 gUVTransform;
uniform mat3x4 gJointTransforms[64];
uniform vec3 gAmbientRGB;
uniform vec3 gLightRGB[1];
uniform vec4 gLightVector[1];
uniform vec3 gAttenuation[1];
uniform vec3 gKe;
uniform vec3 gKa;
uniform vec3 gKd;
attribute vec3 qz_position;
attribute vec2 qz_texcoord;
attribute vec4 qz_color;
attribute vec3 qz_normal;
attribute vec4 qz_blendindicies;
attribute vec4 qz_blendweight;
varying vec2 vUV;
varying vec4 vColor;

vec3 lighting(vec3 world, vec3 normal) {
    vec3 toLight = gLightVector[0].xyz - world * gLightVector[0].w;
    float distance = length(toLight);
    vec3 direction = distance > 0.0 ? toLight / distance : vec3(0.0, 1.0, 0.0);
    float fade = 1.0 / max(1e-4, gAttenuation[0].x + gAttenuation[0].y * distance +
                                     gAttenuation[0].z * distance * distance);
    float diffuse = max(dot(normal, direction), 0.0) * mix(1.0, fade, gLightVector[0].w);
    return gKe + gKa * gAmbientRGB + gKd * gLightRGB[0] * diffuse;
}

void main() {
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        int joint = int(clamp(qz_blendindicies[i], 0.0, 63.0));
        position += (vec4(qz_position, 1.0) * gJointTransforms[joint]) * qz_blendweight[i];
        normal += (vec4(qz_normal, 0.0) * gJointTransforms[joint]) * qz_blendweight[i];
    }
    vec4 world = gModelToWorld * vec4(position, 1.0);
    vec3 worldNormal = normalize((gModelToWorld * vec4(normal, 0.0)).xyz + vec3(0.0, 0.0, 1e-6));
    vUV = vec3(qz_texcoord, 1.0) * gUVTransform;
    vColor = vec4(qz_color.rgb * lighting(world.xyz, worldNormal), qz_color.a);
    gl_Position = gViewToClip * (gWorldToView * world);
}
