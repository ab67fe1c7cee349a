/*
 * Pairs each uniform name with a hash computed by the compiler, so that one constant serves both
 * sides of the parameter code. The text goes to the bind functions, which look the uniform up in
 * GL, and the id is what the setters search for afterwards. Both come from the same literal
 * through make, so they cannot drift apart.
 */
#pragma once
// The uniform names every shader of the game may use, each with its id: the case-insensitive
// DJB2 hash (seed 5381) of the name, the same value DJB2Hash gives. Ids are compile-time
// constants, so drawables may use them from static initialisers. Uniform names in shader files
// are these texts exactly.

#include <cstdint>

namespace shader_params {

// Consumes one character per call and carries the running hash in h; the empty text returns h
// unchanged. For "g" the first step gives 5381 * 33 = 177573, and XOR with 'G' (71) gives 177634.
// Unsigned arithmetic wraps at 32 bits, which keeps the expression constant, and the cast to
// unsigned char stops bytes above 127 from being sign-extended. The text must not be null.
constexpr uint32_t djb2(const char* text, uint32_t h = 5381u) {
    return *text == '\0'
               ? h
               : djb2(text + 1,
                      (h * 33u) ^ static_cast<uint32_t>((*text >= 'a' && *text <= 'z')
                                                            ? *text - 'a' + 'A'
                                                            : static_cast<unsigned char>(*text)));
}

// The text is not owned and must outlive the constant, which a string literal does. GL matches the
// text by exact case while the id ignores case, so two names differing only in case would share an
// id and setters would reach just the first one bound.
struct name {
    const char* text;
    uint32_t id;
};

constexpr name make(const char* text) {
    return name{text, djb2(text)};
}

// The id depends on the quoted text, not on the C++ identifier, so changing the literal changes
// both the uniform looked up and the id. These constants have internal linkage: each source file
// gets its own copy, so compare ids, not addresses.
constexpr name gModelToClip = make("gModelToClip");
constexpr name gModelToWorld = make("gModelToWorld");
constexpr name gModelToView = make("gModelToView");
constexpr name gWorldToView = make("gWorldToView");
constexpr name gViewToClip = make("gViewToClip");
constexpr name gCameraPosition = make("gCameraPosition");
constexpr name gCameraVelocity = make("gCameraVelocity");
constexpr name gSourceTextureSize = make("gSourceTextureSize");
constexpr name gSourceTexture = make("gSourceTexture");
// A name that extends another continues its hash: this id is gSourceTexture.id * 33 XOR '2' (50),
// modulo 2^32.
constexpr name gSourceTexture2 = make("gSourceTexture2");
constexpr name gTValues = make("gTValues");
constexpr name gUVOffset = make("gUVOffset");
constexpr name gDiffuseTexture = make("gDiffuseTexture");
constexpr name gDiffuseTexture2 = make("gDiffuseTexture2");
constexpr name gDiffuseTexture3 = make("gDiffuseTexture3");
constexpr name gPaletteTexture = make("gPaletteTexture");
constexpr name gShaderFeatureTexture = make("gShaderFeatureTexture");
constexpr name gChowderTexture = make("gChowderTexture");
constexpr name gAmbientColor = make("gAmbientColor");
constexpr name gDirLights = make("gDirLights");
constexpr name gDirLightsOn = make("gDirLightsOn");
constexpr name gbDirLights = make("gbDirLights");
constexpr name gPtLights = make("gPtLights");
constexpr name gPtLightsOn = make("gPtLightsOn");
constexpr name gPtLightInvRadii = make("gPtLightInvRadii");
constexpr name gbPtLights = make("gbPtLights");
constexpr name gDirOccluders = make("gDirOccluders");
constexpr name gbDirOccluders = make("gbDirOccluders");
constexpr name gDirOccludersOn = make("gDirOccludersOn");
constexpr name gMirrored = make("gMirrored");
constexpr name gScreenEffectVals = make("gScreenEffectVals");
constexpr name gChowderAnchorMode = make("gChowderAnchorMode");
constexpr name gChowderPaletteIndex = make("gChowderPaletteIndex");
constexpr name gChowderBlendMode = make("gChowderBlendMode");
constexpr name gChowderAnchorPosition = make("gChowderAnchorPosition");
constexpr name gSuperOutline = make("gSuperOutline");
constexpr name gNormalMirrorFlipParams = make("gNormalMirrorFlipParams");
constexpr name gBeamStretchParams_AndShadowZOffset = make("gBeamStretchParams_AndShadowZOffset");
constexpr name gSpriteAlpha = make("gSpriteAlpha");
constexpr name gShaderDebugVals = make("gShaderDebugVals");
constexpr name gPaletteFXColor1Pct = make("gPaletteFXColor1Pct");
constexpr name gPaletteFXColor2Alpha = make("gPaletteFXColor2Alpha");
constexpr name gPaletteFXColor3Pct = make("gPaletteFXColor3Pct");
constexpr name gPaletteFXColor4Alpha = make("gPaletteFXColor4Alpha");
constexpr name gFloorShadowFadeDist = make("gFloorShadowFadeDist");
constexpr name gFloorShadowYPos = make("gFloorShadowYPos");
constexpr name gTextureBias = make("gTextureBias");
constexpr name gDodovUVBias = make("gDodovUVBias");
constexpr name gSpritePosInModelSpace = make("gSpritePosInModelSpace");
constexpr name gSpritesTileSizeInModelSpace = make("gSpritesTileSizeInModelSpace");
constexpr name gSpritesTextureSizeInfo = make("gSpritesTextureSizeInfo");
constexpr name gSpritesTileSizeInTextureSpace = make("gSpritesTileSizeInTextureSpace");
constexpr name gAmbientRGB = make("gAmbientRGB");
constexpr name gSpritesTexture = make("gSpritesTexture");
constexpr name gSpritesPalette = make("gSpritesPalette");
constexpr name gSpritesPaletteSizeInfo = make("gSpritesPaletteSizeInfo");
constexpr name gEyePosition = make("gEyePosition");
constexpr name gLightRGB = make("gLightRGB");
constexpr name gLightVector = make("gLightVector");
constexpr name gAttenuation = make("gAttenuation");
constexpr name gKe = make("gKe");
// Names that differ only in their last letter still get distinct ids, since the final XOR differs:
// this id and that of gKe differ by 'A' XOR 'E', which is 4.
constexpr name gKa = make("gKa");
constexpr name gKd = make("gKd");
constexpr name gKsAndShininess = make("gKsAndShininess");
constexpr name gUVTransform = make("gUVTransform");
constexpr name gLineColor = make("gLineColor");
constexpr name gJointTransforms = make("gJointTransforms");

}  // namespace shader_params
