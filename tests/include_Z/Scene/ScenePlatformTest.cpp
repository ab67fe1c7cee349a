// The scene's answers to the screens about the platform, against a real platform service
// (build/bin/platformd on a loopback port chosen at run time) and without one: the local user's
// sign-in, another user's name on its way, avatar pictures and their pixels, and the profile
// page; and the answers of a game without a scene.
#include "include_Z/Scene/ScenePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ISteamFriends.h"
#include "platform/ISteamUtils.h"
#include "platform/PlatformOverlay.h"
#include "platform/steam_api.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "ui/views/manager/PlatformPicture.h"

namespace {

uint64_t LocalUser() {
    uint64_t self = 0;
    EXPECT_TRUE(SteamAPI_GetLocalUserId(&self));
    return self;
}

}  // namespace

TEST(ScenePlatform, AnswersOverTheService) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dir;
    uint64_t other = 0;
    {
        // Signed in once, the service knows the user by name.
        PlatformSession first(service.Address(), 811, "Orla", dir.file("orla"));
        ASSERT_TRUE(PlatformSession::PumpUntil([] { return ScenePlatform().SignedIn(); }));
        other = LocalUser();
    }
    ASSERT_NE(other, 0u);
    PlatformSession session(service.Address(), 812, "Brann", dir.file("brann"));
    ScenePlatform platform;
    ASSERT_TRUE(PlatformSession::PumpUntil([&] { return platform.SignedIn(); }));

    // A user not met before: the name is asked for and arrives.
    EXPECT_TRUE(platform.UserInfoPending(other, true));
    ASSERT_TRUE(PlatformSession::PumpUntil([&] { return !platform.UserInfoPending(other, true); }));
    EXPECT_EQ(std::string(SteamFriends()->GetFriendPersonaName(CSteamID(other))), "Orla");

    // The local user's avatar, read as the platform holds it.
    const uint64_t self = LocalUser();
    int image = -1;
    ASSERT_TRUE(PlatformSession::PumpUntil([&] {
        image = platform.UserAvatarImage(self);
        return image != -1;
    }));
    ASSERT_GT(image, 0);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(SteamUtils()->GetImageSize(image, &width, &height));
    std::vector<uint8> expected(size_t{width} * height * 4);
    ASSERT_TRUE(
        SteamUtils()->GetImageRGBA(image, expected.data(), static_cast<int>(expected.size())));
    PlatformPicture picture;
    ASSERT_TRUE(platform.AvatarPixels(image, &picture));
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.rgba, std::vector<uint8_t>(expected.begin(), expected.end()));
    for (const int unknown : {0, -1, image + 1000}) {
        PlatformPicture none;
        EXPECT_FALSE(platform.AvatarPixels(unknown, &none)) << unknown;
        EXPECT_TRUE(none.rgba.empty()) << unknown;
    }

    // The overlay shows the other user's profile.
    ASSERT_TRUE(platform.OpenUserProfile(other));
    ASSERT_NE(platform.PlatformOverlayShown(), nullptr);
    EXPECT_EQ(platform.PlatformOverlayShown()->kind, PlatformOverlayPage::Kind::kProfile);
    platform.ClosePlatformOverlay();
    EXPECT_EQ(platform.PlatformOverlayShown(), nullptr);
}

// Without a platform the scene answers as a game without a scene does.
TEST(ScenePlatform, WithoutAPlatformNothingIsSignedInFetchedOrOpened) {
    PlatformTest::Reset();
    ScenePlatform scene;
    PlatformQueries* answerers[] = {&scene, &PlatformQueries::None()};
    for (PlatformQueries* platform : answerers) {
        SCOPED_TRACE(platform == &scene ? "scene" : "no scene");
        EXPECT_FALSE(platform->SignedIn());
        EXPECT_FALSE(platform->UserInfoPending(76561197960265729ull, false));
        EXPECT_EQ(platform->UserAvatarImage(76561197960265729ull), 0);
        PlatformPicture picture;
        EXPECT_FALSE(platform->AvatarPixels(1, &picture));
        EXPECT_TRUE(picture.rgba.empty());
        EXPECT_FALSE(platform->OpenUserProfile(76561197960265729ull));
        EXPECT_EQ(platform->PlatformOverlayShown(), nullptr);
    }
}
