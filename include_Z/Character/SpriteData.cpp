/*
 * Reads a character definition from a binary file and keeps its states, frames, palette, starting
 * slot values and nested child definitions. Load drives the work: a section is read in strict byte
 * order, with a recursive call for each child, then the fight limits are checked over the whole
 * tree, and only then are sounds read. A failed read empties the definition and keeps the first
 * error text for the log. Copies share states, frames, palette, children and sounds by shared
 * pointer, while slots, ratio chains, palette choice and art memory are separate for each object.
 */
#include "include_Z/Character/SpriteData.h"

#include <algorithm>
#include <cstdio>

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteDataSoundFiles.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZMotion.h"
#include "platformd/log/RefusalLog.h"
#include "render/CompressedImage.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "system/LoadingAnimationScoped.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kSlotLifebar = 64;
constexpr int kSlotRedLife = 65;
constexpr int kSlotFacingDir = 56;
constexpr int kSlotAssistCallXOffset = 29;
constexpr int kSlotSolidFloor = 157;
constexpr int kSlotSolidWalls = 158;
// The sound file is read through a buffer of this size.
constexpr uint32_t kSoundReaderBuffer = 200000;

struct DefaultSlot {
    int slot;
    float value;
};
// These values last only for a definition that is not read from a file, because ReadSection
// overwrites every slot.
constexpr DefaultSlot kDefaultSlots[] = {
    {56, 1.0f},  {59, 0.0f},  {60, 0.0f},  {61, 0.0f}, {62, 2.0f},  {95, 0.0f},
    {64, 14300}, {83, 1.0f},  {118, 0.3f}, {68, 1.0f}, {69, 1.06f}, {159, 1.0f},
    {160, 1.0f}, {161, 1.0f}, {54, 1.0f},  {55, 1.0f}, {57, 0.0f},  {117, 0.75f},
};

// Takes the bytes as they stand, so T must have the width and byte order of the file field. A
// short read is a failure.
template <class T>
bool ReadValue(ChunkReader& reader, T* value) {
    return reader.Read(value, sizeof(T)) == sizeof(T);
}

// One length byte comes first, so a text has at most 255 characters. A length of 0 gives an empty
// string and reads nothing more.
bool ReadText(ChunkReader& reader, std::string* text) {
    uint8_t length = 0;
    if (!ReadValue(reader, &length)) {
        return false;
    }
    text->resize(length);
    return length == 0 || reader.Read(&(*text)[0], length) == length;
}

bool Fail(std::string* error, const char* what) {
    // The first message wins. Errors travel up from the innermost call, so "the palette is
    // damaged" inside a child is not replaced by "a child definition is damaged".
    if (error->empty()) {
        *error = what;
    }
    return false;
}

}  // namespace

SpriteData::SpriteData() {
    standardInits(false);
}

SpriteData::~SpriteData() = default;

// Brings the object back to an empty definition. The state and child lists are replaced by new
// ones, not cleared, because copies may still share the old ones.
void SpriteData::standardInits(bool keepSolidity) {
    mStates = std::make_shared<StateList>();
    mNumStates = 0;
    mStartState = mThrownState = mAssistState = nullptr;
    for (std::unique_ptr<SlotOpChain>& chain : mRatioSlotOps) {
        chain.reset();
    }
    mName.clear();
    mPalette.reset();
    Palette::InitPaletteInfo(&mPaletteInfo);
    mFrames.reset();
    mFramesShared = false;
    mChildren = std::make_shared<ChildList>();
    mNumChildren = 0;
    mSoundTable.reset();
    mDefaultExtent = int_rect_struct::Zero;
    mHasFloorShadow = mHidden = false;
    mDefaultLayer = 4;
    mMotionLength = 0;
    mMaxTransitions = 0;
    mAssistTransition = -1;
    ResetAllArtMemory();
    mSource = nullptr;
    mIPSDisplayTable.clear();
    mSlots.ResetAllSlotValuesToZero();
    mSlots.ResetAllFlagsToZero();
    for (const DefaultSlot& d : kDefaultSlots) {
        mSlots.SetCurrentValueOf(d.slot, d.value);
    }
    // Has to follow the loop that sets the life bar, so that both start at 14300.
    mSlots.SetCurrentValueOf(kSlotRedLife, mSlots.GetCurrentValueOf(kSlotLifebar));
    if (!keepSolidity) {
        mSlots.SetCurrentValueOf(kSlotSolidFloor, 1.0f);
        mSlots.SetCurrentValueOf(kSlotSolidWalls, 1.0f);
    }
}

