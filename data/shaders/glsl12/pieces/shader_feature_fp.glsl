// A fighter's shader-feature picture, 2 texels wide and 256 high, one row per colour index.
// Texel 0: red 255 switches the band redirect on, green the colour index the pixel takes then.
// Texel 1: red 255 puts the colour under the masked palette effect; blue 255 marks a colour an
// overlay covers and alpha its overlay mode (64 or 128). A picture of zeros changes nothing, so
// pictures drawn without one of their own get such a picture bound.
uniform sampler2D gShaderFeatureTexture;

vec4 FeatureTexel(float index, float column) {
    return texture2D(gShaderFeatureTexture, vec2((column + 0.5) / 2.0, (index + 0.5) / 256.0));
}

float FeatureByte(float channel) {
    return floor(channel * 255.0 + 0.5);
}

// The colour index the palette is read at: the redirect's target while the redirect is on.
float RedirectedIndex(float index) {
    vec4 redirect = FeatureTexel(index, 0.0);
    return FeatureByte(redirect.r) >= 128.0 ? FeatureByte(redirect.g) : index;
}

// 1 where the masked palette effect shows, else 0.
float MaskedEffectShows(float index) {
    return FeatureByte(FeatureTexel(index, 1.0).r) >= 128.0 ? 1.0 : 0.0;
}
