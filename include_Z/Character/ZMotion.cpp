/*
 * Turns motion text or a binary record into a list of steps and searches an input history
 * backwards for them. Text is read item by item in the order it is performed, and each new step
 * goes to the front of the list, so step 0 is the input that completes the motion. Once the items
 * are read, the time window (unless the text set one) and the no-buttons flag are derived from the
 * finished steps. Matching starts at a given frame with step 0 and goes to older frames and older
 * steps together. A breaking input is kept apart from the steps and cancels a match when it turns
 * up during the search.
 */
#include "include_Z/Character/ZMotion.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/ZInputRingBuffer.h"
#include "include_Z/Character/impl/TextMatch.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/Error.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

struct Name {
    const char* text;
    int value;
};
constexpr Name kDirectionNames[] = {
    {"F", 0}, {"DF", 1}, {"D", 2}, {"DB", 3},      {"B", 4}, {"UB", 5},
    {"U", 6}, {"UF", 7}, {"N", 8}, {"NEUTRAL", 8}, {"X", 9}, {"ANY", 9},
};
constexpr Name kButtonNames[] = {
    {"JAB", 0},    {"WP", 0},      {"STRONG", 1}, {"MP", 1},    {"FIERCE", 2}, {"HP", 2},
    {"SHORT", 3},  {"WK", 3},      {"FWD", 4},    {"MK", 4},    {"RH", 5},     {"HK", 5},
    {"K", 6},      {"KICK", 6},    {"P", 7},      {"PUNCH", 7}, {"2K", 8},     {"KK", 8},
    {"2P", 9},     {"PP", 9},      {"3K", 10},    {"KKK", 10},  {"3P", 11},    {"PPP", 11},
    {"START", 12}, {"SELECT", 13},
};
constexpr int kDefaultChargeFrames = 60;
constexpr uint8_t kFlagMostRecent = 0x01;
constexpr uint8_t kFlagInvalidInput = 0x02;
constexpr uint8_t kFlagNoButtons = 0x04;

using TextMatch::StartsWith;

// Names are compared as whole words, so "D" is not taken for "DF" and the order of the table has
// no effect on the result. A null or unknown name gives -1, which ParseStep relies on to tell a
// button from a condition.
template <size_t N>
int Lookup(const Name (&table)[N], const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (const Name& entry : table) {
        if (TextMatch::Equals(name, entry.text)) {
            return entry.value;
        }
    }
    return -1;
}

// TIME= and VALID= values: a decimal number; unparsable or negative gives 0.
uint16_t ParseFrames(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 0) {
        return 0;
    }
    // Clamped before narrowing, so 70000 becomes 65535 and does not wrap to 4464. Trailing text is
    // ignored: "12x" gives 12.
    return static_cast<uint16_t>(value > 0xFFFF || errno == ERANGE ? 0xFFFF : value);
}

// The parts of an item, split at every '+', empty parts kept.
std::vector<std::string> SplitParts(const std::string& item) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t plus = item.find('+', start);
        // Without a further '+', the count is npos and the rest of the item is taken. "F+P" gives
        // "F" and "P", and "F+" gives "F" and "". At least one part results, so parts[0] exists
        // even for an empty item.
        parts.push_back(item.substr(start, plus == std::string::npos ? plus : plus - start));
        if (plus == std::string::npos) {
            return parts;
        }
        start = plus + 1;
    }
}

// The state mark at the start of a button part; `name` is set to where the name begins.
int ButtonStateMark(const char* part, const char** name) {
    *name = part + 1;
    switch (part[0]) {
        case '^':
            return ZInput::kReleased;
        case '*':
            return ZInput::kPressedOrReleased;
        case '[':
        case '~':
            return ZInput::kHeld;
        case ']':
        case '@':
            return ZInput::kUp;
        // Marks starting with '!' may be two characters long, so the next one has to be looked at
        // first: "!^P" gives kNotReleased with name "P", while "!P" falls to the default with the
        // same name.
        case '!':
            *name = part + 2;
            switch (part[1]) {
                case '*':
                    return ZInput::kNoChange;
                case '^':
                    return ZInput::kNotReleased;
                case '~':
                    return ZInput::kNotHeld;
                case '@':
                    return ZInput::kNotUp;
                default:
                    *name = part + 1;
                    return ZInput::kNotPressed;
            }
        default:
            *name = part;
            return ZInput::kPressed;
    }
}

}  // namespace

ZMotion::ZMotion() = default;

ZMotion::ZMotion(const char* text) {
    ConstructMotion(text);
}

ZMotion::~ZMotion() = default;

