/*
 * Matches one command-input step against sampled input, prints it and converts it to and from
 * bytes. Setters build up a pattern, and Equals then tests direction, buttons and lastly the
 * slot-op condition. FillInPK works out the six combined punch and kick buttons from Jab to RH, so
 * it has to run again after one of those six changes. The byte forms differ in length and in what
 * they leave out, and their readers bring codes into range because the name and mirror tables are
 * indexed by them.
 */
#include "include_Z/Character/ZInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

namespace {

// Indexed by direction code. The mirror is left to right, not a half turn: DF (1) becomes DB (3),
// while D (2) and U (6) map to themselves.
constexpr uint8_t kOppositeDir[11] = {4, 3, 2, 1, 0, 7, 6, 5, 8, 9, 10};
constexpr const char* kDirNames[11] = {"F", "DF", "D", "DB", "B",   "UB",
                                       "U", "UF", "N", "X",  "NONE"};
constexpr const char* kButtonNames[ZInput::kNumButtons] = {
    "Jab", "Strong", "Fierce", "Short", "Fwd", "RH",    "K",
    "P",   "2K",     "2P",     "3K",    "3P",  "Start", "Select"};
// The short forms store Jab to 3P, so Start and Select have to stay the last two buttons.
constexpr int kSeqButtons = 12;
constexpr uint8_t kFileFlagNotDir = 0x01;
constexpr uint8_t kFileFlagCondition = 0x02;

// Bytes from outside: directions above 10 become none, button states above 10 become up.
uint8_t CheckedDir(uint8_t dir) {
    return dir <= ZInput::kDirNone ? dir : static_cast<uint8_t>(ZInput::kDirNone);
}
uint8_t CheckedState(uint8_t state) {
    return state <= ZInput::kAnyState ? state : static_cast<uint8_t>(ZInput::kUp);
}

void Append(char* out, int n, const char* text) {
    if (out == nullptr || n <= 0) {
        return;
    }
    // A buffer with no terminator within n is cut at its last byte rather than read past its end.
    size_t len = strnlen(out, static_cast<size_t>(n));
    if (len >= static_cast<size_t>(n)) {
        out[n - 1] = '\0';
        return;
    }
    // One byte is kept back for the terminator: with n = 8 and 5 characters present, two more fit
    // and the rest of the text is dropped.
    while (*text != '\0' && len + 1 < static_cast<size_t>(n)) {
        out[len++] = *text++;
    }
    out[len] = '\0';
}

// One derived button from how many of its three sources are pressed, released and held.
uint8_t Derived(int pressed, int released, int held, int needed) {
    // The order of the tests is the priority: pressed beats released, which beats held. States are
    // not added together, so one pressed and one held source do not make a pair.
    if (pressed >= needed) {
        return ZInput::kPressed;
    }
    if (released >= needed) {
        return ZInput::kReleased;
    }
    if (held >= needed) {
        return ZInput::kHeld;
    }
    return ZInput::kUp;
}

// The 2-bit replay code of a button state and back.
uint8_t ReplayCode(uint8_t state) {
    switch (state) {
        case ZInput::kReleased:
            return 1;
        case ZInput::kHeld:
            return 2;
        case ZInput::kUp:
            return 3;
        // Pressed shares code 0 with the pattern-only states, such as any, so those read back from
        // a replay as pressed.
        default:
            return 0;
    }
}
constexpr uint8_t kReplayStates[4] = {ZInput::kPressed, ZInput::kReleased, ZInput::kHeld,
                                      ZInput::kUp};

}  // namespace

ZInput::ZInput() {
    Init();
}

ZInput::ZInput(int dir, bool /*flag*/) {
    Init();
    mDir = static_cast<uint8_t>(dir);
    std::fill(std::begin(mButtons), std::end(mButtons), kUp);
}

ZInput::ZInput(const ZInputValues& values) : ZInputValues(values) {}

// Defined here because the header only forward-declares SlotOpChain, and unique_ptr needs the
// complete type to delete it.
ZInput::~ZInput() = default;

ZInput::ZInput(const ZInput& other) {
    other.CopyTo(this, true);
}

ZInput& ZInput::operator=(const ZInput& other) {
    if (this != &other) {
        other.CopyTo(this, true);
    }
    return *this;
}

