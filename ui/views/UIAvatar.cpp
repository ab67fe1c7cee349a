/*
 * Turns RGBA pictures into textures held in a function-local static list and gives out positions
 * in it as ids. The list grows only after a texture has been made, so a refused picture or failed
 * creation uses up no id.
 */
#include "ui/views/UIAvatar.h"

#include <memory>
#include <vector>

#include "render/Texture.h"
#include "system/ZOutput.h"
#include "ui/views/manager/PlatformQueries.h"

namespace {

std::vector<std::unique_ptr<Texture>>& AvatarTextures() {
    static std::vector<std::unique_ptr<Texture>> textures;
    return textures;
}

}  // namespace

int UIAvatar::SetAvatarFromPlatform(const PlatformQueries& platform, int image) {
    PlatformPicture picture;
    if (!platform.AvatarPixels(image, &picture)) {
        return -1;
    }
    // Whoever answered, the texture is made only from a whole picture of a sane size.
    const size_t bytes = size_t{picture.width} * picture.height * 4;
    // The size must match exactly: 64 × 64 needs 64 * 64 * 4 = 16384 bytes. A shorter buffer would
    // be read past its end.
    if (picture.width == 0 || picture.height == 0 || picture.width > kMaxSide ||
        picture.height > kMaxSide || picture.rgba.size() != bytes) {
        ZOutputFunc("UIAvatar: picture %d refused (%ux%u, %zu bytes)\n", image, picture.width,
                    picture.height, picture.rgba.size());
        return -1;
    }
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    const size_t count = textures.size();
    auto texture = std::make_unique<Texture>();
    if (!texture->InitFromBMP(picture.rgba.data(), static_cast<int>(picture.width),
                              static_cast<int>(picture.height), 4)) {
        ZOutputFunc("UIAvatar: no texture for image %d\n", image);
        return -1;
    }
    textures.push_back(std::move(texture));
    // With three slots in the list, the new texture sits at index 3 and gets id 4.
    return static_cast<int>(count) + 1;
}

Texture* UIAvatar::GetAvatarTexByID(int id) {
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    if (id < 1 || static_cast<size_t>(id) > textures.size()) {
        return nullptr;
    }
    return textures[static_cast<size_t>(id) - 1].get();
}

// Pointers obtained from GetAvatarTexByID dangle after this, and an old id will name whatever is
// made next in its place.
void UIAvatar::Clear() {
    AvatarTextures().clear();
}

void UIAvatar::ClearSpecific(int id) {
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    if (id >= 1 && static_cast<size_t>(id) <= textures.size()) {
        textures[static_cast<size_t>(id) - 1].reset();
    }
}

// Counts emptied slots too, so it is the highest id given out since the last Clear.
size_t UIAvatar::Count() {
    return AvatarTextures().size();
}