ZMotion::ZMotion(const ZMotion& other) {
    DeepCopyFrom(&other);
}

ZMotion& ZMotion::operator=(const ZMotion& other) {
    if (this != &other) {
        DeepCopyFrom(&other);
    }
    return *this;
}

std::unique_ptr<ZMotion> ZMotion::DeepCopy() const {
    return std::make_unique<ZMotion>(*this);
}

void ZMotion::DeepCopyFrom(const ZMotion* other) {
    mTimeWindow = other->mTimeWindow;
    mValidAfterEnteredFrames = other->mValidAfterEnteredFrames;
    mMostRecent = other->mMostRecent;
    mNoButtons = other->mNoButtons;
    mSteps = other->mSteps;
    // The breaking input is owned through a pointer, so the copy needs its own object; a null one
    // drops whatever this motion held before.
    mInvalidInput = other->mInvalidInput ? other->mInvalidInput->DeepCopy() : nullptr;
}

void ZMotion::Reset() {
    mTimeWindow = 0;
    mValidAfterEnteredFrames = 0;
    mMostRecent = false;
    mNoButtons = true;
    mSteps.clear();
    mInvalidInput.reset();
}

// Leaves a single default step and a window of 1, so WasEnteredSpecifically decides on one frame
// and does not search back.
void ZMotion::MakeAny() {
    Reset();
    mSteps.emplace_back();
    mTimeWindow = 1;
}

void ZMotion::ConstructMotion(const char* text) {
    std::string fatalMessage;
    if (!TryConstructMotion(text, &fatalMessage)) {
        // The message can quote the motion text, so it is passed as an argument: a '%' in it must
        // not be read as a format.
        ZExitFunc(-1, "%s", fatalMessage.c_str());
    }
}

bool ZMotion::TryConstructMotion(const char* text, std::string* fatalMessage, bool* degraded) {
    std::string message;
    const Parse result = ParseText(text, &message);
    if (degraded != nullptr) {
        *degraded = result == Parse::kRejected;
    }
    if (result == Parse::kOk) {
        return true;
    }
    // Both kinds of failure discard the steps parsed so far. One unknown direction, as in "D, Q,
    // F", turns the whole text into the match-anything motion rather than a shortened one.
    MakeAny();
    if (result == Parse::kRejected) {
        return true;
    }
    if (fatalMessage != nullptr) {
        *fatalMessage = std::move(message);
    }
    return false;
}

ZMotion::Parse ZMotion::ParseText(const char* text, std::string* fatalMessage) {
    Reset();
    if (text == nullptr || *text == '\0') {
        *fatalMessage = "Motion constructor got blank string!";
        return Parse::kFatal;
    }
    StringTokenizer items(text, ",");
    while (items.HasMoreTokens()) {
        const std::string item = items.NextToken();
        const Parse result = ParseStep(item, text, fatalMessage);
        if (result != Parse::kOk) {
            return result;
        }
    }
    // Reached by text that holds only settings, such as "TIME=10", or only a breaking input.
    if (mSteps.empty()) {
        *fatalMessage = "Cannot create motion with no text!";
        return Parse::kFatal;
    }
    // Zero stands for "not set", so "TIME=0" or an unreadable number also gets the computed
    // window. This has to wait until the last item, because it depends on every pair of steps.
    if (mTimeWindow == 0) {
        ComputeTimeWindow();
    }
    ComputeNoButtons();
    return Parse::kOk;
}

