#pragma once
// Compiles the text forms of the slot-op language into one SlotOpChain operation: an operand
// ("E.LIFEBAR", "S3", "G2", "\"Idle\"", "-3/4", "RANDOM10", "FLAG7"), a condition
// ("FRAMESINSTATE>30", "!ONGROUND", "E.STATENUM:HasTag:\"Air\"") or an assignment
// ("S0 += 1", "S0 = S1 MAX 3", "S0 = SIN(S1"). Unknown words compile to the number 0; slot and
// global numbers beyond their ranges are clamped with a trace line. Nothing here ends the
// process: texts that character data must never contain come back as kFatal with the message
// the data path passes to ZExitFunc (SlotOpChain's Load* functions do that). Rejections write
// their message to the developer trace. The operation's next link is never touched; after a
// failure it may hold partial values and is discarded by the caller.

#include <cstdint>
#include <string>

#include "include_Z/Character/SlotOpChain.h"

enum class SlotOpCompileStatus : uint8_t {
    kOk,
    kRejected,  // the text does not compile
    kFatal,     // the text is one the data path treats as corrupt
};

struct SlotOpCompileResult {
    SlotOpCompileStatus status = SlotOpCompileStatus::kOk;
    // The trace message of a rejection, or the fatal message.
    std::string message;

    bool Ok() const { return status == SlotOpCompileStatus::kOk; }
};

class SlotOpCompiler final {
public:
    // Fills `out` from the beginning of `text`; on success `end` points right after the operand
    // (at the ")" of a parenthesised number, at the start of an unknown word).
    static SlotOpCompileResult ParseOperand(const char* text, SlotOpChain::SlotOrNum* out,
                                            const char** end);
    static SlotOpCompileResult CompileCondition(const char* text, SlotOpChain* op);
    static SlotOpCompileResult CompileAssignment(const char* text, SlotOpChain* op);

    // The slot-op name of slot n (0..162); null for unnamed and out-of-range slots.
    static const char* SlotName(int n);
};
