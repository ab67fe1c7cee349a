#include "ui/views/manager/ScreenPictures.h"

#include <gtest/gtest.h>

#include "render/Texture.h"

namespace {

Texture gGallery;
Texture gAvatar;
Texture gOtherGallery;

const Texture* GalleryOne(int id) {
    return id == 1 ? &gGallery : nullptr;
}

const Texture* AvatarOne(int id) {
    return id == 1 ? &gAvatar : nullptr;
}

const Texture* OtherGalleryOne(int id) {
    return id == 1 ? &gOtherGallery : nullptr;
}

// Picture 1 of each kind, as the renderer asks for it.
struct Served {
    const Texture* gallery;
    const Texture* avatar;
    const Texture* news;
};

Served Picture1() {
    return {GalleryPictures::Get().Picture(1), AvatarPictures::Get().Picture(1),
            NewsPictures::Get().Picture(1)};
}

void ExpectServed(const Served& expected, const char* when) {
    const Served served = Picture1();
    EXPECT_EQ(served.gallery, expected.gallery) << when;
    EXPECT_EQ(served.avatar, expected.avatar) << when;
    EXPECT_EQ(served.news, expected.news) << when;
}

}  // namespace

// Each kind of picture is a seam of its own: installing the gallery's serves no avatars, a
// nested installation stands in for the one below it and puts it back when it goes, and with
// nothing installed every kind serves none.
TEST(ScreenPictures, EachKindServesOnlyWhatIsInstalledForIt) {
    ExpectServed({nullptr, nullptr, nullptr}, "nothing installed");
    GalleryPictures gallery(&GalleryOne);
    AvatarPictures avatars(&AvatarOne);
    GalleryPictures otherGallery(&OtherGalleryOne);
    GalleryPictures none;
    {
        const GalleryPictures::Installation galleryUp(&gallery);
        ExpectServed({&gGallery, nullptr, nullptr}, "gallery");
        EXPECT_EQ(GalleryPictures::Get().Picture(2), nullptr);
        {
            const AvatarPictures::Installation avatarsUp(&avatars);
            const GalleryPictures::Installation overIt(&otherGallery);
            ExpectServed({&gOtherGallery, &gAvatar, nullptr}, "second gallery and avatars");
            const GalleryPictures::Installation empty(&none);
            ExpectServed({nullptr, &gAvatar, nullptr}, "a gallery without a lookup");
        }
        ExpectServed({&gGallery, nullptr, nullptr}, "back to the first gallery");
    }
    ExpectServed({nullptr, nullptr, nullptr}, "all gone");
}