// One comma-separated item of `text`.
ZMotion::Parse ZMotion::ParseStep(const std::string& item, const char* text,
                                  std::string* fatalMessage) {
    const std::vector<std::string> parts = SplitParts(item);
    const char* first = parts[0].c_str();
    // Settings are recognised before directions and add no step. Only the first part counts here;
    // anything after a '+' in such an item is ignored.
    if (StartsWith(first, "TIME=")) {
        mTimeWindow = ParseFrames(first + 5);
        return Parse::kOk;
    }
    if (StartsWith(first, "VALID=")) {
        mValidAfterEnteredFrames = ParseFrames(first + 6);
        return Parse::kOk;
    }
    if (StartsWith(first, "MOSTRECENT")) {
        mMostRecent = true;
        return Parse::kOk;
    }
    if (parts[0].empty()) {
        ZOutputFunc("Short string for motion.\n");
        return Parse::kRejected;
    }
    ZInput step;
    // The prefixes are peeled off in a fixed order: "INVALID=", then '!', then the charge, then
    // the direction with its optional "(L)". A '!' after the charge would stay in the direction
    // name and make the lookup fail.
    const bool breaking = StartsWith(first, "INVALID=");
    if (breaking) {
        first += 8;
    }
    if (*first == '!') {
        step.SetNotDir(true);
        ++first;
    }
    std::string rest = first;
    int charge = 0;
    if (rest.size() > 2 && rest[0] == '(' &&
        std::toupper(static_cast<unsigned char>(rest[1])) == 'C') {
        const size_t close = rest.find(')');
        if (close == std::string::npos) {
            // No defined start for the direction: refuse the text.
            return Parse::kRejected;
        }
        // For "(C30)DB" the ')' is at index 4, so the number is "30" and "DB" is left as the
        // direction. "(C)B" has no number and gets 60, as do zero and negative counts, so a charge
        // mark never yields a charge of 0.
        const std::string number = rest.substr(2, close - 2);
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (end == number.c_str()) {
            ZOutputFunc("Charge defaulted, setting to %d\n", kDefaultChargeFrames);
            charge = kDefaultChargeFrames;
        } else {
            charge = n > 0 ? static_cast<int>(n > 0xFFFF ? 0xFFFF : n) : kDefaultChargeFrames;
        }
        rest.erase(0, close + 1);
    }
    bool lazy = false;
    // "DF(L)" becomes "DF". A bare "(L)" leaves an empty name, which the direction lookup refuses.
    if (rest.size() > 2 && TextMatch::Equals(rest.c_str() + rest.size() - 3, "(L)")) {
        lazy = true;
        rest.resize(rest.size() - 3);
    }
    const int dir = IntForDirection(rest.c_str());
    if (dir < 0) {
        return Parse::kRejected;
    }
    step.SetDir(dir);
    // A breaking input may carry "(L)", but it has no effect there.
    if (lazy && !breaking) {
        step.MakeLazy();
    }
    step.SetChargeTime(charge);
    for (size_t i = 1; i < parts.size(); ++i) {
        const char* part = parts[i].c_str();
        if (*part == '\0') {
            ZOutputFunc("Short string for motion.\n");
            return Parse::kRejected;
        }
        const char* name = nullptr;
        const int state = ButtonStateMark(part, &name);
        const int button = IntForButton(name);
        if (button >= 0) {
            step.SetButton(button, state);
            continue;
        }
        // A part that names no button is compiled as a condition, from its first character, state
        // mark included, except that one opening '(' is skipped. The item was split at '+' before
        // this, so a condition cannot contain one.
        auto condition = std::make_unique<SlotOpChain>();
        const SlotOpCompileResult result =
            SlotOpCompiler::CompileCondition(part[0] == '(' ? part + 1 : part, condition.get());
        if (result.status == SlotOpCompileStatus::kFatal) {
            *fatalMessage = result.message;
            return Parse::kFatal;
        }
        if (!result.Ok()) {
            ZOutputFunc("Invalid specifier \"%s\" in motion.\n", part);
            return Parse::kRejected;
        }
        condition->PrintMe();
        step.AddCondition(std::move(condition));
    }
    // The breaking input never enters mSteps, so it skips the ordering and repetition checks
    // below. A second one replaces the first.
    if (breaking) {
        mInvalidInput = std::make_unique<ZInput>(std::move(step));
        return Parse::kOk;
    }
    if (!mSteps.empty()) {
        const ZInput& previous = mSteps.front();
        // The front step is the one written just before this one. If it has a condition, it is not
        // the final step, and only the final step may have one.
        if (previous.GetSlotOpChain() != nullptr) {
            *fatalMessage =
                std::string("Motion has SlotOps on directions that aren't the END!\nMotion: ") +
                text + "\n";
            return Parse::kFatal;
        }
        // Repeated steps need a neutral between them, otherwise one held direction could serve for
        // both: "F, F" is stored as F, N, F. `previous` refers into mSteps and is invalid once
        // something is inserted, so it is not used after this.
        if (step.StrictEquals(&previous)) {
            ZInput separator;
            separator.SetDir(ZInput::kDirNeutral);
            mSteps.insert(mSteps.begin(), std::move(separator));
        }
    }
    mSteps.insert(mSteps.begin(), std::move(step));
    return Parse::kOk;
}

