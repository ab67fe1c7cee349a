/*
 * Runs single operations on a holder's slots and flags and on the global slots: assignments
 * through DoOperation, conditions through GetValueFor. Both fetch operands with GetValueFromSlot,
 * which follows link bits to another holder, and an assignment ends in PutValueInSlot. Neither
 * walks the chain, so the caller has to visit each operation. The rest builds operations from
 * text, stores chains as packed records, copies and prints them. Random operands draw from the
 * generator in FightGlobals, so the order in which operands are read affects the results.
 */
#include "include_Z/Character/SlotOpChain.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/SlotInt.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotOpSceneQueries.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SlotValueOwner.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/Error.h"
#include "system/ShellSoundHooks.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"

#include "morvane/poison_clock.h"

namespace {

uint8_t BaseKind(uint8_t kind) {
    return static_cast<uint8_t>(kind & ~SlotOpChain::kLinkMask);
}

uint32_t BitsOf(float f) {
    // Copying the bytes keeps the exact bit pattern. A cast would convert the value, and reading
    // through a pointer of the other type is undefined in C++.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float Bool(bool b) {
    return b ? 1.0f : 0.0f;
}

// The global slot an operand numbers; null outside the 9 global slots.
float* GlobalSlot(const SlotOpChain::SlotOrNum& operand) {
    const int n = operand.SlotNumber();
    return n < SlotValueHolder::kNumGlobalSlots ? &FightGlobals::Current().slots[n] : nullptr;
}

// The name slot of another holder that slots 48, 50 and 51 stand for; 0 when it is missing.
float ReadLinkedName(const SlotValueHolder* other) {
    return other != nullptr ? other->GetCurrentValueOf(SlotValueHolder::kSlotMyName) : 0.0f;
}

uint32_t WorldNameHash() {
    return SlotOpSceneQueries::Get().GetCurrentWorldNameHash();
}

bool IsLastLifebar(const SlotValueHolder* target) {
    if (target == nullptr) {
        return false;
    }
    // The team is held as a float slot. Anything but 1 or 2 answers false without asking the
    // scene, which covers NaN too, as that converts to INT32_MIN.
    const int32_t team = SlotToInt(target->GetCurrentValueOf(SlotValueHolder::kSlotPlayerNum));
    return (team == 1 || team == 2) && SlotOpSceneQueries::Get().IsLastLifebarForTeam(team);
}

}  // namespace

float SlotOpChain::SlotOrNum::AsFloat() const {
    return FloatOf(bits);
}

void SlotOpChain::SlotOrNum::SetFloat(float value) {
    bits = BitsOf(value);
}

SlotOpChain::~SlotOpChain() {
    // Unlink one operation at a time so a long chain does not recurse through its destructors.
    std::unique_ptr<SlotOpChain> next = std::move(mNext);
    while (next) {
        next = std::move(next->mNext);
    }
}

// The chain that followed before is freed, not kept behind the new one.
void SlotOpChain::SetNext(std::unique_ptr<SlotOpChain> next) {
    mNext = std::move(next);
}

// Takes over the whole tail, not just its first operation, and walks to the end of the chain on
// each call.
void SlotOpChain::Append(std::unique_ptr<SlotOpChain> tail) {
    SlotOpChain* last = this;
    while (last->mNext) {
        last = last->mNext.get();
    }
    last->mNext = std::move(tail);
}

// Lets a caller build a chain from an empty head: the first call sets the head, later ones append
// to it.
void SlotOpChain::AppendTo(std::unique_ptr<SlotOpChain>* head, std::unique_ptr<SlotOpChain> tail) {
    if (*head) {
        (*head)->Append(std::move(tail));
    } else {
        *head = std::move(tail);
    }
}

int SlotOpChain::CountOperations() const {
    int count = 0;
    for (const SlotOpChain* op = this; op != nullptr; op = op->GetNext()) {
        ++count;
    }
    return count;
}

