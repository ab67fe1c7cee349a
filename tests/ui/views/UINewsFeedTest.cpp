// News picture names come from the web: they pick a file of the news folder, never anything else.

#include "ui/views/UINewsFeed.h"

#include <gtest/gtest.h>

TEST(UINewsFeed, PicturePathsStayInTheNewsFolder) {
    struct Case {
        const char* name;
        bool popup;
        const char* path;
    };
    const Case cases[] = {
        {"yard_dusk", false, "newsfeed/textures/banner/yard_dusk.dds"},
        {"sale\\big", false, "newsfeed/textures/banner/sale/big.dds"},
        {"sale/big", true, "newsfeed/textures/popup/sale/big.dds"},
        {"..\\..\\save", false, ""},
        {"a/../../b", true, ""},
        {"/etc/x", false, ""},
        {"a//b", false, ""},
        {"a/", false, ""},
        {"./a", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UINewsFeed::PicturePath(c.name, c.popup), c.path) << c.name;
    }
    EXPECT_EQ(UINewsFeed::GetTexByID(11), nullptr) << "no slots before a banner starts";
}