// Sums an allowance for each neighbouring pair plus the older step's charge time. Three steps
// whose pairs lie at distance 1 give 1 + 6 + 6 = 13 frames; a 30-frame charge on the oldest makes
// it 43. A charge on the newest step adds nothing. The list must not be empty, or size() - 1
// wraps; ParseText refuses that case first.
void ZMotion::ComputeTimeWindow() {
    int64_t window = 1;
    for (size_t i = mSteps.size() - 1; i > 0; --i) {
        const ZInput& older = mSteps[i];
        const ZInput& newer = mSteps[i - 1];
        window += older.GetChargeTime();
        const int distance = ZInput::NumDirsBetween(older, newer);
        if (distance == 20) {
            const bool any = older.GetDir() == ZInput::kDirAny || newer.GetDir() == ZInput::kDirAny;
            window += any ? 3 : 9;
        } else {
            window += (distance >= -1 && distance <= 1) ? 6 : 12;
        }
    }
    mTimeWindow = static_cast<uint16_t>(window > 0xFFFF ? 0xFFFF : window);
}

// The flag survives only if every button of every step is in one of these three states; even
// kNotPressed clears it. The breaking input is not considered.
void ZMotion::ComputeNoButtons() {
    mNoButtons = true;
    for (const ZInput& step : mSteps) {
        for (int b = 0; b < ZInput::kNumButtons; ++b) {
            const int state = step.GetButton(b);
            if (state != ZInput::kUp && state != ZInput::kNotHeld && state != ZInput::kAnyState) {
                mNoButtons = false;
            }
        }
    }
}

// Walks back one frame at a time, and a frame can satisfy at most one step. For steps F, DF, D and
// a history that reads F, DF, D from the newest back, frame 1 matches step 1 and frame 2 matches
// step 2, so the match succeeds with framesUsed 2. The count leaves out the frame at `at` and is
// also changed by a failed search.
bool ZMotion::WasEnteredSpecifically(ZInputRingBufferIterator at, bool facingRight,
                                     SlotValueHolder* holder, int& framesUsed) const {
    framesUsed = 0;
    const ZInputValues* newest = at.Get();
    if (mSteps.empty() || newest == nullptr) {
        return false;
    }
    const ZInput& last = mSteps[0];
    if (!last.Equals(newest, facingRight, holder)) {
        return false;
    }
    const int window = mTimeWindow;
    // With a window of 1 there are no older frames to search, so the newest step alone decides and
    // the breaking input is not consulted.
    if (window == 1) {
        return true;
    }
    if (mInvalidInput && mInvalidInput->Equals(newest, facingRight, holder)) {
        return false;
    }
    const size_t steps = mSteps.size();
    size_t k = 1;
    const ZInput* held = &last;
    // Starts false, so if the frame before `at` matches the newest step again and not step 1, the
    // search fails. A motion is therefore recognised when its last input first appears, not again
    // while it is held.
    bool holding = false;
    ZInputRingBufferIterator frame = at;
    frame.MoveToPrev(1);
    for (int j = 1; j < window && k < steps; ++j) {
        const ZInputValues* input = frame.Get();
        // A step is still unmatched whenever the loop body runs, so stopping here makes the final
        // comparison fail.
        if (input == nullptr) {
            break;
        }
        ++framesUsed;
        const ZInput& step = mSteps[k];
        bool matched = step.Equals(input, facingRight, holder);
        const int charge = step.GetChargeTime();
        if (matched && charge > 0) {
            // The charge must fit in what remains of the window: with a window of 43 and a charge
            // of 30, the step can be found no further back than frame 13. Then that many frames
            // before the matching one must match as well, so a charge of 30 takes 31 frames in a
            // row.
            bool chargeHeld = window - j >= charge;
            ZInputRingBufferIterator before = frame;
            for (int c = 0; chargeHeld && c < charge; ++c) {
                before.MoveToPrev(1);
                const ZInputValues* earlier = before.Get();
                chargeHeld = earlier != nullptr && step.Equals(earlier, facingRight, holder);
            }
            matched = chargeHeld;
        }
        // Checked before the match is accepted, so a frame that fits both the step and the
        // breaking input cancels the motion. Frames visited only by the charge walk are not
        // checked.
        if (mInvalidInput && mInvalidInput->Equals(input, facingRight, holder)) {
            return false;
        }
        if (matched) {
            held = &step;
            ++k;
            holding = true;
        } else if (holding) {
            // Extra frames of the step just matched are tolerated. The first frame that differs
            // only ends the hold; from the next one on, the newest step's input is refused until
            // another step matches.
            holding = held->Equals(input, facingRight, holder);
        } else if (last.Equals(input, facingRight, holder)) {
            // The motion's last input reappears in a gap.
            return false;
        }
        frame.MoveToPrev(1);
    }
    return k == steps;
}

