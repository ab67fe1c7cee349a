// Input sequences that scripts play to player 2.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <boost/shared_ptr.hpp>
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Modes/InputSequence.h"

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/ShellDataHooks.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {
constexpr const char* kStars = "**********************\n";
// Far beyond any authored sequence (a record is at most 20 bytes, a match 25,200 frames).
constexpr uint64_t kMaxSequenceBytes = 1u << 20;

// Reads "temp/" + path as an input sequence file. Sequences may come from mods: the reader checks
// the record count against the bytes present, and a missing, damaged or newer file logs and
// reads as empty.
void LoadInputSequence(std::vector<ZInput>* out, const std::string& path) {
    out->clear();
    const std::string full = "temp/" + path;
    const auto file = ShellDataHooks::Get().BindFile(full);
    if (!file) {
        ZOutputFunc("Error reading recorded input file %s (%s)\n", full.c_str(), "not found");
        return;
    }
    const uint64_t size = file->size();
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxSequenceBytes) {
        theRefusalLog.Note("a recorded input file too large", "%s", full.c_str());
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it repeats until the buffer is full or a
    // read returns nothing. The resize then drops the unfilled tail, which would otherwise be
    // parsed as zero bytes.
    while (got < bytes.size()) {
        const size_t n = reader->read(bytes.data() + got, bytes.size() - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    bytes.resize(got);
    if (InputSequence::Read(bytes.data(), bytes.size(), out) != InputSequence::ReadResult::kOk) {
        theRefusalLog.Note("a damaged recorded input file", "%s", full.c_str());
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
    // The entry is made before the file is read, so a missing file leaves an empty sequence that
    // is not looked up again. Playing it just empties the queue.
    std::vector<ZInput>& stored = mSequences[key];
    LoadInputSequence(&stored, path);
}

// Plays only what loadSequence has cached under the same hash; an unknown name is reported and the
// queue stays as it was.
void AIController::playSequence(const char* name) {
    const auto found = mSequences.find(DJB2Hash(name, 5381u));
    if (found == mSequences.end()) {
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Sequence %s could not be found! Did you typo or forget to include?\n", name);
        ZOutputFunc("%s", kStars);
        return;
    }
    mInputQueue.clear();
    // Clearing the queue invalidates a pointer kept from GetNextInput; the new generation tells
    // its holder so.
    ++mQueueGeneration;
    for (const ZInput& input : found->second) {
        // Copies, so using up or changing queued inputs leaves the cached sequence intact for the
        // next play.
        mInputQueue.push_back(input);
    }
    mSlots.SetCurrentValueOf(kSlotSequenceComplete, 0.0f);
}

// Takes the first word of each line as a sequence name and caches it now, so playing it during a
// fight reads no file.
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

// Unlike playSequence, this leaves the sequence-complete slot alone.
bool AIController::DoMotion(const char* text, std::string* error) {
    ZMotion motion;
    if (!motion.TryConstructMotion(text, error)) {
        return false;
    }
    mInputQueue.clear();
    ++mQueueGeneration;
    // Step 0 is the newest, so a motion of three steps is queued as 2, 1, 0.
    for (int n = motion.GetNumSteps() - 1; n >= 0; --n) {
        ZInput input;
        input.Init();
        // A step without an input still queues a freshly initialised one, keeping one queue entry
        // per step.
        if (const ZInput* step = motion.GetInputByNumber(n)) {
            step->CopyTo(&input, true);
        }
        input.MakeAICompatible();
        mInputQueue.push_back(std::move(input));
    }
    return true;
}

// The generation stays the same because appending to a deque leaves references to its elements
// valid.
bool AIController::AddInput(const ZInput& input) {
    if (mInputQueue.size() >= kMaxQueuedInputs) {
        return false;
    }
    mInputQueue.push_back(input);
    return true;
}
