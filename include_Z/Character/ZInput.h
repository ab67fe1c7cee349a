#pragma once
// One frame of fight input, and one step of a command-motion pattern. A sampled frame holds the
// stick direction (screen terms, right = forward) and 14 button state codes; a pattern may also
// accept two neighbouring ("lazy") directions, any or no button state, a charge time, a negated
// direction and an owned slot-op condition. Byte forms: the file form (motion records), the
// input-sequence form, the 4-byte replay form and the 20-byte network form. Every reader maps a
// direction byte above 10 to 10 (none) and a button state above 10 to 4 (up), so later table
// lookups only ever see valid codes. Copies deep-copy the condition. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class BufferedWriter;
class ChunkReader;
class SlotOpChain;
class SlotValueHolder;

class ZInput final {
public:
    enum Direction : uint8_t {
        kDirForward = 0,
        kDirDownForward = 1,
        kDirDown = 2,
        kDirDownBack = 3,
        kDirBack = 4,
        kDirUpBack = 5,
        kDirUp = 6,
        kDirUpForward = 7,
        kDirNeutral = 8,
        kDirAny = 9,    // patterns only
        kDirNone = 10,  // matches nothing
    };
    enum Buttons : uint8_t {
        kJab = 0,
        kStrong = 1,
        kFierce = 2,
        kShort = 3,
        kFwd = 4,
        kRH = 5,
        kK = 6,
        kP = 7,
        k2K = 8,
        k2P = 9,
        k3K = 10,
        k3P = 11,
        kStart = 12,
        kSelect = 13,
    };
    enum ButtonState : uint8_t {
        kPressed = 0,
        kReleased = 1,
        kPressedOrReleased = 2,
        kHeld = 3,
        kUp = 4,
        kNotPressed = 5,
        kNotReleased = 6,
        kNoChange = 7,
        kNotHeld = 8,
        kNotUp = 9,
        kAnyState = 10,
    };
    static constexpr int kNumButtons = 14;
    static constexpr int kSerializedSize = 20;
    static constexpr int kReplaySize = 4;

    // The match-anything pattern: direction 9, no lazy directions, all buttons 10.
    ZInput();
    // Direction `dir`, all buttons up; the flag has no effect.
    ZInput(int dir, bool flag);
    ~ZInput();
    ZInput(const ZInput& other);
    // Sampled inputs carry no condition: their copy is a few bytes, inlined for the histories
    // that savestates copy whole.
    ZInput& operator=(const ZInput& other) {
        if (!mSlotOpChain && !other.mSlotOpChain) {
            CopyFields(other);
            return *this;
        }
        return AssignDeep(other);
    }
    ZInput(ZInput&& other) noexcept;
    ZInput& operator=(ZInput&& other) noexcept;

    void Init();
    // Copies every member but the condition; dest's condition becomes a deep copy when `deep`,
    // else none.
    void CopyTo(ZInput* dest, bool deep) const;
    std::unique_ptr<ZInput> DeepCopy() const;
    // Takes ownership; the old condition is destroyed.
    void SetSlotOpChain(std::unique_ptr<SlotOpChain> chain);
    // Appends a condition to the chain that must also hold.
    void AddCondition(std::unique_ptr<SlotOpChain> condition);
    const SlotOpChain* GetSlotOpChain() const { return mSlotOpChain.get(); }
    SlotOpChain* GetSlotOpChain() { return mSlotOpChain.get(); }

    int GetDir() const { return mDir; }
    int GetLazyDir1() const { return mLazyDir1; }
    int GetLazyDir2() const { return mLazyDir2; }
    // 0..9: sets the direction and clears the lazy directions; false (no change) otherwise.
    bool SetDir(int d);
    // From the signs of x (right) and y (up).
    void SetDir(int x, int y);
    void MirrorDir();
    void MakeLazy();
    void MakeNonLazy();
    static int OppositeDir(int dir);
    // Signed 45-degree steps from a to b in -4..4; 20 when either is not 0..7.
    static int NumDirsBetween(int a, int b);
    static int NumDirsBetween(const ZInput& a, const ZInput& b);

