#pragma once
// A command motion: input steps (newest first) that must appear in an input history within a
// time window, with optional charge times, a breaking input that cancels it, and a slot-op
// condition on its final step. Built from character-file records or from text such as
// "D, DF, F+P". Text errors that character data must never contain end the process through
// ConstructMotion; TryConstructMotion reports them instead, for text that arrives at run time.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputRingBufferIterator.h"

class BufferedWriter;
class ChunkReader;
class SlotValueHolder;

class ZMotion final {
public:
    ZMotion();
    // Built by ConstructMotion (ends the process on the fatal text errors).
    explicit ZMotion(const char* text);
    ~ZMotion();
    ZMotion(const ZMotion& other);
    ZMotion& operator=(const ZMotion& other);

    std::unique_ptr<ZMotion> DeepCopy() const;
    void DeepCopyFrom(const ZMotion* other);

    // Replaces the content with the motion `text` describes; the fatal errors end the process.
    void ConstructMotion(const char* text);
    // The same, but a fatal error returns false with its message in `fatalMessage` (when given)
    // and leaves the match-anything motion "ANY". `degraded` (when given) tells whether the text
    // was read as "ANY" because an item did not read, which the game accepts and tools refuse.
    bool TryConstructMotion(const char* text, std::string* fatalMessage, bool* degraded = nullptr);

    // Whether the motion was entered at `at` or, within the valid-after window, up to that many
    // frames before it. On success `delay` gets the frames back and `framesUsed` the frames the
    // match spanned; either may be null.
    bool WasEntered(ZInputRingBufferIterator at, bool facingRight, SlotValueHolder* holder,
                    int* delay, int* framesUsed) const;
    // Whether the motion ends exactly at `at`.
    bool WasEnteredSpecifically(ZInputRingBufferIterator at, bool facingRight,
                                SlotValueHolder* holder, int& framesUsed) const;

    // Step i (0 = newest), or null.
    const ZInput* GetInputByNumber(int i) const;
    ZInput* GetInputByNumber(int i);
    int GetNumSteps() const { return static_cast<int>(mSteps.size()); }
    const ZInput* GetInvalidInput() const { return mInvalidInput.get(); }

    int GetTimeWindow() const { return mTimeWindow; }
    int GetValidAfterEnteredFrames() const { return mValidAfterEnteredFrames; }
    bool IsMostRecent() const { return mMostRecent; }
    bool HasNoButtons() const { return mNoButtons; }
    // n, or 0 for a negative n.
    void SetValidAfterEnteredFrames(int n);
    // Every step with a charge time gets n (n >= 0).
    void SetAllChargeTimesTo(int n);
    void MakeAICompatible();

    // -1 for an unrecognised or empty name.
    static int IntForDirection(const char* name);
    static int IntForButton(const char* name);

    void PrintMe() const {}

    // Binary record. ReadFromFile replaces the content and returns false when the stream ran
    // short or a step's record is malformed.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

private:
    enum class Parse : uint8_t { kOk, kRejected, kFatal };

    void Reset();
    void MakeAny();
    Parse ParseText(const char* text, std::string* fatalMessage);
    Parse ParseStep(const std::string& item, const char* text, std::string* fatalMessage);
    void ComputeTimeWindow();
    void ComputeNoButtons();

    uint16_t mTimeWindow = 0;
    uint16_t mValidAfterEnteredFrames = 0;
    bool mMostRecent = false;
    bool mNoButtons = true;
    std::vector<ZInput> mSteps;
    std::unique_ptr<ZInput> mInvalidInput;
};
