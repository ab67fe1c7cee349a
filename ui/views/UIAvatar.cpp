#include "ui/views/UIAvatar.h"

#include <memory>
#include <vector>

#include "platform/steam_api.h"
#include "platformd/log/RefusalLog.h"
#include "render/Texture.h"
#include "system/ZOutput.h"

namespace {

std::vector<std::unique_ptr<Texture>>& AvatarTextures() {
    static std::vector<std::unique_ptr<Texture>> textures;
    return textures;
}

}  // namespace

int UIAvatar::SetAvatarFromSteam(int image) {
    ISteamUtils* utils = SteamUtils();
    if (utils == nullptr) {
        return -1;
    }
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    const size_t count = textures.size();
    uint32 width = 0;
    uint32 height = 0;
    if (!utils->GetImageSize(image, &width, &height) || width == 0 || height == 0) {
        return -1;
    }
    if (width > kMaxSide || height > kMaxSide) {
        theRefusalLog.Note("an avatar picture too large", "image %d is %ux%u", image, width,
                           height);
        return -1;
    }
    std::vector<uint8> pixels(size_t{width} * height * 4);
    if (!utils->GetImageRGBA(image, pixels.data(), static_cast<int>(pixels.size()))) {
        return -1;
    }
    auto texture = std::make_unique<Texture>();
    if (!texture->InitFromBMP(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                              4)) {
        ZOutputFunc("UIAvatar::SetAvatarFromSteam: no texture for image %d\n", image);
        return -1;
    }
    textures.push_back(std::move(texture));
    return static_cast<int>(count) + 1;
}

Texture* UIAvatar::GetAvatarTexByID(int id) {
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    if (id < 1 || static_cast<size_t>(id) > textures.size()) {
        return nullptr;
    }
    return textures[static_cast<size_t>(id) - 1].get();
}

void UIAvatar::Clear() {
    AvatarTextures().clear();
}

void UIAvatar::ClearSpecific(int id) {
    std::vector<std::unique_ptr<Texture>>& textures = AvatarTextures();
    if (id >= 1 && static_cast<size_t>(id) <= textures.size()) {
        textures[static_cast<size_t>(id) - 1].reset();
    }
}

size_t UIAvatar::Count() {
    return AvatarTextures().size();
}
