uniform sampler2D gDiffuseTexture;
varying vec2 vBlockOrigin;
varying vec2 vLocal;
varying vec3 vWorld;

// The atlas texel of the picture pixel under this fragment, sampled at its centre so that the
// texture's filtering never mixes in a neighbouring block. Bytes: b colour index, g line value
// (top 3 bits) and shade (low 5), r normal (x high nibble, y low, 8 = zero).
vec4 AtlasTexel() {
    vec2 texel = clamp(floor(vLocal), 0.0, 15.0) + floor(vBlockOrigin + 0.5);
    return texture2D(gDiffuseTexture, (texel + 0.5) / vec2(1024.0, 2048.0));
}

float Byte(float channel) {
    return floor(channel * 255.0 + 0.5);
}