bool ZMotion::WasEntered(ZInputRingBufferIterator at, bool facingRight, SlotValueHolder* holder,
                         int* delay, int* framesUsed) const {
    int used = 0;
    if (WasEnteredSpecifically(at, facingRight, holder, used)) {
        if (delay != nullptr) {
            *delay = 0;
        }
        if (framesUsed != nullptr) {
            *framesUsed = used;
        }
        return true;
    }
    // Tries the nearest frames first, so the smallest delay wins. The outputs are written only on
    // success.
    for (int d = 1; d <= mValidAfterEnteredFrames; ++d) {
        ZInputRingBufferIterator earlier = at;
        earlier.MoveToPrev(d);
        if (earlier.Get() == nullptr) {
            return false;
        }
        if (WasEnteredSpecifically(earlier, facingRight, holder, used)) {
            if (delay != nullptr) {
                *delay = d;
            }
            // A late match adds the delay less one: 2 frames used at 3 frames back give 4.
            if (framesUsed != nullptr) {
                *framesUsed = used + d - 1;
            }
            return true;
        }
    }
    return false;
}

const ZInput* ZMotion::GetInputByNumber(int i) const {
    return (i >= 0 && static_cast<size_t>(i) < mSteps.size()) ? &mSteps[i] : nullptr;
}

// The pointer goes into mSteps and is lost when the motion is parsed, read or assigned again.
// Changes made through it do not update the time window or the no-buttons flag.
ZInput* ZMotion::GetInputByNumber(int i) {
    return (i >= 0 && static_cast<size_t>(i) < mSteps.size()) ? &mSteps[i] : nullptr;
}

void ZMotion::SetValidAfterEnteredFrames(int n) {
    mValidAfterEnteredFrames = static_cast<uint16_t>(n < 0 ? 0 : (n > 0xFFFF ? 0xFFFF : n));
}

// Steps without a charge stay that way, and the time window keeps its value. An n at or above a
// window greater than 1 makes a charged older step impossible to match, since the charge no longer
// fits.
void ZMotion::SetAllChargeTimesTo(int n) {
    if (n < 0) {
        return;
    }
    for (ZInput& step : mSteps) {
        if (step.GetChargeTime() != 0) {
            step.SetChargeTime(n);
        }
    }
}

void ZMotion::MakeAICompatible() {
    for (ZInput& step : mSteps) {
        step.MakeAICompatible();
    }
}

int ZMotion::IntForDirection(const char* name) {
    if (name != nullptr) {
        ZOutputFunc("%s\n", name);
    }
    return Lookup(kDirectionNames, name);
}

int ZMotion::IntForButton(const char* name) {
    return Lookup(kButtonNames, name);
}

bool ZMotion::ReadFromFile(ChunkReader& reader) {
    Reset();
    uint16_t stepCount = 0;
    uint8_t flags = 0;
    // The chained reads fix the record's order: window, valid-after frames, step count, flags, 7
    // bytes in all. The first short read stops the rest.
    bool whole = reader.Read(&mTimeWindow, 2) == 2 &&
                 reader.Read(&mValidAfterEnteredFrames, 2) == 2 &&
                 reader.Read(&stepCount, 2) == 2 && reader.Read(&flags, 1) == 1;
    // Fields the stream did not reach keep their defaults.
    if (whole) {
        mMostRecent = flags & kFlagMostRecent;
        mNoButtons = flags & kFlagNoButtons;
    }
    if (whole && (flags & kFlagInvalidInput)) {
        mInvalidInput = std::make_unique<ZInput>();
        // The result is negated: a true return from the step's own ReadFromFile counts as failure,
        // the reverse of this method.
        whole = !mInvalidInput->ReadFromFile(reader);
    }
    for (int i = 0; whole && i < stepCount; ++i) {
        ZInput step;
        whole = !step.ReadFromFile(reader);
        // The step is added even if its read failed, so after a false return the motion may be
        // partly filled.
        mSteps.push_back(std::move(step));
    }
    return whole;
}

// Must mirror ReadFromFile field by field. The flag bit for the breaking input is the only sign
// that its record comes before the steps.
void ZMotion::WriteToFile(BufferedWriter& writer) const {
    const uint16_t stepCount = static_cast<uint16_t>(mSteps.size());
    const uint8_t flags = static_cast<uint8_t>((mMostRecent ? kFlagMostRecent : 0) |
                                               (mInvalidInput ? kFlagInvalidInput : 0) |
                                               (mNoButtons ? kFlagNoButtons : 0));
    writer.Write(&mTimeWindow, 2);
    writer.Write(&mValidAfterEnteredFrames, 2);
    writer.Write(&stepCount, 2);
    writer.Write(&flags, 1);
    if (mInvalidInput) {
        mInvalidInput->WriteToFile(writer);
    }
    for (const ZInput& step : mSteps) {
        step.WriteToFile(writer);
    }
}
