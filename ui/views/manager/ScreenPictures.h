#pragma once
// Pictures a screen or layer above the scene serves the UI's render back end by id: the art
// gallery's (while the gallery is up), the avatar list's (while the online layer is up) and the
// news banner's (once the banner has started). Each kind is a seam of the system/Seam.h shape of
// its own; its owner installs a lookup over the pictures it holds. Without one, a kind serves
// none. The pictures are borrowed for one draw. Main thread only.

#include <functional>
#include <utility>

#include "system/Seam.h"

class Texture;

enum class ScreenPictureKind { kGallery, kAvatar, kNews };

template <ScreenPictureKind Kind>
class ScreenPictures final {
public:
    // The picture of an id, or null.
    using Lookup = std::function<const Texture*(int id)>;

    // An empty `lookup` serves none.
    explicit ScreenPictures(Lookup lookup = nullptr) : mLookup(std::move(lookup)) {}

    const Texture* Picture(int id) const { return mLookup ? mLookup(id) : nullptr; }

    // The installed pictures, else none; never null.
    static ScreenPictures& Get() {
        static ScreenPictures none;
        return Seam<ScreenPictures>::Get(none);
    }
    using Installation = typename Seam<ScreenPictures>::Installation;

private:
    Lookup mLookup;
};

using GalleryPictures = ScreenPictures<ScreenPictureKind::kGallery>;
using AvatarPictures = ScreenPictures<ScreenPictureKind::kAvatar>;
using NewsPictures = ScreenPictures<ScreenPictureKind::kNews>;
