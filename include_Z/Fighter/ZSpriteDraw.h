#pragma once
// Drawing requests of fight objects: the choice of picture and the request values taken from the
// object's slots, its leader's definition and the palette effects.

#include <cstdint>

#include "render/CompressedImage.h"

class SpriteData;
class ZSprite;

// Fills `request` for the current frame of `s` (the caller sets the render list, group, atlas
// and palette sprites) and returns the picture to draw; none when nothing is drawn in this pass.
CompressedImage* BuildFrameDrawRequest(ZSprite& s, CompressedImage::makeVertex_struct& request,
                                       const char* technique, bool masked,
                                       const Vector3* screenEffectVals);
// Writes one palette effect into a request's layer 0 or 1.
void ApplyPaletteEffectByName(CompressedImage::makeVertex_struct& request, uint32_t hash,
                              bool layer1, ZSprite* source, const SpriteData* colourSource,
                              bool useCycle);
