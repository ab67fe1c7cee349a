#version 120
// One vertex of a sprite tile: tile position and atlas cell in tile steps (qz_position = tile x,
// tile y, cell u, cell v) and the quad corner (qz_texcoord, 0 or 1 on each axis).
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
uniform vec3 gSpritePosInModelSpace;
uniform vec2 gSpritesTileSizeInModelSpace;
uniform vec2 gSpritesTileSizeInTextureSpace;
attribute vec4 qz_position;
attribute vec2 qz_texcoord;
varying vec2 vUV;

void main() {
    vec2 corner = qz_position.xy + qz_texcoord;
    vec3 local = gSpritePosInModelSpace +
                 vec3(corner.x * gSpritesTileSizeInModelSpace.x,
                      -corner.y * gSpritesTileSizeInModelSpace.y, 0.0);
    vUV = (qz_position.zw + qz_texcoord) * gSpritesTileSizeInTextureSpace;
    gl_Position = gViewToClip * (gWorldToView * (gModelToWorld * vec4(local, 1.0)));
}