std::unique_ptr<SpriteData> SpriteData::Load(ChunkReader& reader, uint32_t entryOffset,
                                             const std::string& soundFile, int voiceSet) {
    // Lives until the function returns, so it spans the sound file as well as the definition.
    const GameState::LoadingAnimationScoped loading;
    auto data = std::make_unique<SpriteData>();
    std::string error;
    // One pair of lists serves the whole tree, so a section used twice, or one juggle limit too
    // many, is found even when the parts are spread over several children.
    std::vector<uint32_t> sectionsRead;
    std::vector<uint32_t> juggleHashes;
    if (!data->ReadFromFile(reader, entryOffset, nullptr, 0, &sectionsRead, &error) ||
        !data->CheckFightLimits(&juggleHashes, &error)) {
        theRefusalLog.Note("a damaged character file", "%s: %s", reader.GetFileName().c_str(),
                           error.c_str());
        return nullptr;
    }
    // A sound file that is missing or damaged does not fail the load; the definition just has no
    // sound table.
    if (!soundFile.empty()) {
        data->ReadSoundFXFile(soundFile, voiceSet);
    }
    data->mSlots.ResetAllFlagsToZero();
    data->DetermineMaxTransitionsFromAState();
    return data;
}

// The reader must stand on the section-offset field when this is called. Null `frames` means a
// top-level definition that builds its own list; a child is given its parent's list.
bool SpriteData::ReadFromFile(ChunkReader& reader, uint32_t entryOffset,
                              std::shared_ptr<AniFrameList> frames, int depth,
                              std::vector<uint32_t>* sectionsRead, std::string* error) {
    standardInits(false);
    if (!ReadSection(reader, entryOffset, frames, depth, sectionsRead, error)) {
        // Nothing half-read stays reachable.
        standardInits(false);
        return false;
    }
    return true;
}

// Walks this definition and then its children. Hashes of 0 are not counted, and a hash that
// several states share counts once.
bool SpriteData::CheckFightLimits(std::vector<uint32_t>* juggleHashes, std::string* error) const {
    for (const std::unique_ptr<SpriteState>& state : *mStates) {
        if (state->GetNumTransitions() > kMaxTransitionsPerState) {
            return Fail(error, "a state has more transitions than a fight object keeps");
        }
        const uint32_t hash = state->GetJuggleLimitHash();
        if (hash != 0 &&
            std::find(juggleHashes->begin(), juggleHashes->end(), hash) == juggleHashes->end()) {
            juggleHashes->push_back(hash);
            // Tested after the insertion, so exactly kMaxJuggleLimitHashes distinct hashes pass
            // and the next new one fails.
            if (juggleHashes->size() > static_cast<size_t>(kMaxJuggleLimitHashes)) {
                return Fail(error, "more distinct juggle limits than a fight object keeps");
            }
        }
    }
    for (const std::unique_ptr<SpriteData>& child : *mChildren) {
        if (!child->CheckFightLimits(juggleHashes, error)) {
            return false;
        }
    }
    return true;
}

