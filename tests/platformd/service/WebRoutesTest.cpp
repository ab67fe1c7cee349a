// The web side's news routes: files of the news folder, 503 while the folder is being replaced,
// 500 for a path that is not a regular file, nothing outside the folder.

#include "platformd/service/WebRoutes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/common/TempDir.h"

TEST(WebRoutes, NewsFilesBusyMarkerAndUnreadablePaths) {
    TempDir news;
    news.write("en/STEAM_LINUX.json", R"({"data":{}})");
    news.write("newsfeed/textures/banner/a.dds", "DDS ");
    news.write("fr/STEAM_LINUX.json", "");
    ASSERT_EQ(mkdir(news.file("de").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(news.file("de/STEAM_LINUX.json").c_str(), 0700), 0);
    const WebRoutes routes(news.path(), 1024);
    std::string event;
    struct Case {
        const char* target;
        int status;
        const char* body;  // null: not compared
    };
    const Case cases[] = {
        {"/v1/news/en/STEAM_LINUX", 200, R"({"data":{}})"},
        {"/v1/news/en/STEAM_LINUX?x=1", 200, R"({"data":{}})"},
        {"/v1/news/fr/STEAM_LINUX", 200, ""},
        {"/v1/news/de/STEAM_LINUX", 500, nullptr},
        {"/v1/news/it/STEAM_LINUX", 404, nullptr},
        {"/v1/news/../STEAM_LINUX", 404, nullptr},
        {"/v1/newsfeed/textures/banner/a.dds", 200, "DDS "},
    };
    for (const Case& c : cases) {
        const WebAnswer answer = routes.Answer("GET", c.target, "", &event);
        EXPECT_EQ(answer.status, c.status) << c.target;
        if (c.body != nullptr) {
            EXPECT_EQ(answer.body, c.body) << c.target;
        }
    }
    news.write(WebRoutes::kUpdatingMarker, "");
    for (const Case& c : cases) {
        if (c.status == 200) {
            EXPECT_EQ(routes.Answer("GET", c.target, "", &event).status, 503) << c.target;
        }
    }
    EXPECT_EQ(routes.Answer("GET", "/v1/version", "", &event).status, 200)
        << "the version still answers";
}
