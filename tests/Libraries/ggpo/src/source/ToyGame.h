#pragma once
// A tiny game for driving the rollback library without the real one: a few positions moved by
// each player's first input byte and a running mix of every input byte. Its callbacks act on the
// one active ToyGame (the library's hooks carry no context). A broken toy also mixes in a counter
// that lives outside its saved state, so a re-simulated frame never matches the original.
// Header-only so the benchmark can share it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Libraries/ggpo/src/source/ggpo.h"

class ToyGame final {
public:
    struct State {
        int32_t frame;
        int32_t pos[4];
        uint32_t mix;
    };
    static_assert(std::is_trivially_copyable<State>::value, "saved as bytes");

    explicit ToyGame(bool deterministic = true) : mDeterministic(deterministic) {
        ActiveSlot() = this;
    }
    ~ToyGame() { ActiveSlot() = nullptr; }
    ToyGame(const ToyGame&) = delete;
    ToyGame& operator=(const ToyGame&) = delete;

    static ToyGame* Active() { return ActiveSlot(); }
    // The callbacks act on this game from now on (several games share one process).
    void MakeActive() { ActiveSlot() = this; }
    // The checksum of the last state saved for `frame`, or -1 when none was.
    int32_t LastSavedChecksum(int frame) const {
        for (size_t i = saved_frames.size(); i-- > 0;) {
            if (saved_frames[i] == frame) {
                return saved_checksums[i];
            }
        }
        return -1;
    }

    // Runs one frame with `players` inputs of `input_size` bytes side by side.
    void Step(const uint8_t* inputs, int players, int input_size) {
        for (int p = 0; p < players && p < 4; ++p) {
            const uint8_t first = inputs[p * input_size];
            state.pos[p] += (first & 1) - ((first >> 1) & 1);
        }
        for (int i = 0; i < players * input_size; ++i) {
            state.mix = state.mix * 31u + inputs[i] + 1u;
        }
        if (!mDeterministic) {
            state.mix += ++mOutsideCounter;
        }
        state.frame += 1;
    }

    int32_t Checksum() const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
        uint32_t sum = 0;
        for (size_t i = 0; i < sizeof state; ++i) {
            sum = sum * 131u + bytes[i];
        }
        return static_cast<int32_t>(sum & 0x7FFFFFFF);
    }

    static GGPOSessionCallbacks Callbacks() {
        GGPOSessionCallbacks callbacks{};
        callbacks.start_game = &OnStartGame;
        callbacks.save_state = &OnSave;
        callbacks.load_state = &OnLoad;
        callbacks.log_state = &OnLogState;
        callbacks.free_state = &OnFree;
        callbacks.advance_frame = &OnAdvance;
        callbacks.on_event = &OnEvent;
        return callbacks;
    }

    State state{};
    int live_buffers = 0;
    int saves = 0;
    int loads = 0;
    int advances = 0;
    std::string started_game;
    std::vector<int> events;
    std::vector<GGPOEvent> full_events;
    std::vector<int> saved_frames;
    std::vector<int> saved_checksums;   // in save order
    std::vector<bool> checksums_asked;  // in save order: whether the session gave a checksum
    std::vector<std::string> logged_files;
    // Where log_state writes (backslashes in the name become folders); empty: nowhere.
    std::string log_dir;
    // Runs for each advance_frame callback (a re-simulated frame).
    std::function<void()> on_advance;

private:
    static ToyGame*& ActiveSlot() {
        static ToyGame* active = nullptr;
        return active;
    }

    static bool OnStartGame(const char* game) {
        Active()->started_game = game;
        return true;
    }

    static bool OnSave(unsigned char** buffer, int* length, int* checksum, int frame) {
        ToyGame* game = Active();
        *buffer = static_cast<unsigned char*>(std::malloc(sizeof(State)));
        std::memcpy(*buffer, &game->state, sizeof(State));
        *length = static_cast<int>(sizeof(State));
        // Peer-to-peer sessions ask for none; the toy keeps every frame's for the tests.
        const int sum = game->Checksum();
        if (checksum != nullptr) {
            *checksum = sum;
        }
        ++game->live_buffers;
        ++game->saves;
        game->saved_frames.push_back(frame);
        game->saved_checksums.push_back(sum);
        game->checksums_asked.push_back(checksum != nullptr);
        return true;
    }

    static bool OnLoad(unsigned char* buffer, int length) {
        ToyGame* game = Active();
        if (buffer == nullptr || length != static_cast<int>(sizeof(State))) {
            return false;
        }
        std::memcpy(&game->state, buffer, sizeof(State));
        ++game->loads;
        return true;
    }

    static bool OnLogState(const char* filename, unsigned char* buffer, int length) {
        ToyGame* game = Active();
        game->logged_files.push_back(filename);
        if (game->log_dir.empty()) {
            return true;
        }
        std::string relative = filename;
        for (char& c : relative) {
            c = c == '\\' ? '/' : c;
        }
        const std::filesystem::path path = std::filesystem::path(game->log_dir) / relative;
        std::filesystem::create_directories(path.parent_path());
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(buffer, 1, static_cast<size_t>(length), file);
            std::fclose(file);
        }
        return true;
    }

    static void OnFree(void* buffer) {
        if (buffer != nullptr) {
            --Active()->live_buffers;
            std::free(buffer);
        }
    }

    static bool OnAdvance(int) {
        ToyGame* game = Active();
        ++game->advances;
        if (game->on_advance) {
            game->on_advance();
        }
        return true;
    }

    static bool OnEvent(GGPOEvent* event) {
        Active()->events.push_back(event->code);
        Active()->full_events.push_back(*event);
        return true;
    }

    bool mDeterministic;
    uint32_t mOutsideCounter = 0;
};