bool SpriteData::ReadSection(ChunkReader& reader, uint32_t entryOffset,
                             const std::shared_ptr<AniFrameList>& frames, int depth,
                             std::vector<uint32_t>* sectionsRead, std::string* error) {
    uint32_t sectionOffset = 0;
    if (!ReadValue(reader, &sectionOffset)) {
        return Fail(error, "the sprite-section offset is missing");
    }
    // Added in 64 bits so that a large offset cannot wrap: 0xFFFFFFF0 + 0x20 gives 0x100000010 and
    // is refused, where a 32-bit sum would land on 0x10.
    const uint64_t section = static_cast<uint64_t>(entryOffset) + sectionOffset;
    if (section > UINT32_MAX) {
        return Fail(error, "the sprite-section offset lies past the file");
    }
    // Children that point at one section would multiply the work with every level of nesting.
    const uint32_t at = static_cast<uint32_t>(section);
    if (std::find(sectionsRead->begin(), sectionsRead->end(), at) != sectionsRead->end()) {
        return Fail(error, "two definitions share one section");
    }
    // Recorded before the section is read, so a child that points back at its own parent is caught
    // as well.
    sectionsRead->push_back(at);
    reader.SetPosition(at);
    if (!ReadText(reader, &mName)) {
        return Fail(error, "the name is cut short");
    }
    ZOutputFunc("Name = %s\n", mName.c_str());
    uint32_t motion = 0;
    uint8_t hasPalette = 0;
    if (!ReadValue(reader, &motion) || !ReadValue(reader, &hasPalette)) {
        return Fail(error, "the head is cut short");
    }
    // Values of 0 and 1 stay as they are and larger ones gain 10: 1 remains 1, while 2 becomes 12.
    mMotionLength = motion >= 2 ? motion + 10 : motion;
    if (hasPalette) {
        mPalette = std::make_shared<Palette>();
        if (!mPalette->ReadFromFile(reader)) {
            return Fail(error, "the palette is damaged");
        }
    }
    uint8_t ipsCount = 0;
    if (!ReadValue(reader, &ipsCount)) {
        return Fail(error, "the IPS table is cut short");
    }
    for (int i = 0; i < ipsCount; ++i) {
        IPSDisplayEntry entry;
        if (!ReadValue(reader, &entry.hash) || !ReadValue(reader, &entry.displayIndex)) {
            return Fail(error, "the IPS table is cut short");
        }
        mIPSDisplayTable.push_back(entry);
    }
    for (int slot = 0; slot < SlotValueHolder::kNumSlots; ++slot) {
        float value = 0.0f;
        if (reader.Read(&value, 4) != 4) {
            return Fail(error, "the slot values are cut short");
        }
        mSlots.SetCurrentValueOf(slot, value);
    }
    // Has to come after the slot loop, which writes the name slot too. With an empty name the slot
    // keeps the value from the file.
    if (!mName.empty()) {
        mSlots.SetAsHashCurrentValueOf(SlotValueHolder::kSlotMyName,
                                       DJB2Hash(mName.c_str(), 5381u));
    }
    uint8_t ratioFlags = 0;
    if (!ReadValue(reader, &ratioFlags)) {
        return Fail(error, "the ratio flags are missing");
    }
    // Bit r announces the chain for ratio r + 1, and the chains that are present follow one
    // another without gaps. Flags of 5 mean a chain for ratio 1, then one for ratio 3.
    for (int r = 0; r < 3; ++r) {
        if (ratioFlags & (1u << r)) {
            mRatioSlotOps[static_cast<size_t>(r)] = std::make_unique<SlotOpChain>();
            if (!mRatioSlotOps[static_cast<size_t>(r)]->ReadFromFile(reader)) {
                return Fail(error, "a ratio slot-op chain is damaged");
            }
        }
    }
    uint8_t hasFrames = 0;
    if (!ReadValue(reader, &hasFrames)) {
        return Fail(error, "the frame flag is missing");
    }
    if (frames) {
        if (hasFrames != 0) {
            return Fail(error, "a child definition claims frames of its own");
        }
        // The child's states refer to frames in the parent's list; holding that list here keeps
        // those frames alive as long as the child.
        mFrames = frames;
        mFramesShared = true;
    } else {
        mFrames = std::make_shared<AniFrameList>();
        if (hasFrames != 0) {
            uint32_t count = 0;
            if (!ReadValue(reader, &count)) {
                return Fail(error, "the frame count is missing");
            }
            ZOutputFunc("Reading %d frames...\n", static_cast<int>(count));
            // Frames are added as they are read, so a false count reserves nothing.
            for (uint32_t i = 0; i < count; ++i) {
                mFrames->push_back(std::make_unique<AniFrame>());
                if (!mFrames->back()->ReadFromFile(reader)) {
                    return Fail(error, "a frame is damaged");
                }
            }
        }
    }
    uint8_t reserved = 0;
    // The reserved byte is read only to move past it; leaving it out would shift every field that
    // follows.
    if (!ReadValue(reader, &reserved) || !ReadValue(reader, &mNumStates)) {
        return Fail(error, "the state count is missing");
    }
    // Every state is created and numbered before the first record is read, so a record can refer
    // to a state that comes later in the file.
    mStates->clear();
    for (int i = 0; i < mNumStates; ++i) {
        mStates->push_back(std::make_unique<SpriteState>());
        mStates->back()->mNumber = static_cast<uint16_t>(i);
    }
    // Sounds are the top-level definition's; a child keeps none.
    mSoundTable.reset();
    for (int i = 0; i < mNumStates; ++i) {
        if (!(*mStates)[static_cast<size_t>(i)]->ReadFromFile(reader, *mStates, mFrames.get())) {
            return Fail(error, "a state record is damaged or names a state that does not exist");
        }
    }
    uint16_t start = 0;
    uint16_t thrown = 0;
    uint8_t hasAssist = 0;
    if (!ReadValue(reader, &start) || !ReadValue(reader, &thrown) ||
        !ReadValue(reader, &hasAssist)) {
        return Fail(error, "the start states are missing");
    }
    // A number beyond the list gives null, which the next check turns into a load failure. The
    // pointers belong to mStates and stay valid in copies, which share that list.
    mStartState = GetStateByNumber(start);
    mThrownState = GetStateByNumber(thrown);
    if (mStartState == nullptr || mThrownState == nullptr) {
        return Fail(error, "the start or thrown state does not exist");
    }
    // The assist state is optional: without the flag it stays null, and SetAssistTransition then
    // does nothing.
    if (hasAssist) {
        uint16_t assist = 0;
        if (!ReadValue(reader, &assist) || (mAssistState = GetStateByNumber(assist)) == nullptr) {
            return Fail(error, "the assist state does not exist");
        }
    }
    uint8_t drawFlags = 0;
    // The extent is stored as top, bottom, left, right. The || operators evaluate from left to
    // right, which keeps the reads in that order.
    if (!ReadValue(reader, &drawFlags) || !ReadValue(reader, &mDefaultLayer) ||
        !ReadValue(reader, &mDefaultExtent.top) || !ReadValue(reader, &mDefaultExtent.bottom) ||
        !ReadValue(reader, &mDefaultExtent.left) || !ReadValue(reader, &mDefaultExtent.right)) {
        return Fail(error, "the drawing fields are cut short");
    }
    mHasFloorShadow = (drawFlags & 0x01) != 0;
    mHidden = (drawFlags & 0x02) != 0;
    uint32_t numChildren = 0;
    if (!ReadValue(reader, &numChildren)) {
        return Fail(error, "the child count is missing");
    }
    // A definition at the deepest level is accepted as long as it has no children.
    if (numChildren > 0 && depth >= kMaxChildDepth) {
        return Fail(error, "child definitions nest too deep");
    }
    // Checked before the count is narrowed to a signed type and before any child is allocated.
    if (numChildren > kMaxChildren) {
        return Fail(error, "too many child definitions");
    }
    mNumChildren = static_cast<int32_t>(numChildren);
    for (uint32_t i = 0; i < numChildren; ++i) {
        auto child = std::make_unique<SpriteData>();
        // mFrames is set by now even when it is empty, so the child takes the sharing branch. Its
        // section offset counts from the same entryOffset, and its offset field is read where the
        // previous child's data ended, since nothing moves the reader back.
        if (!child->ReadFromFile(reader, entryOffset, mFrames, depth + 1, sectionsRead, error)) {
            return Fail(error, "a child definition is damaged");
        }
        child->mSlots.ResetAllFlagsToZero();
        child->DetermineMaxTransitionsFromAState();
        mChildren->push_back(std::move(child));
    }
    // One name per state closes the section. The names are read to prove that they are complete,
    // then thrown away.
    for (int i = 0; i < mNumStates; ++i) {
        std::string dropped;
        if (!ReadText(reader, &dropped)) {
            return Fail(error, "the state names are cut short");
        }
    }
    return true;
}