// Finds the holder an operand means by following its link bits. Without link bits that is the
// holder itself; null means that a link on the way led nowhere. Bits can be combined, and the
// combinations must be tested before the single bits, or enemy with attacker would end as plain
// enemy.
SlotValueHolder* SlotOpChain::ResolveLinks(uint8_t kind, SlotValueHolder* holder) {
    if (holder == nullptr || !(kind & kLinkMask)) {
        return holder;
    }
    const bool leader = kind & kLinkLeader;
    const bool enemy = kind & kLinkEnemy;
    const bool victim = kind & kLinkThrowVictim;
    const bool attacker = kind & kLinkAttacker;
    // Leader with enemy does not mean the leader's enemy but the enemy's enemy.
    if (leader && enemy) {
        SlotValueHolder* e = holder->GetEnemy();
        return e != nullptr ? e->GetEnemy() : nullptr;
    }
    if (enemy && attacker) {
        return holder->GetParent();
    }
    if (leader) {
        SlotValueHolder* l = holder->GetLeader();
        // Leader is the only link that combines with victim. Enemy with victim gives just the
        // enemy, since that test comes first.
        if (victim) {
            return l != nullptr ? l->GetThrowVictim() : nullptr;
        }
        return l;
    }
    if (enemy) {
        return holder->GetEnemy();
    }
    if (victim) {
        return holder->GetThrowVictim();
    }
    if (attacker) {
        return holder->GetAttacker();
    }
    return holder;
}

// Tells whether an operand carries a name hash rather than a number. Besides hash constants these
// are the name slots from kSlotMyName to kSlotAttackerName; a global slot never counts, whatever
// its number.
bool SlotOpChain::SlotIsHash(const SlotOrNum& operand) {
    const uint8_t base = BaseKind(operand.kind);
    if (base == kKindHash) {
        return true;
    }
    const int n = operand.SlotNumber();
    return (base & kKindSlot) && !(base & kKindGlobal) && n >= SlotValueHolder::kSlotMyName &&
           n <= SlotValueHolder::kSlotAttackerName;
}

// Fetches an operand's current value. False means it could not be reached, and out is then
// unchanged. Pass linksResolved when holder is already the one the link bits lead to, or they
// would be followed a second time. A random operand draws a new number at each call, so reading it
// twice gives two draws.
bool SlotOpChain::GetValueFromSlot(const SlotOrNum& operand, SlotValueHolder* holder, float* out,
                                   bool linksResolved) {
    // Global slots belong to no holder, so they are handled before the links and work even when
    // holder is null.
    if (operand.kind & kKindGlobal) {
        const float* global = GlobalSlot(operand);
        if (global != nullptr) {
            *out = *global;
        }
        return global != nullptr;
    }
    SlotValueHolder* h = linksResolved ? holder : ResolveLinks(operand.kind, holder);
    if (h == nullptr) {
        return false;
    }
    const uint8_t base = BaseKind(operand.kind);
    // The hash test compares the whole kind while the later ones look at single bits, so it has to
    // come first. The hash travels through the float as raw bits.
    if (base == kKindHash) {
        *out = operand.AsFloat();
    } else if (base & kKindSlot) {
        const int n = operand.SlotNumber();
        // The three linked name slots are looked up through the holder's current links at each
        // read, not taken from its stored slots. The point name goes through the enemy's enemy,
        // the same route as leader with enemy in ResolveLinks.
        if (n == SlotValueHolder::kSlotPointName) {
            const SlotValueHolder* e = h->GetEnemy();
            *out = ReadLinkedName(e != nullptr ? e->GetEnemy() : nullptr);
        } else if (n == SlotValueHolder::kSlotEnemyName) {
            *out = ReadLinkedName(h->GetEnemy());
        } else if (n == SlotValueHolder::kSlotAttackerName) {
            *out = ReadLinkedName(h->GetAttacker());
        } else {
            *out = h->GetCurrentValueOf(n);
        }
    } else if (base & kKindRandom) {
        *out = static_cast<float>(RandomIntegerZeroToN(SlotToInt(operand.AsFloat())));
    } else if (base & kKindFlag) {
        *out = Bool(h->GetCurrentValueOfFlag(SlotToInt(operand.AsFloat())));
    } else {
        *out = operand.AsFloat();
    }
    return true;
}