ZInput::ZInput(ZInput&& other) noexcept = default;
ZInput& ZInput::operator=(ZInput&& other) noexcept = default;

void ZInput::Init() {
    mDir = kDirAny;
    mLazyDir1 = kDirNone;
    mLazyDir2 = kDirNone;
    std::fill(std::begin(mButtons), std::end(mButtons), kAnyState);
    SetChargeTimeValue(0);
    mNotDir = false;
    mSlotOpChain.reset();
}

void ZInput::CopyTo(ZInput* dest, bool deep) const {
    // Assigns just the base part; the condition is a unique_ptr and is dealt with separately
    // below.
    static_cast<ZInputValues&>(*dest) = *this;
    if (deep && mSlotOpChain) {
        dest->mSlotOpChain = mSlotOpChain->DeepCopy();
    } else {
        dest->mSlotOpChain.reset();
    }
}

std::unique_ptr<ZInput> ZInput::DeepCopy() const {
    return std::make_unique<ZInput>(*this);
}

void ZInput::SetSlotOpChain(std::unique_ptr<SlotOpChain> chain) {
    mSlotOpChain = std::move(chain);
}

void ZInput::AddCondition(std::unique_ptr<SlotOpChain> condition) {
    SlotOpChain::AppendTo(&mSlotOpChain, std::move(condition));
}

bool ZInput::SetDir(int d) {
    // None (10) is refused too, although it is a valid code for the lazy directions.
    if (d < 0 || d > kDirAny) {
        return false;
    }
    mDir = static_cast<uint8_t>(d);
    MakeNonLazy();
    return true;
}

void ZInput::SetDir(int x, int y) {
    static constexpr uint8_t kBySign[3][3] = {
        // y < 0, y = 0, y > 0
        {kDirDownBack, kDirBack, kDirUpBack},            // x < 0
        {kDirDown, kDirNeutral, kDirUp},                 // x = 0
        {kDirDownForward, kDirForward, kDirUpForward}};  // x > 0
    // Each sign becomes an index 0, 1 or 2, so magnitude has no effect: x = -5, y = 0 picks row 0,
    // column 1, which is back.
    const int xi = x < 0 ? 0 : (x == 0 ? 1 : 2);
    const int yi = y < 0 ? 0 : (y == 0 ? 1 : 2);
    mDir = kBySign[xi][yi];
    MakeNonLazy();
}

void ZInput::MirrorDir() {
    mDir = static_cast<uint8_t>(OppositeDir(mDir));
}

void ZInput::MakeLazy() {
    // The neighbours on the 8-way circle; adding 7 steps back one without going negative. Forward
    // (0) gets 7 and 1, UF and DF. Neutral, any and none have no neighbours, so they leave the
    // lazy directions as they were.
    if (mDir <= kDirUpForward) {
        mLazyDir1 = static_cast<uint8_t>((mDir + 7) % 8);
        mLazyDir2 = static_cast<uint8_t>((mDir + 1) % 8);
    }
}

void ZInput::MakeNonLazy() {
    mLazyDir1 = kDirNone;
    mLazyDir2 = kDirNone;
}

int ZInput::OppositeDir(int dir) {
    return (dir >= 0 && dir <= kDirNone) ? kOppositeDir[dir] : static_cast<int>(kDirNone);
}

int ZInput::NumDirsBetween(int a, int b) {
    if (a < 0 || a > kDirUpForward || b < 0 || b > kDirUpForward) {
        return 20;
    }
    // Takes the short way round the circle: from 7 to 0 the difference -7 becomes 1, and from 1 to
    // 7 the difference 6 becomes -2. Opposite directions keep the sign of b - a, so 0 to 4 gives 4
    // and 4 to 0 gives -4.
    int d = b - a;
    if (d > 4) {
        d -= 8;
    } else if (d < -4) {
        d += 8;
    }
    return d;
}

int ZInput::NumDirsBetween(const ZInputValues& a, const ZInputValues& b) {
    return NumDirsBetween(a.mDir, b.mDir);
}

void ZInput::SetChargeTime(int frames) {
    // Clamped before narrowing to 16 bits; 70000 frames would otherwise wrap to 4464 instead of
    // stopping at 65535.
    SetChargeTimeValue(static_cast<uint16_t>(std::clamp(frames, 0, 0xFFFF)));
}

