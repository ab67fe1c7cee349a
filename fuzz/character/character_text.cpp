// The text compilers of character data over arbitrary text: byte 0 picks the compiler (operand,
// condition, assignment, motion, hit reaction), the rest is the text. Only the non-fatal forms are
// driven; their results are status values, never an ended process. What compiles must also copy.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/ZMotion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The compilers take C strings: the text ends at its first 0 byte.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* begin = text.c_str();
    switch (data[0] % 5) {
        case 0: {
            SlotOpChain::SlotOrNum operand;
            const char* end = nullptr;
            const SlotOpCompileResult result = SlotOpCompiler::ParseOperand(begin, &operand, &end);
            if (result.Ok()) {
                FUZZ_CHECK(end != nullptr && end >= begin && end <= begin + std::strlen(begin));
            }
            break;
        }
        case 1:
        case 2: {
            SlotOpChain op;
            const SlotOpCompileResult result = data[0] % 5 == 1
                                                   ? SlotOpCompiler::CompileCondition(begin, &op)
                                                   : SlotOpCompiler::CompileAssignment(begin, &op);
            FUZZ_CHECK(op.GetNext() == nullptr);
            if (result.Ok()) {
                FUZZ_CHECK(op.mOpcode <= SlotOpChain::kLastOpcode);
                const std::unique_ptr<SlotOpChain> copy = op.DeepCopy();
                FUZZ_CHECK(copy->mOpcode == op.mOpcode && copy->mIsCondition == op.mIsCondition);
            }
            break;
        }
        case 3: {
            ZMotion motion;
            std::string message;
            if (motion.TryConstructMotion(begin, &message)) {
                const std::unique_ptr<ZMotion> copy = motion.DeepCopy();
                FUZZ_CHECK(copy->GetNumSteps() == motion.GetNumSteps());
                for (int i = 0; i < motion.GetNumSteps(); ++i) {
                    FUZZ_CHECK(motion.GetInputByNumber(i) != nullptr);
                }
                FUZZ_CHECK(motion.GetInputByNumber(motion.GetNumSteps()) == nullptr);
            } else {
                FUZZ_CHECK(!message.empty());
            }
            break;
        }
        default: {
            const int reaction = HitInfo::TryHitReactionFromText(begin);
            FUZZ_CHECK(reaction >= -1 && reaction <= HitInfo::kReactReport);
            break;
        }
    }
    return 0;
}