// Stores a value where an operand points. False means nothing was written: the holder is missing,
// the slot is read-only or out of range, or the operand is a constant, hash or random number,
// which has no place to store to.
bool SlotOpChain::PutValueInSlot(const SlotOrNum& operand, SlotValueHolder* holder, float value,
                                 bool linksResolved) {
    // The global bit has two meanings. Alone it selects a global slot; together with the flag bit
    // it selects a whole flag group of the holder, handled further down.
    if ((operand.kind & kKindGlobal) && !(operand.kind & kKindFlag)) {
        float* global = GlobalSlot(operand);
        if (global != nullptr) {
            *global = value;
        }
        return global != nullptr;
    }
    SlotValueHolder* h = linksResolved ? holder : ResolveLinks(operand.kind, holder);
    if (h == nullptr) {
        return false;
    }
    const uint8_t base = BaseKind(operand.kind);
    if (base == kKindHash) {
        return false;
    }
    if (base & kKindSlot) {
        const int n = operand.SlotNumber();
        if (n <= SlotValueHolder::kLastReadOnlySlot) {
            return false;
        }
        h->SetCurrentValueOf(n, value);
        return true;
    }
    if (base & kKindFlag) {
        const int32_t flag = SlotToInt(operand.AsFloat());
        // Truncation comes before the test, so 0.5 switches a flag off while 1 and -1 switch it
        // on.
        const bool on = SlotToInt(value) != 0;
        if (base & kKindGlobal) {
            // Integer division truncates, so flag numbers -31..-1 still name group 0.
            const int32_t group = flag / 32;
            // A group is 32 flags, all set or cleared together: flag 40 addresses group 1, and -32
            // gives group -1, which is refused.
            if (group < 0 || group >= SlotValueHolder::kNumFlagGroups) {
                return false;
            }
            h->SetFlagGroup(group, on ? 0xFFFFFFFFu : 0u);
        } else {
            h->SetCurrentValueOfFlag(flag, on);
        }
        return true;
    }
    return false;
}

// Like GetValueFromSlot, but reads the holder's default for the slot. Only non-global slots have
// one; otherwise, or when the holder has no defaults, it returns false and leaves out unchanged.
bool SlotOpChain::GetDefaultValueFromSlot(const SlotOrNum& operand, SlotValueHolder* holder,
                                          float* out, bool linksResolved) {
    if (operand.kind & kKindGlobal) {
        ZOutputFunc("Request for default value of global slot.  No such thing.\n");
        return false;
    }
    SlotValueHolder* h = linksResolved ? holder : ResolveLinks(operand.kind, holder);
    if (h == nullptr) {
        return false;
    }
    const uint8_t base = BaseKind(operand.kind);
    if (base == kKindHash || !(base & kKindSlot)) {
        ZOutputFunc(
            "Request for default value of non-slot (number, bitfield, or random number).  No such "
            "thing.\n");
        return false;
    }
    if (h->GetDefaults() == nullptr) {
        return false;
    }
    *out = h->GetDefaultValueOf(operand.SlotNumber());
    return true;
}

