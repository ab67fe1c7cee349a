// Input sequences that scripts play to player 2.
#include <strings.h>

#include <cstdio>
#include <string>

#include <boost/shared_ptr.hpp>
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Fighter/AIController.h"

#include "morvane/input_file.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/ShellHooks.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {
constexpr const char* kStars = "**********************\n";

// Reads "temp/" + path: a version byte (version 2 and above are not understood), a 32-bit count
// and that many inputs in their sequence form. A missing file logs and reads as empty.
void LoadInputSequence(std::vector<ZInput>* out, const std::string& path) {
    out->clear();
    const std::string full = "temp/" + path;
    const auto file = ShellHooks::Get().BindFile(full);
    if (!file) {
        ZOutputFunc("Error reading recorded input file %s (%s)\n", full.c_str(), "not found");
        return;
    }
    ChunkReader reader;
    reader.Open(file->open_read(0));
    uint8_t version = 0;
    uint32_t count = 0;
    if (reader.Read(&version, 1) != 1 || version >= 2 || reader.Read(&count, 4) != 4) {
        return;
    }
    // The count comes from the file: inputs are read until it or the data runs out.
    for (uint32_t i = 0; i < count; ++i) {
        ZInput input;
        // True when the data ran short.
        if (input.ReadFromSEQFile(reader, version)) {
            break;
        }
        out->push_back(std::move(input));
    }
}
}  // namespace

void AIController::loadSequence(const char* name) {
    const uint32_t key = DJB2Hash(name, 5381u);
    if (mSequences.count(key) != 0) {
        return;
    }
    char path[500];
    std::snprintf(path, sizeof(path), "sequences/%s", name);
    std::vector<ZInput>& stored = mSequences[key];
    LoadInputSequence(&stored, path);
}

void AIController::playSequence(const char* name) {
    const auto found = mSequences.find(DJB2Hash(name, 5381u));
    if (found == mSequences.end()) {
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Sequence %s could not be found! Did you typo or forget to include?\n", name);
        ZOutputFunc("%s", kStars);
        return;
    }
    mInputQueue.clear();
    ++mQueueGeneration;
    for (const ZInput& input : found->second) {
        mInputQueue.push_back(input);
    }
    mSlots.SetCurrentValueOf(kSlotSequenceComplete, 0.0f);
}

void AIController::ParseSequenceSection(const Reader& reader) {
    while (const char* line = read_line(reader)) {
        ++mLineNumber;
        StringTokenizer tok(line, nullptr);
        if (!tok.HasMoreTokens()) {
            continue;
        }
        const std::string first = tok.NextToken();
        if (strncasecmp(first.c_str(), "[End]", 5) == 0) {
            return;
        }
        loadSequence(first.c_str());
    }
}

bool AIController::DoMotion(const char* text, std::string* error) {
    ZMotion motion;
    if (!motion.TryConstructMotion(text, error)) {
        return false;
    }
    mInputQueue.clear();
    ++mQueueGeneration;
    for (int n = motion.GetNumSteps() - 1; n >= 0; --n) {
        ZInput input;
        input.Init();
        if (const ZInput* step = motion.GetInputByNumber(n)) {
            step->CopyTo(&input, true);
        }
        input.MakeAICompatible();
        mInputQueue.push_back(std::move(input));
    }
    return true;
}

void AIController::AddInput(const ZInput& input) {
    mInputQueue.push_back(input);
}
