#pragma once
// Writes one indexed picture as a palettised sprite set of the qz renderer: "<base>.spr.msb"
// (one sprite "idle" of one frame) and its atlas "<base>.dds", a true-colour picture whose alpha
// byte is the colour index (the palette picture gives the colour when it is drawn). The picture
// is cut into tiles of 17 x 17 texels a step of 16 apart (neighbours share their edge texel, so
// no seam shows), wholly transparent tiles left out. The sprite is drawn in a space whose rows
// run the other way from the picture's, so rows are stored from the bottom up. `originX`,
// `originY` is the point of the picture that stands on the drawing position (the feet). The atlas
// is named by the file name part of `base`. Any thread.

#include <string>

struct IndexedPicture;

class SpriteSetWriter final {
public:
    static constexpr int kTileTexels = 17;
    static constexpr int kTileStep = kTileTexels - 1;

    // False with `error` naming the file that cannot be written (or an empty picture).
    static bool Write(const IndexedPicture& picture, int originX, int originY,
                      const std::string& base, std::string* error);
    // The two files' bytes.
    static std::string EncodeSprites(const IndexedPicture& picture, int originX, int originY,
                                     const std::string& atlasName, int* atlasColumns);
    static std::string EncodeAtlas(const IndexedPicture& picture);
};