// Returns the alternate name first and the base name second. The alternate is empty when the voice
// set has none, and both are empty when the input is refused.
std::pair<std::string, std::string> SpriteData::SoundFileNames(const std::string& name,
                                                               int voiceSet) {
    if (name.empty() || voiceSet < -10) {
        return {};
    }
    std::string base = name;
    // Whatever follows the last dot is cut off before the new extension is added. A name with no
    // dot, or with a dot at its end, just gets the extension appended.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot + 1 < base.size()) {
        base.erase(dot + 1);
    }
    base += SOUND_EXTENSION_WAV;
    if (voiceSet < 0) {
        base += SOUND_EXTRA_EXTENSION_JP_VOICE;
    }
    // Negative voice sets count from -1, so -1 gives 0 (no alternate) and -3 gives 2. The lower
    // bound of -10 makes 9 the highest number on that side.
    const int n = voiceSet >= 0 ? voiceSet : -voiceSet - 1;
    std::string alternate;
    if (n > 0) {
        alternate = base;
        const size_t lastDot = alternate.rfind('.');
        if (lastDot != std::string::npos) {
            // Inserted before the last dot of the finished base name: with "a.x" and n = 2 the
            // alternate is "a_alt2.x".
            alternate.insert(lastDot, "_alt" + std::to_string(n));
        }
    }
    return {alternate, base};
}

