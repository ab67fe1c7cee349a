#pragma once
// DDS pictures to OpenGL textures, for the game-side textures and the qz renderer's sprite,
// palette and mesh textures. A texture handle is a shared pointer to a GL texture name; the last
// holder's release deletes the GL texture. Needs the GL context current; main thread only.
//
// The file is outside data: its size, level count and level sizes are checked before anything is
// allocated or uploaded. A header that cannot be decoded, a picture larger than the driver's
// texture limit or level data shorter than its header says raise mv::x_data (the engine failure
// sink); nothing is left bound or allocated then.

#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace mv {
class binary_reader;
}

// Takes ownership of a GL texture name: deleting it with the last holder.
boost::shared_ptr<uint32_t> MakeGLTextureHandle(uint32_t glName);

struct DDSTextureResult {
    boost::shared_ptr<uint32_t> handle;
    int levels = 0;
    int width = 0;
    int height = 0;
    int level0Width = 0;
    int level0Height = 0;
};

// Uploads every level; the texture is left bound. `streamBytes` is the DDS stream's size from its
// magic when known (0 = unknown): a first reserved header word that could not be the fixed size
// of every level (more than the stream holds, or with the size unknown more than level 0 takes)
// is ignored and the computed level sizes are used, so files whose writers put text there load.
DDSTextureResult gfxLoadDDSTexture(mv::binary_reader& reader, uint64_t streamBytes = 0);