bool ZInput::SetButton(int button, int state) {
    if (button < 0 || button >= kNumButtons || state < 0 || state > kAnyState) {
        return false;
    }
    mButtons[button] = static_cast<uint8_t>(state);
    return true;
}

void ZInput::FillInPK() {
    int counts[2][3] = {};  // [punches, kicks][pressed, released, held]
    for (int b = kJab; b <= kRH; ++b) {
        // Relies on the button order: 0 to 2 are the punches and 3 to 5 the kicks, so b / 3 picks
        // the row.
        int* c = counts[b / 3];
        c[0] += mButtons[b] == kPressed;
        c[1] += mButtons[b] == kReleased;
        c[2] += mButtons[b] == kHeld;
    }
    FillInPK(counts[0][0], counts[0][1], counts[0][2], counts[1][0], counts[1][1], counts[1][2]);
}

void ZInput::FillInPK(int pressedP, int releasedP, int heldP, int pressedK, int releasedK,
                      int heldK) {
    // The last argument is how many sources must share a state. With Jab pressed and Strong and
    // Fierce held, P is pressed, 2P is held and 3P is up.
    mButtons[kP] = Derived(pressedP, releasedP, heldP, 1);
    mButtons[k2P] = Derived(pressedP, releasedP, heldP, 2);
    mButtons[k3P] = Derived(pressedP, releasedP, heldP, 3);
    mButtons[kK] = Derived(pressedK, releasedK, heldK, 1);
    mButtons[k2K] = Derived(pressedK, releasedK, heldK, 2);
    mButtons[k3K] = Derived(pressedK, releasedK, heldK, 3);
}

// Replaces wildcards with concrete values, so that the result can stand as a played input: any
// direction becomes neutral and any state becomes up.
void ZInput::MakeAICompatible() {
    for (uint8_t* dir : {&mDir, &mLazyDir1, &mLazyDir2}) {
        if (*dir == kDirAny) {
            *dir = kDirNeutral;
        }
    }
    for (uint8_t& state : mButtons) {
        if (state == kAnyState) {
            state = kUp;
        }
    }
    // Overwrites the six combined buttons, so a state set directly on P or 2K does not survive
    // unless Jab to RH give the same one.
    FillInPK();
}

bool ZInput::Equals(const ZInputValues* sampled, bool facingRight, SlotValueHolder* holder) const {
    // Patterns are written as if facing right, so when facing left it is the sample that is
    // flipped: a sampled forward (0) is compared as back (4).
    const int s = facingRight ? sampled->mDir : OppositeDir(sampled->mDir);
    // None on either side fails the match, even against a pattern of any direction and even when
    // negated.
    if (mDir >= kDirNone || s >= kDirNone) {
        return false;
    }
    if (mDir != kDirAny && s != kDirAny) {
        // An unused lazy direction holds none (10), which s cannot equal here, so it needs no test
        // of its own. Negation covers the whole set: a negated lazy D rejects DF, D and DB.
        bool inSet = s == mDir || s == mLazyDir1 || s == mLazyDir2;
        if (mNotDir) {
            inSet = !inSet;
        }
        if (!inSet) {
            return false;
        }
    }
    for (int b = 0; b < kNumButtons; ++b) {
        if (!DoButtonStatesMatch(mButtons[b], sampled->mButtons[b])) {
            return false;
        }
    }
    // Comes last, so the condition is evaluated just for input that already matches. Without a
    // holder it is passed over and the match succeeds.
    if (holder != nullptr && mSlotOpChain) {
        return holder->AndAllBooleanOps(mSlotOpChain.get());
    }
    return true;
}

bool ZInput::DoButtonStatesMatch(unsigned char pattern, unsigned char sampled) {
    // The wildcard works from both sides, so a sample with an unknown button state does not rule a
    // pattern out.
    if (pattern == sampled || pattern == kAnyState || sampled == kAnyState) {
        return true;
    }
    if (sampled == kPressedOrReleased && (pattern == kPressed || pattern == kReleased)) {
        return true;
    }
    switch (pattern) {
        case kPressedOrReleased:
            return sampled == kPressed || sampled == kReleased;
        case kNotPressed:
            return sampled != kPressed;
        case kNotReleased:
            return sampled != kReleased;
        case kNoChange:
            // An ordered comparison, so it depends on the numbering of the state codes;
            // renumbering them changes what counts as no change.
            return sampled > kPressedOrReleased;
        case kNotHeld:
            return sampled != kHeld;
        case kNotUp:
            return sampled != kUp;
        default:
            return false;
    }
}

