#pragma once
// One step of a command-motion pattern, or one frame of fight input as it is sampled: the values
// (ZInputValues: the stick direction, lazy directions, button states, charge time, negation) and,
// for a pattern, an owned slot-op condition. Input histories hold the values alone. Byte forms:
// the file form (motion records), the input-sequence form, the 4-byte replay form and the
// 20-byte network form. Every reader maps a direction byte above 10 to 10 (none) and a button
// state above 10 to 4 (up), so later table lookups only ever see valid codes. Copies deep-copy
// the condition. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "include_Z/Character/ZInputValues.h"

class BufferedWriter;
class ChunkReader;
class SlotOpChain;
class SlotValueHolder;

class ZInput final : public ZInputValues {
public:
    static constexpr int kReplaySize = 4;

    // The match-anything pattern: direction 9, no lazy directions, all buttons 10.
    ZInput();
    // Direction `dir`, all buttons up; the flag has no effect.
    ZInput(int dir, bool flag);
    // These values (a sampled frame's, say), no condition.
    explicit ZInput(const ZInputValues& values);
    ~ZInput();
    ZInput(const ZInput& other);
    ZInput& operator=(const ZInput& other);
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
    static int NumDirsBetween(const ZInputValues& a, const ZInputValues& b);

    void SetChargeTime(int frames);
    void SetNotDir(bool on) { mNotDir = on; }

    // False (no change) for a button outside 0..13 or a state outside 0..10.
    bool SetButton(int button, int state);
    void FillInPK();
    void FillInPK(int pressedP, int releasedP, int heldP, int pressedK, int releasedK, int heldK);
    void MakeAICompatible();

    // This input is the pattern; `sampled` is mirrored when facing left. The condition is
    // evaluated on `holder` when both exist.
    bool Equals(const ZInputValues* sampled, bool facingRight, SlotValueHolder* holder) const;
    static bool DoButtonStatesMatch(unsigned char pattern, unsigned char sampled);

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
    void Deserialize(unsigned char*& cursor);

private:
    void WriteFileForm(BufferedWriter& writer, int buttonCount) const;
    bool ReadFileForm(ChunkReader& reader, int buttonCount);

    std::unique_ptr<SlotOpChain> mSlotOpChain;
};
