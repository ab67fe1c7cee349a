/*
 * Merges small JSON area files through one LocaleMerger and checks the combined table, then feeds
 * it bad areas and checks the refusals. AddFile is called once per area and gathers texts in the
 * merger, while Keys and Table read back what has been gathered so far. A refusal returns false
 * and puts the reason into the problem string.
 */
#include "tools/locmerge/LocaleMerger.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"

TEST(LocaleMerger, JoinsAreasSortedAndKeepsTextsExactly) {
    TempDir dir;
    LocaleMerger merger;
    std::string problem;
    ASSERT_TRUE(merger.AddFile(dir.write("Title.json", R"({"TITLE_PRESS": "Appuyez \"Entrée\""})"),
                               &problem))
        << problem;
    ASSERT_TRUE(merger.AddFile(dir.write("Help.json", "{\"HELP_BACK\": \"戻る\\n\"}"), &problem))
        << problem;
    // Title.json was added before Help.json, so this order can only come from sorting the keys,
    // not from the order of the calls.
    EXPECT_EQ(merger.Keys(), (std::vector<std::string>{"HELP_BACK", "TITLE_PRESS"}));
    EXPECT_EQ(
        merger.Table(),
        "{\n  \"HELP_BACK\": \"戻る\\n\",\n  \"TITLE_PRESS\": \"Appuyez \\\"Entrée\\\"\"\n}\n");
}

TEST(LocaleMerger, RefusesBadAreasNamingFileAndKey) {
    struct Case {
        const char* text;
        const char* expected;  // part of the problem
    };
    const Case cases[] = {
        {R"({"A": "x", "B": 3})", "the value of \"B\" is not a text"},
        {R"(["A"])", "is not a JSON object"},
        {R"({"A": "x")", "not valid JSON"},
        {R"({"KEEP": "again"})", "\"KEEP\" is already given by"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        LocaleMerger merger;
        std::string problem;
        // Each case starts from a merger that already holds KEEP, which gives the last case
        // something to collide with and shows that earlier texts survive a refusal.
        ASSERT_TRUE(merger.AddFile(dir.write("First.json", R"({"KEEP": "kept"})"), &problem));
        const std::string path = dir.write("Second.json", c.text);
        EXPECT_FALSE(merger.AddFile(path, &problem)) << c.text;
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        // A refused file adds nothing, not even its good keys.
        EXPECT_EQ(merger.Keys(), std::vector<std::string>{"KEEP"}) << c.text;
    }
    LocaleMerger merger;
    std::string problem;
    EXPECT_FALSE(merger.AddFile("/nonexistent/area.json", &problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos);
}
