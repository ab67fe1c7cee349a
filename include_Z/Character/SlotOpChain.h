#pragma once
// One compiled slot operation, owning the rest of its chain through mNext. A chain is either a
// condition list (all must hold, SlotValueHolder::AndAllBooleanOps) or an assignment list (run in
// order, SlotValueHolder::DoArithmeticOps). Operands name slots, global slots, flags, numbers,
// hash literals or random draws; link bits pick another holder (leader, enemy, throw victim,
// attacker, parent). Chains are immutable after loading and shared by pointer; DeepCopy gives an
// owner its own. The language's random generator belongs to the running fight and travels in
// savestates. Main thread only.

#include <cstdint>
#include <memory>

class BufferedWriter;
class ChunkReader;
class SlotValueHolder;
class ZRNG;

class SlotOpChain final {
public:
    // An operand: a kind byte and 32 value bits. The bits hold a slot number in the low byte,
    // an f32 (numbers, random bounds, flag numbers) or a name hash's pattern, as the kind says.
    struct SlotOrNum {
        uint8_t kind = 0;
        uint32_t bits = 0;

        float AsFloat() const;
        void SetFloat(float value);
        // The low byte: a slot or global-slot number.
        int SlotNumber() const { return static_cast<int>(bits & 0xFFu); }
    };

    // Kind bits.
    static constexpr uint8_t kKindSlot = 0x01;         // local slot (with kKindGlobal: global)
    static constexpr uint8_t kKindGlobal = 0x02;       // global slot, or a whole flag group
    static constexpr uint8_t kKindRandom = 0x04;       // random draw in [0, n)
    static constexpr uint8_t kLinkLeader = 0x08;       // "L."
    static constexpr uint8_t kLinkEnemy = 0x10;        // "E."
    static constexpr uint8_t kKindFlag = 0x20;         // flag number
    static constexpr uint8_t kLinkThrowVictim = 0x40;  // "T."
    static constexpr uint8_t kLinkAttacker = 0x80;     // "A."
    static constexpr uint8_t kKindHash = 0x24;         // hash literal (exact kind)
    static constexpr uint8_t kLinkMask = 0xD8;

    // Operation codes as stored in the binary record.
    enum Opcode : uint8_t {
        kOpNone = 0,
        kOpCopy = 1,
        kOpAdd = 2,
        kOpSubtract = 3,
        kOpMultiply = 4,
        kOpDivide = 5,
        kOpAbs = 6,
        kOpInt = 7,
        kOpDefault = 8,
        kOpSin = 9,
        kOpCos = 10,
        kOpMax = 11,
        kOpMin = 12,
        kOpAtan2 = 13,
        kOpIfNonZero = 14,
        kOpIfZero = 15,
        kOpLess = 16,
        kOpGreater = 17,
        kOpEqual = 18,
        kOpGreaterEqual = 19,
        kOpLessEqual = 20,
        kOpNotEqual = 21,
        kOpHashEqual = 22,
        kOpHashNotEqual = 23,
        kOpPrint = 24,
        kOpVictimPtX = 25,
        kOpVictimPtY = 26,
        kOpPalColor = 27,
        kOpOr = 28,
        kOpAnd = 29,
        kOpRemainder = 30,
        kOpSqrt = 31,
        kOpHasTag = 32,
        kOpNotHasTag = 33,
        kOpPow = 34,
        kOpEquals = 35,
        kOpNotEquals = 36,
        kOpLessThan = 37,
        kOpStateHasTag = 38,
        kOpStateNotHasTag = 39,
        kOpGetPointX = 40,
        kOpGetPointY = 41,
        kOpHasLastHitSlotOps = 42,
        kOpClearLastHitSlotOps = 43,
        kOpGetRawPointX = 44,
        kOpGetRawPointY = 45,
        kOpIsAssistActive = 46,
        kOpAnyAssistHasTag = 47,
        kOpNumCharsOnTeam = 48,
        kOpGetPalFxCycle = 49,
        kOpPaletteIndexIs = 50,
        kOpWorldNameIs = 51,
        kOpBlindHelpOn = 52,
        kOpIsLastLifebar = 53,
    };
    static constexpr int kLastOpcode = 53;