// Performs one assignment. In the switch, break leads to the write at the end, while return leaves
// Dest as it was. Conditions are ignored here, as GetValueFor is ignored for assignments.
void SlotOpChain::DoOperation(SlotValueHolder* holder) const {
    if (mIsCondition || holder == nullptr) {
        return;
    }
    float a = 0.0f;
    float b = 0.0f;
    // Both operands are read even for opcodes that use one of them, so an unreachable Src2 stops
    // the operation. Src1 must stay first: if both are random, swapping the reads would swap their
    // draws.
    if (!GetValueFromSlot(Src1, holder, &a, false) || !GetValueFromSlot(Src2, holder, &b, false)) {
        return;
    }
    // Tags, point names and world names are hashes carried in a float, so they are passed on as
    // bits; converting the number would destroy them.
    const uint32_t bBits = BitsOf(b);
    const uint32_t aBits = BitsOf(a);
    float result = 0.0f;
    SlotValueHolder* target = nullptr;
    // This relies on the order of the opcodes: those from kOpStateHasTag on may query the holder
    // that Src1 links to. It can be null here only when Src1 is global, since any other link that
    // leads nowhere has already failed above.
    if (mOpcode >= kOpStateHasTag) {
        target = ResolveLinks(Src1.kind, holder);
    }
    switch (mOpcode) {
        case kOpNone:
            ZOutputFunc("No-op encountered.\n");
            return;
        case kOpCopy:
            result = a;
            break;
        case kOpAdd:
            result = a + b;
            break;
        case kOpSubtract:
            result = a - b;
            break;
        case kOpMultiply:
            result = a * b;
            break;
        case kOpDivide:
            // Division by zero writes nothing, so Dest keeps its old value instead of becoming
            // infinite or NaN.
            if (b == 0.0f) {
                return;
            }
            result = a / b;
            break;
        case kOpAbs:
            result = a < 0.0f ? -a : a;
            break;
        case kOpInt:
            result = static_cast<float>(SlotToInt(a));
            break;
        case kOpDefault:
            // The value a is not used here. Src1 is looked up again for its default.
            if (!GetDefaultValueFromSlot(Src1, holder, &result, false)) {
                return;
            }
            break;
        case kOpSin:
            // Angles are in degrees, so 90 gives 1; the factor is pi / 180.
            result = static_cast<float>(std::sin(static_cast<double>(a) * 0.017453292519943295));
            break;
        case kOpCos:
            result = static_cast<float>(std::cos(static_cast<double>(a) * 0.017453292519943295));
            break;
        case kOpMax:
            // Comparisons with NaN are false, so if either value is NaN the result is b. The same
            // holds for the minimum.
            result = a > b ? a : b;
            break;
        case kOpMin:
            result = a < b ? a : b;
            break;
        case kOpAtan2:
            // The zero vector has no direction, so Dest keeps its old angle.
            if (a == 0.0f && b == 0.0f) {
                return;
            }
            // Src1 is the x part and Src2 the y part: a = 0, b = 1 gives 90 degrees.
            result = std::atan2(b, a) * 180.0f / 3.1415927f;
            break;
        case kOpIfNonZero:
            // A conditional copy: Src2 decides whether Src1 is stored, and Dest is otherwise
            // unchanged.
            if (b == 0.0f) {
                return;
            }
            result = a;
            break;
        case kOpIfZero:
            if (b != 0.0f) {
                return;
            }
            result = a;
            break;
        case kOpPrint:
            return;
        case kOpVictimPtX:
            result = holder->GetThrowVictimPt(&aBits).x;
            break;
        case kOpVictimPtY:
            result = holder->GetThrowVictimPt(&aBits).y;
            break;
        case kOpPalColor:
            result = holder->GetColorByPaletteSlot(SlotToInt(a), SlotToInt(b));
            break;
        case kOpOr:
            // Works on the truncated integers: 5.9 and 2 give 5 | 2 = 7. Going back to float keeps
            // 24 significant bits, so larger results may be rounded.
            result = static_cast<float>(SlotToInt(a) | SlotToInt(b));
            break;
        case kOpAnd:
            result = static_cast<float>(SlotToInt(a) & SlotToInt(b));
            break;
        case kOpRemainder: {
            const int32_t ia = SlotToInt(a);
            const int32_t ib = SlotToInt(b);
            // A zero divisor leaves Dest alone. The sign follows the first value, so -7 and 3 give
            // -1.
            if (ib == 0) {
                return;
            }
            // INT32_MIN % -1 traps on x86; its remainder is 0.
            result = ib == -1 ? 0.0f : static_cast<float>(ia % ib);
            break;
        }
        case kOpSqrt:
            result = std::sqrt(a);
            break;
        case kOpPow:
            result = std::pow(a, b);
            break;
        case kOpEquals:
            // Unlike the comparisons in GetValueFor, this one stores its answer in Dest as 1 or 0.
            result = Bool(a == b);
            break;
        case kOpNotEquals:
            result = Bool(a != b);
            break;
        case kOpLessThan:
            result = Bool(a < b);
            break;
        case kOpStateHasTag:
        case kOpStateNotHasTag:
            // Without a target the result stays 0 for both opcodes, so the negated test is not
            // simply the opposite of the plain one.
            if (target != nullptr) {
                const bool has = target->SpriteStateHasTag(SlotToInt(a), bBits);
                result = Bool(mOpcode == kOpStateHasTag ? has : !has);
            }
            break;
        case kOpGetPointX:
        case kOpGetPointY:
            if (target != nullptr) {
                const SlotPointF p = target->GetGenericPtOffset(&bBits);
                result = mOpcode == kOpGetPointX ? p.x : p.y;
            }
            break;
        case kOpHasLastHitSlotOps:
            result = Bool(target != nullptr && target->HasLastHitSlotOps());
            break;
        case kOpClearLastHitSlotOps:
            result = Bool(target != nullptr && target->ClearLastHitSlotOps());
            break;
        case kOpGetRawPointX:
        case kOpGetRawPointY:
            if (target != nullptr) {
                const SlotPointI p = target->GetGenericPtRawValue(&bBits);
                result = static_cast<float>(mOpcode == kOpGetRawPointX ? p.x : p.y);
            }
            break;
        case kOpIsAssistActive:
            result = Bool(target != nullptr && target->IsAnyAssistAttacking());
            break;
        case kOpAnyAssistHasTag:
            result = Bool(target != nullptr && target->DoesAnyAssistHaveTag(bBits));
            break;
        case kOpNumCharsOnTeam:
            result = target != nullptr ? static_cast<float>(target->GetNumCharactersOnMyTeam()) : 0;
            break;
        case kOpGetPalFxCycle:
            if (target != nullptr) {
                result = static_cast<float>(target->GetPaletteFXCycleCount(SlotToInt(b)));
            }
            break;
        case kOpPaletteIndexIs:
            result = Bool(target != nullptr && target->GetCurrentPaletteNumber() == SlotToInt(b));
            break;
        case kOpWorldNameIs:
            result = Bool(bBits == WorldNameHash());
            break;
        case kOpBlindHelpOn:
            result = Bool(ShellSoundHooks::Get().WantBlindHelpSoundsFromSprites());
            break;
        case kOpIsLastLifebar:
            result = Bool(IsLastLifebar(target));
            break;
        default:
            ZOutputFunc("Boolean slot op encountered where arithmetic op expected.\n");
            return;
    }
    // The answer is not checked: if Dest cannot be written, the result is dropped silently.
    PutValueInSlot(Dest, holder, result, false);
}

