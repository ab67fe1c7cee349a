#pragma once
// Seeds of the fuzz targets for the modes' files: replays written by the replay writer (both
// forms of the replay target), side files written by the fight description writer, and input
// sequences written by the sequence writer. Each function answers the seed inputs of one target.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/InputSequence.h"
#include "include_Z/Modes/ReplayFile.h"
#include "include_Z/Scene/FightDescriptionFile.h"

namespace fuzz {

inline std::vector<TwoInputsPlus> ModesSeedFrames() {
    std::vector<TwoInputsPlus> frames(3);
    frames[0].p1 = ZInput(ZInput::kDirDownForward, false);
    frames[0].p1.SetButton(ZInput::kFierce, ZInput::kPressed);
    frames[1].p2 = ZInput(ZInput::kDirBack, false);
    frames[1].p2.SetButton(ZInput::kShort, ZInput::kHeld);
    frames[1].slotOpSeed = 12345;
    frames[2].soundSeed = -9;
    return frames;
}

// Byte 0 picks the form: even the replay form, odd the sequence form.
inline std::vector<std::vector<uint8_t>> ReplayFileSeeds(const std::string& scratch) {
    std::vector<std::vector<uint8_t>> seeds;
    const std::vector<TwoInputsPlus> frames = ModesSeedFrames();
    for (const std::vector<std::string>& log :
         {std::vector<std::string>(), std::vector<std::string>{"line one", "line two"}}) {
        if (!ReplayFile::Write(scratch, frames, log)) {
            return {};
        }
        std::vector<uint8_t> seed = {0};
        const std::vector<uint8_t> bytes = ReadFile(scratch);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        seeds.push_back(seed);
    }
    // The sequence form: the replay head, then two version-1 sequence records a frame.
    std::vector<ZInput> inputs;
    for (const TwoInputsPlus& frame : frames) {
        inputs.push_back(frame.p1);
        inputs.push_back(frame.p2);
    }
    if (!InputSequence::Write(scratch, inputs)) {
        return {};
    }
    const std::vector<uint8_t> sequence = ReadFile(scratch);
    std::vector<uint8_t> seed = {1, 0x31, 0x30, 2, 3, 0, 0, 0};
    seed.insert(seed.end(), sequence.begin() + InputSequence::kHeaderBytes, sequence.end());
    seeds.push_back(seed);
    return seeds;
}

inline std::vector<std::vector<uint8_t>> SideFileSeeds() {
    FightDescriptionFile::SideFile file;
    file.world = "Harbour";
    file.numRounds = 2;
    file.matchLength = 99;
    file.sides[0] = {{"Ostra", 3, 1, -1}, {"Vell", 0, -1, 1}};
    file.sides[1] = {{"Kett", 5, -1, 0}};
    file.seeds = {12345, -7};
    std::vector<std::vector<uint8_t>> seeds;
    const std::string offline = FightDescriptionFile::WriteSideFile(file);
    seeds.emplace_back(offline.begin(), offline.end());
    file.online = true;
    file.playerNames = {"Player #1", "two words"};
    const std::string online = FightDescriptionFile::WriteSideFile(file);
    seeds.emplace_back(online.begin(), online.end());
    return seeds;
}

inline std::vector<std::vector<uint8_t>> SequenceFileSeeds(const std::string& scratch) {
    std::vector<ZInput> inputs;
    for (const TwoInputsPlus& frame : ModesSeedFrames()) {
        inputs.push_back(frame.p1);
    }
    if (!InputSequence::Write(scratch, inputs)) {
        return {};
    }
    std::vector<std::vector<uint8_t>> seeds = {ReadFile(scratch)};
    // Version 0: 14 buttons a record.
    std::vector<uint8_t> v0 = {0, 1, 0, 0, 0, 2, 10, 10, 0, 0, 0};
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        v0.push_back(b == ZInput::kStart ? ZInput::kPressed : ZInput::kUp);
    }
    seeds.push_back(v0);
    return seeds;
}

}  // namespace fuzz