void SpriteData::ReadSoundFXFile(const std::string& name, int voiceSet) {
    // A copy shares its table with its source until it reads its own: the table is replaced,
    // never emptied in place.
    mSoundTable.reset();
    const std::pair<std::string, std::string> names = SoundFileNames(name, voiceSet);
    if (names.second.empty()) {
        return;
    }
    ZOutputFunc("ReadSoundFX:  Foit file name is %s\n", name.c_str());
    ZOutputFunc("Fixed-up sound file name is %s\n", names.second.c_str());
    SpriteDataSoundFiles& files = SpriteDataSoundFiles::Get();
    if (!files.ReadsSoundTables()) {
        return;
    }
    ChunkReader reader(kSoundReaderBuffer);
    // An alternate that cannot be opened gives way to the base file. Once it has opened there is
    // no second try: if its table is damaged, the result is no sounds.
    bool found = false;
    if (!names.first.empty()) {
        ZOutputFunc("Looking for alt sound file %s\n", names.first.c_str());
        found = files.Open(names.first, &reader);
        if (!found) {
            ZOutputFunc("File %s doesn't exist, opening base sound file %s instead!\n",
                        names.first.c_str(), names.second.c_str());
        }
    }
    if (!found && !files.Open(names.second, &reader)) {
        return;
    }
    mSoundTable = files.ReadSoundTable(reader);
    if (!mSoundTable) {
        ZOutputFunc("SpriteData::ReadSoundFXFile: damaged sound file %s; no sounds\n",
                    (found ? names.first : names.second).c_str());
    }
}

std::unique_ptr<SpriteData> SpriteData::copyData() {
    auto copy = std::make_unique<SpriteData>();
    copyData(copy.get());
    return copy;
}

// Fields not assigned here keep the target's values: its flags, palette choice, assist transition,
// art memory, and its holder's links and owner.
void SpriteData::copyData(SpriteData* copy) {
    // A plain pointer that keeps nothing alive; the shared pointers below are what let a copy
    // outlast its source.
    copy->mSource = this;
    copy->mStates = mStates;
    copy->mPalette = mPalette;
    copy->mChildren = mChildren;
    copy->mSoundTable = mSoundTable;
    // The copy holds the frames too, so its states' frames outlive a source deleted first.
    copy->mFrames = mFrames;
    copy->mFramesShared = true;
    copy->mNumStates = mNumStates;
    copy->mStartState = mStartState;
    copy->mThrownState = mThrownState;
    copy->mAssistState = mAssistState;
    copy->mDefaultExtent = mDefaultExtent;
    copy->mName = mName;
    copy->mHasFloorShadow = mHasFloorShadow;
    copy->mHidden = mHidden;
    copy->mDefaultLayer = mDefaultLayer;
    copy->mNumChildren = mNumChildren;
    copy->mMotionLength = mMotionLength;
    copy->mMaxTransitions = mMaxTransitions;
    // Slots are copied one by one because assigning the whole holder would also replace the
    // target's flags, links, defaults and owner.
    for (int slot = 0; slot < SlotValueHolder::kNumSlots; ++slot) {
        copy->mSlots.SetCurrentValueOf(slot, mSlots.GetCurrentValueOf(slot));
    }
    // All three chains and the IPS display order travel with the copy: a second slot with the
    // same character plays by the same team-ratio and IPS rules.
    for (size_t r = 0; r < mRatioSlotOps.size(); ++r) {
        // Each definition owns its chains alone, so they have to be duplicated; a ratio without a
        // chain clears the target's.
        copy->mRatioSlotOps[r] = mRatioSlotOps[r] ? mRatioSlotOps[r]->DeepCopy() : nullptr;
    }
    copy->mIPSDisplayTable = mIPSDisplayTable;
}