void ZInput::DirToString(int dir, char* out, int n) {
    Append(out, n, (dir >= 0 && dir <= kDirNone) ? kDirNames[dir] : "UNKNOWN");
}

void ZInput::ButtonToString(int button, char* out, int n) {
    Append(out, n, (button >= 0 && button < kNumButtons) ? kButtonNames[button] : "unknown");
}

void ZInput::ButtonStateToStringPrefix(int state, char* out, int n) {
    // Pairs by index with the suffix table: code 3 gives "[Fierce]" and code 1 gives "]Fierce[".
    // Codes above up have no marks of their own and print "?" on both sides.
    static constexpr const char* kPrefixes[5] = {"", "]", "*", "[", "!"};
    Append(out, n, (state >= 0 && state <= kUp) ? kPrefixes[state] : "?");
}

void ZInput::ButtonStateToStringSuffix(int state, char* out, int n) {
    static constexpr const char* kSuffixes[5] = {"", "[", "", "]", ""};
    Append(out, n, (state >= 0 && state <= kUp) ? kSuffixes[state] : "?");
}

void ZInput::ToString(char* out, int n) const {
    if (out == nullptr || n <= 0) {
        return;
    }
    // The helpers append, so the buffer must start as an empty string or its old contents would
    // stay in front.
    out[0] = '\0';
    if (ChargeTimeValue() != 0) {
        char charge[16];
        std::snprintf(charge, sizeof charge, "(C%d)", ChargeTimeValue());
        Append(out, n, charge);
    }
    if (mNotDir) {
        Append(out, n, "Any dir but ");
    }
    DirToString(mDir, out, n);
    if (mLazyDir1 != kDirNone) {
        Append(out, n, "(");
        DirToString(mLazyDir1, out, n);
        Append(out, n, "/");
        DirToString(mLazyDir2, out, n);
        Append(out, n, ")");
    }
    for (int b = 0; b < kNumButtons; ++b) {
        // Up and any are left out to keep the text short, so the match-anything pattern prints as
        // just "X".
        if (mButtons[b] == kUp || mButtons[b] == kAnyState) {
            continue;
        }
        Append(out, n, "+");
        ButtonStateToStringPrefix(mButtons[b], out, n);
        ButtonToString(b, out, n);
        ButtonStateToStringSuffix(mButtons[b], out, n);
    }
}

// Layout: three directions, two charge bytes, one flag byte, the condition if there is one, then
// the buttons. Without a condition that is 20 bytes for 14 buttons and 18 for 12. ReadFileForm
// must follow the same order, as the condition sits in the middle.
void ZInput::WriteFileForm(BufferedWriter& writer, int buttonCount) const {
    const uint8_t dirs[3] = {mDir, mLazyDir1, mLazyDir2};
    writer.Write(dirs, 3);
    writer.Write(mChargeTime, 2);
    const uint8_t flags = static_cast<uint8_t>((mNotDir ? kFileFlagNotDir : 0) |
                                               (mSlotOpChain ? kFileFlagCondition : 0));
    writer.Write(&flags, 1);
    if (mSlotOpChain) {
        mSlotOpChain->WriteToFile(writer);
    }
    writer.Write(mButtons, static_cast<uint32_t>(buttonCount));
}

