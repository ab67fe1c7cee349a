// A fighter's palette picture, 16 texels wide and 256 high: the row is the colour index, the 16
// texels of a row the colour's gradient through its band (texel 15 the band's first colour,
// texel 0 its last). Its alpha byte holds alpha / 2 in the low 7 bits; bit 7 marks a colour that
// stage lights leave alone.
uniform sampler2D gPaletteTexture;

// Two shades per gradient texel: shade 31 reads texel 15, shade 0 texel 0.
float GradientTexel(float shade) {
    return floor(clamp(shade, 0.0, 31.0) * 0.5);
}

// Sampled at the texel centre, so neither neighbouring colours nor gradient steps mix in.
vec4 PaletteTexel(float index, float gradientTexel) {
    return texture2D(gPaletteTexture, vec2((gradientTexel + 0.5) / 16.0, (index + 0.5) / 256.0));
}

float PaletteAlphaByte(vec4 texel) {
    return floor(texel.a * 255.0 + 0.5);
}

bool PaletteUnlit(vec4 texel) {
    return PaletteAlphaByte(texel) >= 128.0;
}

// 127 is fully opaque, so opaque colours stay opaque after the halving.
float PaletteAlpha(vec4 texel) {
    return mod(PaletteAlphaByte(texel), 128.0) / 127.0;
}