// Slots are not reset to their starting values here, and with faceLeft false the facing slot is
// left untouched.
void SpriteData::restart(bool faceLeft) {
    if (faceLeft) {
        mSlots.SetCurrentValueOf(kSlotFacingDir, -1.0f);
    }
    mSlots.ResetAllFlagsToZero();
    DetermineMaxTransitionsFromAState();
}

// Ratios count from 1 and the array from 0, so ratio 3 is entry 2. The chain stays owned by this
// definition.
SlotOpChain* SpriteData::GetSlotOpsForRatio(int r) const {
    return r >= 1 && r <= 3 ? mRatioSlotOps[static_cast<size_t>(r - 1)].get() : nullptr;
}

void SpriteData::ApplyRatioSlotOps(const SlotOpChain* chain) {
    if (chain == nullptr) {
        return;
    }
    ZOutputFunc("Ratio ops checking lifebar: %.3f\n",
                static_cast<double>(mSlots.GetCurrentValueOf(kSlotLifebar)));
    // Changes this definition's own slots in place, so applying the same chain twice makes its
    // effect count twice.
    mSlots.DoArithmeticOps(chain);
    ZOutputFunc("Ratio ops checking lifebar again: %.3f\n",
                static_cast<double>(mSlots.GetCurrentValueOf(kSlotLifebar)));
}

// The transition number must exist in both the start state and the assist state, since one index
// serves both. A number that fails leaves the earlier choice and its offset in place.
void SpriteData::SetAssistTransition(int t, int x) {
    if (t < 0 || mStartState == nullptr || t >= mStartState->mNumTransitions ||
        mAssistState == nullptr || t >= mAssistState->mNumTransitions) {
        return;
    }
    mAssistTransition = t;
    mSlots.SetCurrentValueOf(kSlotAssistCallXOffset, static_cast<float>(x));
}

// Replaces the stored length with the longest span found in this definition's own states. A motion
// with a time window of 8 that is valid after 5 frames counts as 13.
void SpriteData::findMaxZMotionLength() {
    int longest = 0;
    for (const std::unique_ptr<SpriteState>& state : *mStates) {
        if (state->mAnimation) {
            longest = std::max(longest, state->mAnimation->MaxModifierMotionLength());
        }
        for (const std::unique_ptr<ZMotion>& motion : state->mTransitionMotions) {
            longest =
                std::max(longest, motion->GetTimeWindow() + motion->GetValidAfterEnteredFrames());
        }
    }
    mMotionLength = static_cast<uint32_t>(longest);
}

// Looks at this definition's own states and not at its children, for which ReadSection makes the
// same call.
void SpriteData::DetermineMaxTransitionsFromAState() {
    mMaxTransitions = 0;
    for (const std::unique_ptr<SpriteState>& state : *mStates) {
        mMaxTransitions = std::max<int32_t>(mMaxTransitions, state->mNumTransitions);
    }
}

int SpriteData::GetNumStates() const {
    return static_cast<int>(mStates->size());
}

// The bound is the length of the list, so any number is accepted and null means there is no such
// state. The pointer is still owned by the list.
SpriteState* SpriteData::GetStateByNumber(int n) const {
    return n >= 0 && n < GetNumStates() ? (*mStates)[static_cast<size_t>(n)].get() : nullptr;
}

// The choice is kept in this object's own mPaletteInfo, so copies that share one Palette can each
// show different colours.
void SpriteData::setPaletteNumber(int n) {
    Palette::SetIndexFor(&mPaletteInfo, n);
}

// Without a palette the answer is 0, whatever number was set before.
int SpriteData::getPaletteNumber() const {
    return mPalette ? Palette::GetIndexFor(&mPaletteInfo) : 0;
}