    int GetChargeTime() const { return ChargeTimeValue(); }
    void SetChargeTime(int frames);
    bool GetNotDir() const { return mNotDir; }
    void SetNotDir(bool on) { mNotDir = on; }

    // False (no change) for a button outside 0..13 or a state outside 0..10.
    bool SetButton(int button, int state);
    // 10 for a button outside 0..13.
    int GetButton(int button) const;
    bool IsAnyButtonDown() const;
    void FillInPK();
    void FillInPK(int pressedP, int releasedP, int heldP, int pressedK, int releasedK, int heldK);
    void MakeAICompatible();

    // This input is the pattern; `sampled` is mirrored when facing left. The condition is
    // evaluated on `holder` when both exist.
    bool Equals(const ZInput* sampled, bool facingRight, SlotValueHolder* holder) const;
    static bool DoButtonStatesMatch(unsigned char pattern, unsigned char sampled);
    bool StrictEquals(const ZInput* other) const;

    // The text helpers append to `out` (capacity n, always terminated).
    static void DirToString(int dir, char* out, int n);
    static void ButtonToString(int button, char* out, int n);
    static void ButtonStateToStringPrefix(int state, char* out, int n);
    static void ButtonStateToStringSuffix(int state, char* out, int n);
    // Writes the whole description, e.g. "(C30)DF+[Fierce]".
    void ToString(char* out, int n) const;

    // Readers return true when the stream ran short.
    void WriteToFile(BufferedWriter& writer) const;
    bool ReadFromFile(ChunkReader& reader);
    void WriteToSEQFile(BufferedWriter& writer) const;
    bool ReadFromSEQFile(ChunkReader& reader, int mode);
    void WriteToReplayFile(BufferedWriter& writer) const;
    bool ReadFromReplayFile(ChunkReader& reader);
    static int CalcSerializedSize() { return kSerializedSize; }
    // The network form at the cursor, which advances by 20 bytes: the values' first bytes (see
    // the members), one move; inlined for the histories every savestate sums.
    void Serialize(unsigned char*& cursor) const {
        std::memcpy(cursor, reinterpret_cast<const unsigned char*>(this), kSerializedSize);
        cursor += kSerializedSize;
    }
    void Deserialize(unsigned char*& cursor);
    // This input's values as `other`'s, the condition left as it is (a history's inputs carry
    // none).
    void CopyValuesFrom(const ZInput& other) { CopyFields(other); }

private:
    // The values before the condition, without touching the condition: input histories are
    // copied whole with every savestate. The values lie in the first kValueBytes bytes with no
    // padding (spare bytes fill it), so this is two wide moves.
    void CopyFields(const ZInput& other) {
        std::memcpy(reinterpret_cast<unsigned char*>(this),
                    reinterpret_cast<const unsigned char*>(&other), kValueBytes);
    }
    uint16_t ChargeTimeValue() const {
        return static_cast<uint16_t>(mChargeTime[0] | (mChargeTime[1] << 8));
    }
    void SetChargeTimeValue(uint16_t frames) {
        mChargeTime[0] = static_cast<uint8_t>(frames & 0xFFu);
        mChargeTime[1] = static_cast<uint8_t>(frames >> 8);
    }
    ZInput& AssignDeep(const ZInput& other);
    // Holds the layout's compile-time checks (offsetof needs the private members).
    static void CheckValueLayout();
    void WriteFileForm(BufferedWriter& writer, int buttonCount) const;
    bool ReadFileForm(ChunkReader& reader, int buttonCount);

    // The values in the network form's order and bytes (the charge time little-endian), so
    // that its kSerializedSize bytes are the object's first ones, then spare bytes that stay
    // zero: every one of the first kValueBytes is a value, none is padding.
    static constexpr size_t kValueBytes = 24;
    uint8_t mDir = kDirAny;
    uint8_t mLazyDir1 = kDirNone;
    uint8_t mLazyDir2 = kDirNone;
    uint8_t mButtons[kNumButtons] = {};
    uint8_t mChargeTime[2] = {};
    bool mNotDir = false;
    // Zero bytes that fill the values out to whole moves; copied with them, never read alone.
    [[maybe_unused]] uint8_t mSpare[kValueBytes - kSerializedSize] = {};
    std::unique_ptr<SlotOpChain> mSlotOpChain;
};