// Evaluates one condition, with Src1 on the left and Dest on the right; Src2 is not read. False
// can also mean that an operand was unreachable, so even a "not equal" is false when its link
// leads nowhere.
bool SlotOpChain::GetValueFor(SlotValueHolder* holder) const {
    if (!mIsCondition || holder == nullptr) {
        return false;
    }
    float a = 0.0f;
    float d = 0.0f;
    if (!GetValueFromSlot(Src1, holder, &a, false) || !GetValueFromSlot(Dest, holder, &d, false)) {
        return false;
    }
    SlotValueHolder* target = nullptr;
    if (mOpcode >= kOpHasTag) {
        target = ResolveLinks(Src1.kind, holder);
    }
    switch (mOpcode) {
        case kOpNone:
            ZOutputFunc("No-op encountered.\n");
            return false;
        case kOpLess:
            return a < d;
        case kOpGreater:
            return a > d;
        case kOpEqual:
            return a == d;
        case kOpGreaterEqual:
            return a >= d;
        case kOpLessEqual:
            return a <= d;
        case kOpNotEqual:
            return a != d;
        case kOpHashEqual:
            // Hashes are compared as bits because some patterns are NaN as floats, which would not
            // even equal themselves, and because 0 and -0 differ as bits but are equal as floats.
            return BitsOf(a) == BitsOf(d);
        case kOpHashNotEqual:
            return BitsOf(a) != BitsOf(d);
        case kOpPrint:
            // Printing counts as true, so it does not make a list of conditions fail.
            return true;
        case kOpHasTag:
        case kOpNotHasTag: {
            if (target == nullptr) {
                return false;
            }
            const bool has = target->SpriteStateHasTag(SlotToInt(a), BitsOf(d));
            return mOpcode == kOpHasTag ? has : !has;
        }
        case kOpHasLastHitSlotOps:
            return target != nullptr && target->HasLastHitSlotOps();
        case kOpPaletteIndexIs:
            return target != nullptr && target->GetCurrentPaletteNumber() == SlotToInt(d);
        case kOpWorldNameIs:
            return BitsOf(d) == WorldNameHash();
        case kOpBlindHelpOn:
            return ShellSoundHooks::Get().WantBlindHelpSoundsFromSprites();
        case kOpIsLastLifebar:
            return IsLastLifebar(target);
        default:
            ZOutputFunc("Arithmetic slot op encountered where boolean op expected.\n");
            return false;
    }
}