    SlotOpChain() = default;
    // Destroys the rest of the chain (without recursion, so long chains from files are safe).
    ~SlotOpChain();
    SlotOpChain(const SlotOpChain&) = delete;
    SlotOpChain& operator=(const SlotOpChain&) = delete;

    SlotOpChain* GetNext() const { return mNext.get(); }
    // Takes ownership of `next`; the chain that followed before is destroyed.
    void SetNext(std::unique_ptr<SlotOpChain> next);
    // Appends `tail` after the last operation of this chain.
    void Append(std::unique_ptr<SlotOpChain> tail);
    // Appends `tail` to the chain at *head, or makes it that chain when *head is empty.
    static void AppendTo(std::unique_ptr<SlotOpChain>* head, std::unique_ptr<SlotOpChain> tail);
    int CountOperations() const;

    // Runs one assignment on `holder`; conditions and a null holder do nothing.
    void DoOperation(SlotValueHolder* holder) const;
    // Evaluates one condition on `holder`; assignments and a null holder are false.
    bool GetValueFor(SlotValueHolder* holder) const;

    // Operand rules. `linksResolved` set: `holder` is already the operand's holder. False when
    // the operand cannot be read or written (missing link, no such default).
    static bool GetValueFromSlot(const SlotOrNum& operand, SlotValueHolder* holder, float* out,
                                 bool linksResolved);
    static bool PutValueInSlot(const SlotOrNum& operand, SlotValueHolder* holder, float value,
                               bool linksResolved);
    static bool GetDefaultValueFromSlot(const SlotOrNum& operand, SlotValueHolder* holder,
                                        float* out, bool linksResolved);
    // The holder an operand with `kind`'s link bits refers to, starting from `holder`; null when
    // a link on the way is missing.
    static SlotValueHolder* ResolveLinks(uint8_t kind, SlotValueHolder* holder);
    // Kind 0x24, or a slot operand of the name-hash slots 47..51.
    static bool SlotIsHash(const SlotOrNum& operand);

    // Text forms (SlotOpCompiler). A text that character data must never contain ends the
    // process through ZExitFunc; other failures return null or false after a trace line.
    static const char* LoadSlotOrNumFromText(SlotOrNum* out, const char* text);
    bool LoadBooleanFromText(const char* text);
    bool LoadArithmeticFromText(const char* text);

    // A new chain equal to this one and all operations after it.
    std::unique_ptr<SlotOpChain> DeepCopy() const;
    // Copies operands, code and condition flag into `dest`; dest's next becomes a deep copy of
    // the rest when `deep`, else none (what dest linked before is destroyed).
    void CopyTo(SlotOpChain* dest, bool deep) const;

    // Binary record of this operation and those after it. ReadFromFile replaces this operation's
    // content, creates the following operations and returns false when the stream ran short or a
    // record is malformed (a global slot beyond the 9 global slots); the chain is then cut after
    // the last whole operation.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

    // The language's random generator: the running fight's (FightGlobals::Current()), which
    // savestates and replays save and restore whole.
    static ZRNG& RandomGenerator();
    static int GetCurrentRandomSeed();
    static void SetCurrentRandomSeed(int seed);
    // (int)(r * n) for one draw r in [0, 1).
    static int RandomIntegerZeroToN(int n);

    // Developer trace of this operation.
    void PrintMe() const;
    static void PrintSlot(const SlotOrNum* operand);

    SlotOrNum Src1;
    SlotOrNum Src2;
    SlotOrNum Dest;
    bool mIsCondition = false;
    uint8_t mOpcode = kOpNone;

private:
    bool ReadOneFromFile(ChunkReader& reader, bool* hasNext);
    void WriteOneToFile(BufferedWriter& writer) const;

    std::unique_ptr<SlotOpChain> mNext;
};
