#pragma once
// Drawing requests of fight objects: the choice of picture and the request values taken from the
// object's slots, its leader's definition and the palette effects.

#include <cstdint>

#include "render/CompressedImage.h"
#include "system/int_point_struct.h"

class AniFrame;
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
// The request values every picture of `s` shares (body, outline, floor shadow): pivot, facing,
// scale, art memory, beam stretch and rotation, with the image's own atlas placement.
void FillPictureRequest(const ZSprite& s, const AniFrame& frame,
                        CompressedImage::makeVertex_struct& request);
// A random point of `target`'s visible picture in world units, drawn with the fight's random
// numbers; `fraction` > 0 keeps to the first blocks (rows from the top) of that share of the
// picture. The target's position when it has no visible picture or a zero scale.
int_point_struct GetVisiblePixelPos(ZSprite* target, float fraction);