namespace {

// The data path's answer to a compile result: fatal texts end the process.
bool Accept(const SlotOpCompileResult& result) {
    if (result.status == SlotOpCompileStatus::kFatal) {
        ZExitFunc(-1, "%s", result.message.c_str());
    }
    return result.Ok();
}

}  // namespace

// Returns the place in the text where the operand ended, so the caller can go on from there, or
// null when the text was refused.
const char* SlotOpChain::LoadSlotOrNumFromText(SlotOrNum* out, const char* text) {
    const char* end = nullptr;
    return Accept(SlotOpCompiler::ParseOperand(text, out, &end)) ? end : nullptr;
}

bool SlotOpChain::LoadBooleanFromText(const char* text) {
    return Accept(SlotOpCompiler::CompileCondition(text, this));
}

bool SlotOpChain::LoadArithmeticFromText(const char* text) {
    return Accept(SlotOpCompiler::CompileAssignment(text, this));
}

std::unique_ptr<SlotOpChain> SlotOpChain::DeepCopy() const {
    auto head = std::make_unique<SlotOpChain>();
    CopyTo(head.get(), true);
    return head;
}

// Overwrites dest and frees the chain it had. Without deep, dest ends up with no successor. It
// must not be an operation that comes before this one in the same chain, because freeing that
// chain would free this one too.
void SlotOpChain::CopyTo(SlotOpChain* dest, bool deep) const {
    if (dest == this) {
        return;
    }
    dest->Src1 = Src1;
    dest->Src2 = Src2;
    dest->Dest = Dest;
    dest->mIsCondition = mIsCondition;
    dest->mOpcode = mOpcode;
    dest->mNext.reset();
    if (!deep) {
        return;
    }
    SlotOpChain* tail = dest;
    for (const SlotOpChain* op = GetNext(); op != nullptr; op = op->GetNext()) {
        tail->mNext = std::make_unique<SlotOpChain>();
        tail = tail->mNext.get();
        // Followers are copied one by one without deep, so the copy does not recurse along the
        // chain.
        op->CopyTo(tail, false);
    }
}

namespace {

constexpr uint8_t kRecordCondition = 0x01;
constexpr uint8_t kRecordHasNext = 0x02;

// A slot-numbered operand stores one value byte, every other operand four.
bool HasByteValue(uint8_t kind) {
    return kind & SlotOpChain::kKindSlot;
}

bool ReadValue(ChunkReader& reader, SlotOpChain::SlotOrNum* operand) {
    // The kind fixes how many bytes follow, so it must be set before this call.
    if (HasByteValue(operand->kind)) {
        uint8_t slot = 0;
        if (reader.Read(&slot, 1) != 1) {
            return false;
        }
        operand->bits = slot;
        const bool global = operand->kind & SlotOpChain::kKindGlobal;
        // A global slot number of 9 or more makes the whole record invalid.
        return !global || slot < SlotValueHolder::kNumGlobalSlots;
    }
    uint32_t bits = 0;
    if (reader.Read(&bits, 4) != 4) {
        return false;
    }
    operand->bits = bits;
    return true;
}

// Must choose the width by the same test as ReadValue, or everything after this value would be
// read at the wrong place.
void WriteValue(BufferedWriter& writer, const SlotOpChain::SlotOrNum& operand) {
    if (HasByteValue(operand.kind)) {
        const uint8_t slot = static_cast<uint8_t>(operand.SlotNumber());
        writer.Write(&slot, 1);
    } else {
        writer.Write(&operand.bits, 4);
    }
}

}  // namespace