int SpriteData::getNumPalettes() const {
    return mPalette ? mPalette->GetNumPalettes() : 0;
}

const uint32_t* SpriteData::getCurrentPaletteData() const {
    return mPalette ? mPalette->GetColorPalette(&mPaletteInfo, false) : nullptr;
}

int SpriteData::getCurrentPaletteNumEntries() const {
    return mPalette ? mPalette->GetNumEntriesFor(&mPaletteInfo) : 0;
}

const PaletteMap* SpriteData::getPaletteMap() const {
    return mPalette ? &mPalette->GetMap() : nullptr;
}

const Palette::GillPaletteShiftInfo* SpriteData::GetCurrentPaletteGillShiftInfo() const {
    return mPalette ? mPalette->GetGillPaletteShiftInfo(&mPaletteInfo) : nullptr;
}

void SpriteData::getSuperShadowPaletteData(uint32_t& hi, uint32_t& lo) const {
    hi = mPalette ? mPalette->GetSuperShadowHiColor(&mPaletteInfo) : 0;
    lo = mPalette ? mPalette->GetSuperShadowLoColor(&mPaletteInfo) : 0;
}

// Forgets the blocks without freeing them; their memory belongs to whoever passed them to
// SetArtMemory.
void SpriteData::ResetAllArtMemory() {
    mArtMemory.fill(nullptr);
    mArtMemorySize.fill(0);
    mLastPointCharAniFrame = nullptr;
}

void SpriteData::SetArtMemory(ArtMemoryType type, void* block, size_t size) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kNumArtMemoryTypes) {
        return;
    }
    mArtMemory[static_cast<size_t>(index)] = block;
    // A null block always gets size 0, so a stale size never stands beside a missing block.
    mArtMemorySize[static_cast<size_t>(index)] = block != nullptr ? size : 0;
    // The last point-character frame refers to the streamed art: new or cleared art there
    // forgets it. Other blocks leave it alone.
    if (type == ArtMemoryType::kPointChar) {
        mLastPointCharAniFrame = nullptr;
    }
}

void* SpriteData::GetArtMemory(ArtMemoryType type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kNumArtMemoryTypes ? mArtMemory[static_cast<size_t>(index)]
                                                    : nullptr;
}

const AniFrameList* SpriteData::GetFrames() const {
    return mFrames.get();
}

// Clears the byte just behind each picture placed in the point-character block. False means that
// there is no such block; true is returned even if nothing was cleared.
bool SpriteData::UnsetAllArtSentinelBytes() {
    const size_t type = static_cast<size_t>(ArtMemoryType::kPointChar);
    auto* block = static_cast<uint8_t*>(mArtMemory[type]);
    if (block == nullptr) {
        return false;
    }
    const size_t size = mArtMemorySize[type];
    const AniFrameList* frames = GetFrames();
    if (frames == nullptr) {
        return true;
    }
    for (const std::unique_ptr<AniFrame>& frame : *frames) {
        // Frames of other memory types have their offsets in other blocks, so using them here
        // would clear unrelated bytes.
        if (frame->GetArtMemoryType() != static_cast<int>(ArtMemoryType::kPointChar)) {
            continue;
        }
        for (AniFrame::PicType kind = 0; kind <= 2; ++kind) {
            for (const CompressedImage* image : {frame->GetPic(kind), frame->GetMaskedPic(kind)}) {
                if (image == nullptr || image->GetRenderMemOffset() < 0) {
                    continue;
                }
                const int64_t at = image->GetRenderMemOffset() + image->GetRenderMemTotalSize();
                // An offset of 4096 and a size of 1024 clear byte 5120. In a block of exactly 5120
                // bytes that byte lies outside, so it is left alone.
                if (at >= 0 && static_cast<uint64_t>(at) < size) {
                    block[at] = 0;
                }
            }
        }
    }
    return true;
}

// The first matching entry wins if a hash is listed twice, and -1 means it is not listed.
int SpriteData::GetIPSHashDisplayIndex(uint32_t hash) const {
    for (const IPSDisplayEntry& entry : mIPSDisplayTable) {
        if (entry.hash == hash) {
            return entry.displayIndex;
        }
    }
    return -1;
}