// Returns true on failure. A clear flag bit changes nothing, so mNotDir and a condition already
// present stay; call Init first when reusing an object. buttonCount must not exceed kNumButtons,
// the size of the local buffer.
bool ZInput::ReadFileForm(ChunkReader& reader, int buttonCount) {
    // Starts from the current values, so a direction that a short read does not fill keeps the one
    // it had.
    uint8_t dirs[3] = {mDir, mLazyDir1, mLazyDir2};
    bool shortRead = reader.Read(dirs, 3) != 3;
    mDir = CheckedDir(dirs[0]);
    mLazyDir1 = CheckedDir(dirs[1]);
    mLazyDir2 = CheckedDir(dirs[2]);
    shortRead |= reader.Read(mChargeTime, 2) != 2;
    uint8_t flags = 0;
    shortRead |= reader.Read(&flags, 1) != 1;
    if (flags & kFileFlagNotDir) {
        mNotDir = true;
    }
    if (flags & kFileFlagCondition) {
        auto chain = std::make_unique<SlotOpChain>();
        // The chain reports success as true, the reverse of this function, hence the negation. It
        // is kept even when its read fails.
        shortRead |= !chain->ReadFromFile(reader);
        mSlotOpChain = std::move(chain);
    }
    uint8_t buttons[kNumButtons];
    const uint32_t got = reader.Read(buttons, static_cast<uint32_t>(buttonCount));
    shortRead |= got != static_cast<uint32_t>(buttonCount);
    // Stops at the bytes received, since the rest of the local buffer is uninitialised; those
    // buttons keep their old states.
    for (uint32_t b = 0; b < got; ++b) {
        mButtons[b] = CheckedState(buttons[b]);
    }
    return shortRead;
}

void ZInput::WriteToFile(BufferedWriter& writer) const {
    WriteFileForm(writer, kNumButtons);
}

bool ZInput::ReadFromFile(ChunkReader& reader) {
    return ReadFileForm(reader, kNumButtons);
}

void ZInput::WriteToSEQFile(BufferedWriter& writer) const {
    WriteFileForm(writer, kSeqButtons);
}

bool ZInput::ReadFromSEQFile(ChunkReader& reader, int mode) {
    // Mode 1 is the 12-button layout that WriteToSEQFile produces; other modes read all 14
    // buttons.
    if (mode != 1) {
        return ReadFileForm(reader, kNumButtons);
    }
    const bool shortRead = ReadFileForm(reader, kSeqButtons);
    mButtons[kStart] = kUp;
    mButtons[kSelect] = kUp;
    return shortRead;
}

void ZInput::WriteToReplayFile(BufferedWriter& writer) const {
    uint8_t bytes[kReplaySize] = {mDir, 0, 0, 0};
    for (int b = 0; b < kSeqButtons; ++b) {
        // Four buttons to a byte, the first in the top two bits. RH (5) goes to byte 2 with shift
        // 4, so held (code 2) adds 0x20.
        const int shift = 6 - 2 * (b % 4);
        bytes[1 + b / 4] |= static_cast<uint8_t>(ReplayCode(mButtons[b]) << shift);
    }
    writer.Write(bytes, kReplaySize);
}

bool ZInput::ReadFromReplayFile(ChunkReader& reader) {
    uint8_t bytes[kReplaySize] = {};
    const uint32_t got = reader.Read(bytes, kReplaySize);
    if (got != kReplaySize) {
        // Leaves before anything is assigned, so a short record keeps the previous input whole.
        return true;
    }
    // A direction byte above 9 is ignored, and the current direction stays along with its lazy
    // ones.
    if (bytes[0] <= kDirAny) {
        mDir = bytes[0];
        MakeNonLazy();
    }
    for (int b = 0; b < kSeqButtons; ++b) {
        const int shift = 6 - 2 * (b % 4);
        mButtons[b] = kReplayStates[(bytes[1 + b / 4] >> shift) & 3];
    }
    // The replay form does not store these, so they are reset rather than left over from the
    // previous input.
    mButtons[kStart] = kUp;
    mButtons[kSelect] = kUp;
    SetChargeTimeValue(0);
    mSlotOpChain.reset();
    return false;
}

// Consumes 3 + 14 + 2 + 1 = 20 bytes and moves the caller's cursor past them. There is no length
// to check against, so the caller must make sure that 20 bytes remain. Buttons come before the
// charge time here, unlike in the file form, and the condition is not touched.
void ZInput::Deserialize(unsigned char*& cursor) {
    mDir = CheckedDir(*cursor++);
    mLazyDir1 = CheckedDir(*cursor++);
    mLazyDir2 = CheckedDir(*cursor++);
    for (uint8_t& state : mButtons) {
        state = CheckedState(*cursor++);
    }
    mChargeTime[0] = cursor[0];
    mChargeTime[1] = cursor[1];
    cursor += 2;
    mNotDir = *cursor++ == 1;
}
