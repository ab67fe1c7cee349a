#pragma once
// Checksum of a slot-op chain's operations (operands, opcode and condition flag, in link order),
// for the checksums of the records that own chains. 0 for none.

#include <cstdint>

#include "include_Z/Character/SlotOpChain.h"

inline uint32_t ChainChecksum(const SlotOpChain* chain) {
    if (chain == nullptr) {
        return 0;
    }
    uint32_t hash = 5381u;
    for (const SlotOpChain* op = chain; op != nullptr; op = op->GetNext()) {
        for (const SlotOpChain::SlotOrNum* operand : {&op->Src1, &op->Src2, &op->Dest}) {
            hash = hash * 33u + operand->kind;
            hash = hash * 33u + operand->bits;
        }
        hash = hash * 33u + op->mOpcode;
        hash = hash * 33u + (op->mIsCondition ? 1u : 0u);
    }
    return hash;
}
