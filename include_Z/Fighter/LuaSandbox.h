#pragma once
// The script state's walls. Scripts are data that players can change, so the state is built from
// an allow-list (base functions, string, table, math, coroutine, a package table holding only the
// game's searcher, os.clock) and every script call runs under budgets: a count of virtual-machine
// instructions per call from the host and a ceiling on the memory the state's allocator hands out.
// The library functions whose C code can exhaust the machine stack or spin without end on script
// arguments (pattern matching, unpack, string.rep) are replaced by checked forms, and every game
// function is called through a guard that turns a C++ exception into a script error, so no
// exception ever unwinds through the interpreter's frames. C work that grows with its arguments
// (bytes searched, hashed or allocated, table elements shifted or sorted, pattern steps) is
// charged to the same instruction budget, and xpcall's message handler never runs once the
// budget is spent (it would run with the count hook off). Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct lua_State;

namespace luasandbox {

// Instructions a single call from the host may run, and the memory the whole state may hold.
constexpr uint64_t kInstructionBudget = 20'000'000;
constexpr size_t kMemoryBudget = 16u << 20;
// Longest pattern the matcher accepts.
constexpr size_t kMaxPatternLength = 4096;
// Most values unpack may push, and the longest string string.rep may build.
constexpr int kMaxUnpack = 4096;
constexpr size_t kMaxRepeatedString = 16u << 20;
// Bytes of C work (searching, hashing, copying) that cost as much as one instruction.
constexpr size_t kBytesPerInstruction = 8;

struct Budget {
    size_t memoryUsed = 0;
    size_t memoryLimit = kMemoryBudget;
    uint64_t instructions = 0;
    uint64_t instructionLimit = kInstructionBudget;
    // The memory limit holds only while a script runs: the host's own work between calls (such
    // as dropping a script that ran out) must not fail outside a protected call.
    bool enforcing = false;
    // Set when a limit was reached; the host drops a script that ran out.
    bool outOfInstructions = false;
    bool outOfMemory = false;
    bool Exhausted() const { return outOfInstructions || outOfMemory; }
};

// A fresh state over `budget` (which must outlive it) with the allowed libraries open and the
// unsafe corners replaced. Null when the state cannot be created.
lua_State* NewState(Budget* budget);
// Starts a new call from the host: the instruction count starts again from zero and the memory
// limit holds until EndCall.
void StartCall(lua_State* L);
void EndCall(lua_State* L);
// Charges `instructions` of C work to the running call; past the budget it raises the budget's
// script error (a long jump: the caller holds only plain values).
void Charge(lua_State* L, uint64_t instructions);
// Charges C work over `bytes` bytes.
void ChargeBytes(lua_State* L, size_t bytes);
// Wraps every C function of the game (one that the allowed libraries did not bring) found in the
// globals, their tables and the named metatables in the registry in the exception guard, and
// hides those metatables from getmetatable so that scripts cannot attach finalisers.
void GuardGameFunctions(lua_State* L, const char* const* metatables, size_t count);

// Logs a failure the first time its cause is seen and then only counts it, so a script that
// fails every frame, even with a text that changes every frame, cannot flood the trace. A cause is
// the error's "chunk:line:" position where it has one, else its text; at most kMaxCauses causes
// are logged, each with at most one count line when its run of repeats ends. The rest is summed
// in one line at Flush. Logged texts are cut at kMaxLoggedText bytes.
class RepeatedFailures {
public:
    static constexpr size_t kMaxCauses = 16;
    static constexpr size_t kMaxLoggedText = 1024;

    explicit RepeatedFailures(const char* format) : mFormat(format) {}
    void Failed(const std::string& text);
    void Succeeded() { EndRun(); }
    // Ends the current run and logs what was counted but not yet logged; causes start afresh.
    void Flush();
    int Repeats() const { return mRepeats; }

    // The part of a failure text that names where it was raised, or the whole text.
    static std::string CauseOf(const std::string& text);

private:
    void EndRun();

    const char* mFormat;
    std::string mLast;
    int mRepeats = 0;
    int mUnlogged = 0;
    bool mFailing = false;
    // Causes logged, with whether their count line was written.
    std::map<std::string, bool> mCauses;
};

}  // namespace luasandbox
