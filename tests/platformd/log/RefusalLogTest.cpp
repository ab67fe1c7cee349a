#include "platformd/log/RefusalLog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> gLines;

void Capture(const char* line) {
    gLines.push_back(line);
}

struct Refusal {
    const char* cause;
    const char* detail;  // null: the cause alone
};

// Each case notes its refusals in order on a fresh log and names every line the sink must get.
TEST(RefusalLog, WritesTheFirstOfEachCauseAndCountsTheRest) {
    const struct {
        const char* name;
        std::vector<Refusal> notes;
        std::vector<std::string> lines;
    } cases[] = {
        {"one cause three times",
         {{"a short packet", "3 bytes"},
          {"a short packet", "2 bytes"},
          {"a short packet", "1 byte"}},
         {"p: refused: a short packet: 3 bytes (logged once; later ones are counted)"}},
        {"two causes interleaved",
         {{"a short packet", "3 bytes"}, {"a stranger's packet", "id 7"}, {"a short packet", "9"}},
         {"p: refused: a short packet: 3 bytes (logged once; later ones are counted)",
          "p: refused: a stranger's packet: id 7 (logged once; later ones are counted)"}},
        {"cause alone",
         {{"a request past its rate", nullptr}},
         {"p: refused: a request past its rate (logged once; later ones are counted)"}},
        {"percent signs in a detail stay text",
         {{"an unreadable save", "/home/100%s/x.bin"}},
         {"p: refused: an unreadable save: /home/100%s/x.bin (logged once; later ones are "
          "counted)"}},
    };
    for (const auto& c : cases) {
        gLines.clear();
        RefusalLog log("p: ");
        log.SetSink(&Capture);
        for (const Refusal& note : c.notes) {
            if (note.detail != nullptr) {
                log.Note(note.cause, "%s", note.detail);
            } else {
                log.Note(note.cause);
            }
        }
        EXPECT_EQ(gLines, c.lines) << c.name;
        for (const Refusal& note : c.notes) {
            size_t times = 0;
            for (const Refusal& other : c.notes) {
                times += std::string(other.cause) == note.cause ? 1 : 0;
            }
            EXPECT_EQ(log.Count(note.cause), times) << c.name << ": " << note.cause;
        }
    }
}

TEST(RefusalLog, CountsEveryRefusalAndForgetsThemOnReset) {
    gLines.clear();
    RefusalLog log("");
    log.SetSink(&Capture);
    EXPECT_TRUE(log.Note("a malformed frame", "%d bytes", 12));
    EXPECT_FALSE(log.Note("a malformed frame", "%d bytes", 13));
    EXPECT_FALSE(log.Note("a malformed frame"));
    EXPECT_EQ(log.Count("a malformed frame"), 3u);
    EXPECT_EQ(log.Count("another cause"), 0u);
    ASSERT_EQ(gLines.size(), 1u);

    log.Reset();
    EXPECT_EQ(log.Count("a malformed frame"), 0u);
    EXPECT_TRUE(log.Note("a malformed frame", "%d bytes", 14));
    ASSERT_EQ(gLines.size(), 2u);
    EXPECT_EQ(gLines[1],
              "refused: a malformed frame: 14 bytes (logged once; later ones are counted)");
}

// Causes are fixed texts, but a cause built from outside data must not grow the log without end.
TEST(RefusalLog, CausesPastTheCapAreCountedTogetherAndNotWritten) {
    gLines.clear();
    RefusalLog log("");
    log.SetSink(&Capture);
    for (size_t i = 0; i < RefusalLog::kMaxCauses + 10; ++i) {
        log.Note("cause " + std::to_string(i));
    }
    EXPECT_EQ(gLines.size(), RefusalLog::kMaxCauses);
    EXPECT_EQ(log.Uncounted(), 10u);
    EXPECT_EQ(log.Count("cause " + std::to_string(RefusalLog::kMaxCauses)), 0u);
    // A cause already known is still counted past the cap.
    log.Note("cause 0");
    EXPECT_EQ(log.Count("cause 0"), 2u);
}

// A long detail is cut, never dropped: the cause is always in the line.
TEST(RefusalLog, ALongDetailIsCutAndTheCauseStays) {
    gLines.clear();
    RefusalLog log("");
    log.SetSink(&Capture);
    const std::string detail(3000, 'x');
    log.Note("an oversized lobby message", "%s", detail.c_str());
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0].rfind("refused: an oversized lobby message: xxx", 0), 0u);
    EXPECT_LE(gLines[0].size(), 1023u);
}

}  // namespace
