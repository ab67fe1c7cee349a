// Avatar textures made from the platform's avatar pictures, served by a real platform service
// (build/bin/platformd on a loopback port chosen at run time): ids, their lookup, clearing one or
// all, refused handles, and the texture's pixels against the platform's picture.

#include "ui/views/UIAvatar.h"

#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "include_Z/Scene/ScenePlatform.h"
#include "render/Texture.h"
#include "tests/common/GLTestContext.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "ui/views/manager/PlatformQueries.h"

namespace {

// Reads level 0 back as tightly packed RGBA bytes, four per pixel, so the result can be compared
// directly with the platform's buffer. A GL context must be current, and no 2D texture is left
// bound afterwards.
std::vector<uint8_t> TexturePixels(const Texture& texture) {
    std::vector<uint8_t> bytes(static_cast<size_t>(texture.GetWidth()) * texture.GetHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.GetGLName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

// The local user's avatar handle, once the platform has the picture.
int OwnAvatar() {
    uint64_t self = 0;
    EXPECT_TRUE(SteamAPI_GetLocalUserId(&self));
    int handle = -1;
    // A handle of -1 is taken as a picture still on its way, so the request is repeated while the
    // session is pumped. If pumping gives up, -1 is returned and the caller's check for a handle
    // above 0 stops the test.
    EXPECT_TRUE(PlatformSession::PumpUntil([&] {
        handle = SteamFriends()->GetMediumFriendAvatar(CSteamID(self));
        return handle != -1;
    }));
    return handle;
}

}  // namespace

TEST(UIAvatarGL, AvatarPicturesBecomeTexturesFoundByTheirIds) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dir;
    PlatformSession session(service.Address(), 801, "Avatar", dir.path());
    GLTestContext gl;
    // The avatar table is static and outlives a test, so it is emptied first to make ids start at
    // 1.
    UIAvatar::Clear();
    ScenePlatform platform;

    const int image = OwnAvatar();
    ASSERT_GT(image, 0);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(SteamUtils()->GetImageSize(image, &width, &height));
    std::vector<uint8> picture(size_t{width} * height * 4);
    ASSERT_TRUE(
        SteamUtils()->GetImageRGBA(image, picture.data(), static_cast<int>(picture.size())));

    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, image), 1);
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, image), 2)
        << "the same picture twice: two textures";
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, image), 3);
    Texture* first = UIAvatar::GetAvatarTexByID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, UIAvatar::GetAvatarTexByID(2));
    EXPECT_EQ(first->GetWidth(), static_cast<int>(width));
    EXPECT_EQ(first->GetHeight(), static_cast<int>(height));
    const std::vector<uint8_t> drawn = TexturePixels(*first);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), picture.begin(), picture.end()))
        << "the texture holds the platform's picture, rows and channels in order";

    // Ids 1 to 3 exist now, so 0 and 4 are the nearest values outside the range.
    for (const int outside : {0, -1, 4, 1000}) {
        EXPECT_EQ(UIAvatar::GetAvatarTexByID(outside), nullptr) << outside;
    }
    Texture* third = UIAvatar::GetAvatarTexByID(3);
    // Clearing id 2 empties its place without moving id 3, and Count still includes that place. Id
    // 9 was not given out, and clearing it changes nothing.
    UIAvatar::ClearSpecific(2);
    UIAvatar::ClearSpecific(9);
    EXPECT_EQ(UIAvatar::GetAvatarTexByID(2), nullptr);
    EXPECT_EQ(UIAvatar::GetAvatarTexByID(3), third) << "other ids keep their meaning";
    EXPECT_EQ(UIAvatar::Count(), 3u);

    // Handles that name no picture make nothing.
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, 0), -1);
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, image + 1000), -1);
    EXPECT_EQ(UIAvatar::Count(), 3u);

    UIAvatar::Clear();
    EXPECT_EQ(UIAvatar::GetAvatarTexByID(1), nullptr);
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, image), 1) << "ids start again after Clear";
    // Emptied again while the GL context still exists, since the static table would otherwise
    // carry its entry past the end of gl.
    UIAvatar::Clear();
}

TEST(UIAvatarGL, WithoutThePlatformNothingIsMade) {
    GLTestContext gl;
    UIAvatar::Clear();
    ScenePlatform platform;
    // No platform session is opened in this test, so the real queries and the empty ones must both
    // give -1 without adding an entry.
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(platform, 1), -1);
    EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(PlatformQueries::None(), 1), -1);
    EXPECT_EQ(UIAvatar::Count(), 0u);
}

// Whoever answers for the platform, only a whole picture of a sane size becomes a texture.
TEST(UIAvatarGL, OnlyWholePicturesOfASaneSizeBecomeTextures) {
    // Answers true whatever the handle, so a refusal can only come from the checks behind
    // SetAvatarFromPlatform.
    struct Answer final : PlatformQueries {
        bool AvatarPixels(int, PlatformPicture* out) const override {
            *out = picture;
            return true;
        }
        PlatformPicture picture;
    };
    struct Case {
        uint32_t width;
        uint32_t height;
        size_t bytes;
        int id;
    };
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes, and one byte fewer or more is refused. The rows
    // with a zero side or kMaxSide + 1 carry a byte count that matches their size, so the side
    // itself must be what refuses them. The last row gets id 2 because refusals use up no id.
    const Case cases[] = {
        {2, 2, 16, 1},  {2, 2, 15, -1},
        {2, 2, 17, -1}, {0, 2, 0, -1},
        {2, 0, 0, -1},  {UIAvatar::kMaxSide + 1, 1, (UIAvatar::kMaxSide + 1) * 4, -1},
        {1, 1, 4, 2},
    };
    GLTestContext gl;
    UIAvatar::Clear();
    Answer answer;
    for (const Case& c : cases) {
        answer.picture.width = c.width;
        answer.picture.height = c.height;
        answer.picture.rgba.assign(c.bytes, 0x80);
        EXPECT_EQ(UIAvatar::SetAvatarFromPlatform(answer, 7), c.id)
            << c.width << "x" << c.height << ", " << c.bytes << " bytes";
    }
    EXPECT_EQ(UIAvatar::Count(), 2u);
    UIAvatar::Clear();
}