bool SlotOpChain::ReadOneFromFile(ChunkReader& reader, bool* hasNext) {
    // The header holds the three kinds, the record flags and the opcode; the values follow in the
    // order Src1, Src2, Dest. With a slot, a number and a slot the record takes 5 + 1 + 4 + 1 = 11
    // bytes.
    uint8_t header[5] = {};
    if (reader.Read(header, 5) != 5) {
        return false;
    }
    Src1 = SlotOrNum{header[0], 0};
    Src2 = SlotOrNum{header[1], 0};
    Dest = SlotOrNum{header[2], 0};
    mIsCondition = header[3] & kRecordCondition;
    *hasNext = header[3] & kRecordHasNext;
    mOpcode = header[4];
    return ReadValue(reader, &Src1) && ReadValue(reader, &Src2) && ReadValue(reader, &Dest);
}

bool SlotOpChain::ReadFromFile(ChunkReader& reader) {
    mNext.reset();
    bool hasNext = false;
    if (!ReadOneFromFile(reader, &hasNext)) {
        return false;
    }
    // Each record is at least five bytes, so a stream that runs out ends the loop.
    SlotOpChain* last = this;
    while (hasNext) {
        auto next = std::make_unique<SlotOpChain>();
        if (!next->ReadOneFromFile(reader, &hasNext)) {
            // The incomplete record is dropped here, but those before it stay linked, so a false
            // result can leave a partial chain.
            return false;
        }
        last->mNext = std::move(next);
        last = last->mNext.get();
    }
    return true;
}

void SlotOpChain::WriteOneToFile(BufferedWriter& writer) const {
    // The has-next bit is taken from mNext, so the record is only right if its successor is
    // written straight after it.
    const uint8_t header[5] = {
        Src1.kind, Src2.kind, Dest.kind,
        static_cast<uint8_t>((mIsCondition ? kRecordCondition : 0) | (mNext ? kRecordHasNext : 0)),
        mOpcode};
    writer.Write(header, 5);
    WriteValue(writer, Src1);
    WriteValue(writer, Src2);
    WriteValue(writer, Dest);
}

void SlotOpChain::WriteToFile(BufferedWriter& writer) const {
    for (const SlotOpChain* op = this; op != nullptr; op = op->GetNext()) {
        op->WriteOneToFile(writer);
    }
}

ZRNG& SlotOpChain::RandomGenerator() {
    // Looked up at each call, so draws use the generator of the globals that are current at that
    // moment.
    return FightGlobals::Current().random;
}

int SlotOpChain::GetCurrentRandomSeed() {
    return static_cast<int>(RandomGenerator().GetSeed());
}

void SlotOpChain::SetCurrentRandomSeed(int seed) {
    // The cast matches the one in GetCurrentRandomSeed, so seeds above INT32_MAX, which appear
    // there as negative numbers, come back unchanged.
    RandomGenerator().SetSeed(static_cast<uint32_t>(seed));
}

int SlotOpChain::RandomIntegerZeroToN(int n) {
    return RandomGenerator().IRange(0, n);
}

// Prints this operation only, not the ones chained after it.
void SlotOpChain::PrintMe() const {
    ZOutputFunc("Op: %d\n", mOpcode);
    ZOutputFunc("Src1: ");
    PrintSlot(&Src1);
    ZOutputFunc("Src2: ");
    PrintSlot(&Src2);
    ZOutputFunc("Dest: ");
    PrintSlot(&Dest);
}

void SlotOpChain::PrintSlot(const SlotOrNum* operand) {
    // Only the slot bit is tested, so flag and random operands also print as plain numbers. Link
    // bits are not shown.
    if (!(operand->kind & kKindSlot)) {
        ZOutputFunc("Number, %.2f\n", static_cast<double>(operand->AsFloat()));
    } else if (operand->kind & kKindGlobal) {
        ZOutputFunc("Global, %d\n", operand->SlotNumber());
    } else {
        ZOutputFunc("Local, %d\n", operand->SlotNumber());
    }
}
