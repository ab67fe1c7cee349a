#pragma once
// Textures made from the platform's user avatar pictures, found by a small id: the 1-based
// position in one process-wide list, so id n names element n - 1. The lobby helpers and the main
// menu make them from the platform's image handles (their pixels read through the platform
// family) and hand the id to UI sprites; the UI renderer
// looks the id up while drawing a batch marked as an avatar and draws nothing for a null
// answer. A cleared slot keeps its place, so other ids keep their meaning. The list owns its
// textures. Main thread only (platform image queries and GL texture creation).

#include <cstddef>

#include "ui/views/manager/PlatformPicture.h"

class PlatformQueries;
class Texture;

class UIAvatar final {
public:
    // Pictures above this many pixels a side are refused: an avatar is 64 × 64.
    static constexpr unsigned kMaxSide = PlatformPicture::kMaxSide;

    UIAvatar() = default;

    // A new texture from platform image `image`, its pixels as `platform` reads them; its id, or
    // -1 (nothing made) without a platform, for an unknown or empty image, or one larger than
    // kMaxSide a side. Every call makes a new texture, also for an image converted before.
    static int SetAvatarFromPlatform(const PlatformQueries& platform, int image);
    // The texture of `id`; null for a cleared slot or an id outside 1..size.
    static Texture* GetAvatarTexByID(int id);
    // Deletes every texture; the next one made gets id 1.
    static void Clear();
    // Deletes the texture of `id`, leaving its slot empty; other ids do nothing.
    static void ClearSpecific(int id);
    static size_t Count();
};
