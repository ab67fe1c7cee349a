/*
 * Turns a text list of frames into one small text file per frame plus a single animation text.
 * CompileTextFile drives the run: the first token of a line is the frame name, ParseItems turns
 * the rest into a record, and WriteFrameFile saves that record at once. The records are also kept,
 * because the animation text needs the whole name list before the order, where WriteOrder compares
 * each centre with the one before. A rejected name or a failed open stops the run before the
 * animation text is touched, while frame files from earlier lines stay on disk.
 */
#include "include_Z/Scene/FrameListCompiler.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/BufferedReader.h"
#include "system/File.h"
#include "system/LogManager.h"
#include "system/Path.h"
#include "system/StringTokenizer.h"

#include "morvane/poison_clock.h"

namespace {

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Indexed by the Point enum, as is kPointLines. Four letters each because PointOf compares just
// four, so "Shoulder" and "knees" match too.
constexpr const char* kPointKeys[FRMFileInfo_struct::kNumPoints] = {"head", "shou", "hips", "knee",
                                                                    "feet"};
constexpr const char* kPointLines[FRMFileInfo_struct::kNumPoints] = {
    "Head %d %d\r\n", "Shoulder %d %d\r\n", "Hips %d %d\r\n", "Knees %d %d\r\n", "Feet %d %d\r\n"};

// Text after the digits is ignored, so "3]" gives 3; a token that does not start with a number
// gives 0.
int ReadInt(const char* token) {
    int value = 0;
    if (sscanf(token, "%d", &value) != 1) {
        return 0;
    }
    return value;
}

// -1 for a token that names no body point.
int PointOf(const char* token) {
    if (isdigit(static_cast<unsigned char>(token[0]))) {
        return -1;
    }
    for (int p = 0; p < FRMFileInfo_struct::kNumPoints; ++p) {
        if (strncasecmp(token, kPointKeys[p], 4) == 0) {
            return p;
        }
    }
    return -1;
}

// The items after the frame name.
FRMFileInfo_struct ParseItems(StringTokenizer* tokens) {
    FRMFileInfo_struct info;
    while (tokens->HasMoreTokens()) {
        const char* token = tokens->NextToken();
        // The bracket is not among the tokenizer's separators, so "[3]" arrives whole and the
        // number is read from its second character.
        if (token[0] == '[') {
            info.repeats = ReadInt(token + 1);
            continue;
        }
        if (strncasecmp(token, "ref", 3) == 0) {
            token = tokens->NextToken();
        }
        // Only a lone dash is skipped; "-5" goes on as a coordinate.
        if (strcmp(token, "-") == 0) {
            continue;
        }
        // A pair with no point name lands in the centre. For "head 12 40" both pointers move to
        // the head entry and the token advances to "12". A later pair for the same target
        // overwrites the earlier one.
        int* x = &info.centerX;
        int* y = &info.centerY;
        const int point = PointOf(token);
        if (point >= 0) {
            info.present[point] = true;
            x = &info.pointX[point];
            y = &info.pointY[point];
            token = tokens->NextToken();
        }
        *x = ReadInt(token);
        *y = ReadInt(tokens->NextToken());
    }
    return info;
}

// A frame name is joined into an output path, so it may not step out of the directory.
bool IsSafeFrameName(const char* name) {
    return strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr;
}

bool WriteFrameFile(const std::string& path, const FRMFileInfo_struct& info) {
    // Binary mode keeps the explicit line ends from being translated on Windows.
    FilePtr file(fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    gLogManager.Log("Writing %s\n", path.c_str());
    fprintf(file.get(), "Center: %d %d\r\nPoints:\r\n", info.centerX, info.centerY);
    for (int p = 0; p < FRMFileInfo_struct::kNumPoints; ++p) {
        // The flag, not the value, decides: a point listed as 0 0 is still written.
        if (info.present[p]) {
            fprintf(file.get(), kPointLines[p], info.pointX[p], info.pointY[p]);
        }
    }
    fputs("[end]\r\nHitbox:\r\n[end]\r\n", file.get());
    return true;
}

void WriteOrder(FILE* file, const std::vector<FRMFileInfo_struct>& frames) {
    for (size_t j = 0; j < frames.size(); ++j) {
        if (j > 0) {
            // A centre going from (100, 50) to (104, 47) gives dx 4 and dy -3, written as "XPos +=
            // 4/2" and "YPos += 3/2" in a skipped entry ahead of the frame itself. An unchanged
            // centre adds no entry.
            const int dx = frames[j].centerX - frames[j - 1].centerX;
            const int dy = frames[j].centerY - frames[j - 1].centerY;
            if (dx != 0 || dy != 0) {
                fputs("  Frame:\r\n    Skipped = 1\r\n", file);
                if (dx != 0) {
                    fprintf(file, "    XPos %s %d/2\r\n", dx > 0 ? "+=" : "-=", dx > 0 ? dx : -dx);
                }
                // World y grows upward while the list's y grows downward.
                if (dy != 0) {
                    fprintf(file, "    YPos %s %d/2\r\n", dy < 0 ? "+=" : "-=", dy < 0 ? -dy : dy);
                }
                fputs("  [end]\r\n", file);
            }
        }
        // Numbers count from 1 and must match the name list, which CompileTextFile extends in step
        // with this vector.
        fprintf(file, "  Frame:\r\n    Number: %d\r\n", static_cast<int>(j) + 1);
        if (frames[j].repeats > 1) {
            fprintf(file, "    Repeats: %d\r\n", frames[j].repeats);
        }
        fputs("  [end]\r\n", file);
    }
}

}  // namespace

int CompileTextFile(const char* directory, const char* fileName) {
    // A relative folder is taken under the working directory; the outputs go where the source
    // is.
    const std::string dir = Path::Resolve(directory);
    const std::string sourcePath = dir + fileName;
    // The reader treats an empty file like a missing one; an empty list is still a list.
    if (!File::Exists(sourcePath)) {
        gLogManager.Log("CompileTextFile: %s does not exist\n", sourcePath.c_str());
        return -1;
    }
    BufferedReader reader(sourcePath);
    std::string frameList;
    std::vector<FRMFileInfo_struct> frames;
    while (const char* line = reader.ReadLine()) {
        StringTokenizer tokens(line, ",()");
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        const std::string name = tokens.NextToken();
        const std::string framePath = dir + name + "_colors.frm";
        if (!IsSafeFrameName(name.c_str())) {
            gLogManager.Log("Frame name %s leaves the output folder, fix this!\n", name.c_str());
            return -2;
        }
        const FRMFileInfo_struct info = ParseItems(&tokens);
        // A name listed twice rewrites the same frame file, so the later line wins there, but both
        // entries stay in the animation.
        frameList += "  frames/" + name + "_colors\r\n";
        frames.push_back(info);
        if (!WriteFrameFile(framePath, info)) {
            gLogManager.Log("Unable to write to %s, fix this!\n", framePath.c_str());
            return -2;
        }
    }

    gLogManager.Log("Writing test.ani..\r\n");
    const std::string aniPath = dir + "test.ani";
    FilePtr ani(fopen(aniPath.c_str(), "wb"));
    if (!ani) {
        gLogManager.Log("Unable to write to %s, skipping\n", aniPath.c_str());
        return -1;
    }
    fputs("Frames:\r\n", ani.get());
    fputs(frameList.c_str(), ani.get());
    fputs("[end]\r\n\r\nOrder:\r\n", ani.get());
    WriteOrder(ani.get(), frames);
    fputs("[end]\r\n", ani.get());
    return 0;
}
