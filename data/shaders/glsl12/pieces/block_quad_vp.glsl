#version 120
// A block quad of a compressed sprite image. qz_position: picture block column, block row from
// the bottom, atlas block column (bit 7: right-hand corner), atlas block row. qz_texcoord: atlas
// block below + 1 (bit 7 of x: top corner) and below-right + 1 (bit 7 of x: right block
// present). Model space is picture pixels, y up; the atlas is 1024 x 2048 texels.
uniform mat4 gViewToClip;
uniform mat4 gWorldToView;
uniform mat4 gModelToWorld;
uniform vec3 gBeamStretchParams_AndShadowZOffset;
attribute vec4 qz_position;
attribute vec4 qz_texcoord;
varying vec2 vBlockOrigin;
varying vec2 vLocal;
varying vec3 vWorld;

void main() {
    float right = step(128.0, qz_position.z);
    float top = step(128.0, qz_texcoord.x);
    vec2 corner = vec2(right, top);
    vec2 local = (qz_position.xy + corner) * 16.0;
    // Beam stretch: columns (or rows) past the start block are pushed out by the amount.
    float amount = gBeamStretchParams_AndShadowZOffset.x;
    float startBlock = gBeamStretchParams_AndShadowZOffset.y;
    if (amount != 0.0 && qz_position.x + right > startBlock) {
        local.x += amount;
    }
    vBlockOrigin = vec2(qz_position.z - right * 128.0, qz_position.w) * 16.0;
    // Picture pixels inside the block, row 0 at the block's top.
    vLocal = vec2(right, 1.0 - top) * 16.0;
    vec4 world = gModelToWorld * vec4(local, -gBeamStretchParams_AndShadowZOffset.z * 0.001, 1.0);
    vWorld = world.xyz;
    gl_Position = gViewToClip * (gWorldToView * world);
}
