// Copying a fight object, and its content for a savestate's checksum in two parts: the block
// (the plain values, the variable set's slots and its flag groups, which lie next to each other
// in the object, so a savestate copies and sums them in one pass) and the rest (a few pointers
// and the input history).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteStorageRecord.h"
#include "include_Z/Modes/Fletcher32.h"
#include "morvane/assert.h"

#include "morvane/poison_clock.h"

namespace {

// Copies a plain block through the library's memcpy. Kept out of line with its size unknown to
// the caller: the compiler's inline form of a fixed-size copy of a few hundred bytes (rep movs)
// is several times slower, and objects are copied by the hundred on every savestate.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noipa))
#endif
void CopyBlock(void* to, const void* from, size_t count) {
    std::memcpy(to, from, count);
}

static_assert(std::is_trivially_copyable<SlotValueHolder>::value,
              "the variable set is copied as bytes (its owner is set again after the copy)");

constexpr size_t kSlotBytes = sizeof(float) * SlotValueHolder::kNumSlots;
constexpr size_t kFlagBytes = sizeof(uint32_t) * SlotValueHolder::kNumFlagGroups;

// The object's summed block: its plain values, then the slots and the flag groups.
const uint8_t* PlainBytes(const ZSprite& s) {
    return reinterpret_cast<const uint8_t*>(static_cast<const ZSpritePlainState*>(&s));
}

uint8_t* PlainTarget(ZSprite& s) {
    return reinterpret_cast<uint8_t*>(static_cast<ZSpritePlainState*>(&s));
}

// Where the input history starts: every member before it (and after the plain values) is a
// plain value, declared in one run of public members, so they lie in declaration order.
const uint8_t* HistoryStart(const ZSprite& s) {
    return reinterpret_cast<const uint8_t*>(&s.mInputHistory);
}

// The plain values, the slots and the flag groups are one run of bytes, and the slots start the
// variable set (so the rest of the set follows the flag groups).
bool BlockIsContiguous(const ZSprite& s) {
    const uint8_t* plain = PlainBytes(s);
    const auto* holder = reinterpret_cast<const uint8_t*>(&s.mSlots);
    const auto* slots = reinterpret_cast<const uint8_t*>(s.mSlots.Slots().data());
    const auto* flags = reinterpret_cast<const uint8_t*>(s.mSlots.FlagGroups().data());
    return holder == plain + sizeof(ZSpritePlainState) && slots == holder &&
           flags == slots + kSlotBytes;
}

// A released element's whole content: it is handed out again only after a full reset, so
// nothing of it reaches the fight but its being free.
constexpr uint16_t kReleasedContent = 1;

}  // namespace

void ZSprite::CopyFrom(const ZSprite& other) {
    CopyFrom(other, nullptr);
}

void ZSprite::CopyFrom(const ZSprite& other, Fletcher32* blockContent) {
    // Every member, the forbidden tags and the blocking permission included: a loaded savestate
    // must be the saved fight exactly. Links are indices and stay valid across the copy.
    const Index index = mIndex;
    const bool summed = blockContent != nullptr && !other.mReleased;
    if (BlockIsContiguous(other) && BlockIsContiguous(*this)) {
        if (summed) {
            blockContent->AddCopy(static_cast<ZSpritePlainState*>(this), PlainBytes(other),
                                  SavestateBlockSize());
            CopyAfterSavestateBlock(other, index);
            return;
        }
        // Everything before the input history is plain values, copied as one run; the index
        // and the variable set's owner are set again after it.
        CopyBlock(static_cast<ZSpritePlainState*>(this), PlainBytes(other),
                  static_cast<size_t>(HistoryStart(other) - PlainBytes(other)));
        CopyHistoryAndOwnLinks(other, index);
        return;
    }
    CopyBlock(static_cast<ZSpritePlainState*>(this), PlainBytes(other), sizeof(ZSpritePlainState));
    CopyBlock(&mSlots, &other.mSlots, sizeof mSlots);
    if (summed) {
        other.AddSavestateBlockContent(blockContent);
    }
    CopyMembersAfterSlots(other, index);
}

size_t ZSprite::SavestateBlockSize() {
    return sizeof(ZSpritePlainState) + kSlotBytes + kFlagBytes;
}

void ZSprite::CopyAfterSavestateBlock(const ZSprite& other, Index indexBefore) {
    // From the block's end to the input history, every member is a plain value (the rest of
    // the variable set, the index, the pointers into loaded data): one fixed-size copy, whose
    // index and owner are set again below.
    constexpr size_t kAfterBlock = sizeof(ZSpritePlainState) + kSlotBytes + kFlagBytes;
    const size_t count = static_cast<size_t>(HistoryStart(other) - PlainBytes(other)) - kAfterBlock;
    std::memcpy(reinterpret_cast<uint8_t*>(static_cast<ZSpritePlainState*>(this)) + kAfterBlock,
                PlainBytes(other) + kAfterBlock, count);
    CopyHistoryAndOwnLinks(other, indexBefore);
}

void ZSprite::CopyMembersAfterSlots(const ZSprite& other, Index index) {
    mState = other.mState;
    mData = other.mData;
    mCurrentHit = other.mCurrentHit;
    mLastHitSlotOps = other.mLastHitSlotOps;
    mHitCounter = other.mHitCounter;
    mPalFXSource = other.mPalFXSource;
    mLastAttackerData = other.mLastAttackerData;
    mSpawningState = other.mSpawningState;
    mIndex = other.mIndex;
    CopyHistoryAndOwnLinks(other, index);
}

void ZSprite::CopyHistoryAndOwnLinks(const ZSprite& other, Index index) {
    // A stand-alone copy (not an element) keeps its self-links on itself.
    mIndex = index != kNone ? index : other.mIndex;
    // Same-sized histories copy in place.
    mInputHistory = other.mInputHistory;
    mSlots.SetOwner(this);
    if (other.mIndex == kNone || index == kNone) {
        // Self-links of a stand-alone object follow the copy.
        auto self = [&](Index& link) {
            if (link == other.mIndex) {
                link = mIndex;
            }
        };
        self(mLeader);
        self(mParent);
        SyncHolderLinks();
    }
}

void ZSprite::CopyForSavestate(const ZSprite& other, Fletcher32* blockContent) {
    if (this == &other) {
        AddSavestateBlockContent(blockContent);
        return;
    }
    CopyFrom(other, blockContent);
}

void ZSprite::AddSavestateBlockContent(Fletcher32* content) const {
    if (mReleased) {
        return;
    }
    if (BlockIsContiguous(*this)) {
        content->Add(PlainBytes(*this), sizeof(ZSpritePlainState) + kSlotBytes + kFlagBytes);
        return;
    }
    content->Add(PlainBytes(*this), sizeof(ZSpritePlainState));
    content->Add(mSlots.Slots().data(), kSlotBytes);
    content->Add(mSlots.FlagGroups().data(), kFlagBytes);
}

namespace {

// The nine values WriteSavestateReferences stores.
constexpr size_t kReferenceBytes = 9 * sizeof(int32_t);

}  // namespace

size_t ZSprite::SavestateRestSize() const {
    return mReleased ? sizeof kReleasedContent
                     : kReferenceBytes + mInputHistory.Size() * sizeof(ZInputValues);
}

// Pointers into loaded data count as their state number or as present or absent, then the
// history's length.
void ZSprite::WriteSavestateReferences(uint8_t* out) const {
    // Each value stored on its own: assembled in a local array first, the compiler reads the
    // array back as vectors straight after the narrow stores, which stalls on every object.
    auto put = [&out](int32_t value) {
        std::memcpy(out, &value, sizeof value);
        out += sizeof value;
    };
    auto present = [](const void* p) { return p != nullptr ? int32_t{1} : int32_t{0}; };
    auto number = [](const SpriteState* state) {
        return state != nullptr ? static_cast<int32_t>(state->mNumber) : int32_t{-1};
    };
    put(number(mState));
    put(present(mData));
    put(present(mCurrentHit));
    put(present(mLastHitSlotOps));
    put(present(mHitCounter));
    put(present(mPalFXSource));
    put(present(mLastAttackerData));
    put(number(mSpawningState));
    put(static_cast<int32_t>(mInputHistory.Size()));
}

void ZSprite::WriteSavestateRest(uint8_t* out) const {
    if (mReleased) {
        std::memcpy(out, &kReleasedContent, sizeof kReleasedContent);
        return;
    }
    WriteSavestateReferences(out);
    out += kReferenceBytes;
    // The input history, oldest first, in the network form: its own bytes, in two runs of the
    // ring.
    ZInputRingBuffer::Run older;
    ZInputRingBuffer::Run newer;
    mInputHistory.OldestFirstRuns(&older, &newer);
    if (older.size + newer.size == sizeof(ZInputValues)) {
        // A history of one input (every spark's): a few moves, not a library call.
        std::memcpy(out, newer.bytes, sizeof(ZInputValues));
    } else if (older.size + newer.size > 0) {
        std::memcpy(out, older.bytes, older.size);
        std::memcpy(out + older.size, newer.bytes, newer.size);
    }
}

void ZSprite::AddSavestateRestContent(Fletcher32* content) const {
    const size_t size = SavestateRestSize();
    if (size <= Fletcher32::kMaxWrittenInPlace) {
        // Written straight into the sum's gathered bytes (every one of them).
        WriteSavestateRest(content->GatherSpace(size));
        return;
    }
    // Only a handed-out object's history is this long.
    uint8_t references[kReferenceBytes];
    WriteSavestateReferences(references);
    content->Add(references, kReferenceBytes);
    ZInputRingBuffer::Run older;
    ZInputRingBuffer::Run newer;
    mInputHistory.OldestFirstRuns(&older, &newer);
    content->Add(older.bytes, older.size);
    content->Add(newer.bytes, newer.size);
}

namespace {

// Whether a savestate copies element `f` onto `t` with many others in one pass: a handed-out
// element whose block is one run, onto an element of a storage.
bool CopiedInBatch(const ZSprite& f, const ZSprite& t) {
    return !f.mReleased && t.mIndex != ZSprite::kNone && f.mIndex != ZSprite::kNone &&
           BlockIsContiguous(f) && BlockIsContiguous(t);
}

// The end of an element's copy once its plain members are copied: the history, the element's
// own index and the variable set's owner (an element's links need no change).
inline void FinishElementCopy(ZSprite* t, const ZSprite& f, ZSprite::Index index) {
    t->mIndex = index;
    t->mInputHistory = f.mInputHistory;
    t->mSlots.SetOwner(t);
}

// The input histories of the element kPrefetchAhead places on are asked for while an element is
// copied: they lie on the heap, each on a line of its own.
constexpr size_t kPrefetchAhead = 2;

}  // namespace

void ZSprite::CopyElements(const ZSprite* from, ZSprite* to, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        ZSprite& t = to[i];
        const ZSprite& f = from[i];
        const Index index = t.mIndex;
        if (&t == &f) {
            continue;
        }
        if (i + kPrefetchAhead < count) {
            from[i + kPrefetchAhead].mInputHistory.Prefetch(false);
            to[i + kPrefetchAhead].mInputHistory.Prefetch(true);
        }
        if (index == kNone || f.mIndex == kNone || !BlockIsContiguous(f) || !BlockIsContiguous(t)) {
            t.CopyFrom(f, nullptr);
            continue;
        }
        // CopyFrom's way for an element, without its checks: the members before the history
        // as one run, then the history, the index and the owner.
        CopyBlock(PlainTarget(t), PlainBytes(f),
                  static_cast<size_t>(HistoryStart(f) - PlainBytes(f)));
        FinishElementCopy(&t, f, index);
    }
}

void ZSprite::CopyElementsSummed(const ZSprite* from, ZSprite* to, size_t count,
                                 Fletcher32* content, std::vector<uint8_t>* restBytes) {
    // The blocks of up to kBatch consecutive handed-out elements are copied and summed in one
    // call, then the rest of each is copied; an element that cannot go this way (released, its
    // block not one run, or a copy with no index) ends the batch and is copied on its own, so
    // the blocks are summed in element order either way.
    constexpr size_t kBatch = 64;
    std::array<Fletcher32::CopyPiece, kBatch> pieces;
    std::array<Index, kBatch> indices;
    std::vector<uint8_t>& rest = *restBytes;
    size_t restUsed = 0;
    const size_t blockSize = SavestateBlockSize();
    size_t i = 0;
    while (i < count) {
        const size_t first = i;
        size_t batched = 0;
        for (; i < count && batched < kBatch && CopiedInBatch(from[i], to[i]); ++i, ++batched) {
            pieces[batched] = {PlainTarget(to[i]), PlainBytes(from[i]), blockSize};
            indices[batched] = to[i].mIndex;
        }
        if (batched > 0) {
            content->AddCopies(pieces.data(), batched);
        }
        // The batch's rest, then the element that ended it (if any) on its own.
        const size_t last = i < count && batched < kBatch ? i + 1 : i;
        for (size_t e = first; e < last; ++e) {
            ZSprite& t = to[e];
            const ZSprite& f = from[e];
            if (e + kPrefetchAhead < last) {
                from[e + kPrefetchAhead].mInputHistory.Prefetch(false);
                to[e + kPrefetchAhead].mInputHistory.Prefetch(true);
            }
            if (e < i) {
                // The plain members from the block's end to the history, then the history,
                // the index and the owner.
                std::memcpy(PlainTarget(t) + blockSize, PlainBytes(f) + blockSize,
                            static_cast<size_t>(HistoryStart(f) - PlainBytes(f)) - blockSize);
                FinishElementCopy(&t, f, indices[e - first]);
            } else {
                t.CopyForSavestate(f, content);
            }
            const size_t size = f.SavestateRestSize();
            if (restUsed + size > rest.size()) {
                // Room for twice as much: the next savestates of the fight reuse it.
                rest.resize(2 * (restUsed + size));
            }
            f.WriteSavestateRest(rest.data() + restUsed);
            restUsed += size;
        }
        i = last;
    }
    content->Add(rest.data(), restUsed);
}

namespace {

// The recorded image of an element: its bytes from the plain values to the input history, in
// 8-byte words.
size_t ImageWords(const ZSprite& s) {
    const size_t bytes = static_cast<size_t>(HistoryStart(s) - PlainBytes(s));
    VT_ASSERT(bytes % sizeof(uint64_t) == 0, bytes);
    return bytes / sizeof(uint64_t);
}

}  // namespace

void ZSprite::RecordElements(const ZSprite* from, size_t count, ZSpriteStorageRecord* record) {
    record->Clear(ImageWords(from[0]));
    for (size_t i = 0; i < count; ++i) {
        VT_ASSERT(from[i].mIndex != kNone && BlockIsContiguous(from[i]), i);
        record->Append(PlainBytes(from[i]), i > 0 ? PlainBytes(from[i - 1]) : nullptr,
                       from[i].mInputHistory);
    }
}

void ZSprite::RestoreElements(const ZSpriteStorageRecord& record, ZSprite* to) {
    ZSpriteStorageRecord::Reader reader(record);
    // An element's own index and owner are set once the next one, coded against its recorded
    // bytes, has been read.
    Index previousIndex = kNone;
    for (size_t i = 0; i < record.size(); ++i) {
        ZSprite& t = to[i];
        const Index index = t.mIndex;
        VT_ASSERT(index != kNone && BlockIsContiguous(t), i);
        reader.Next(PlainTarget(t), i > 0 ? PlainBytes(to[i - 1]) : nullptr, &t.mInputHistory);
        if (i > 0) {
            to[i - 1].mIndex = previousIndex;
            to[i - 1].mSlots.SetOwner(&to[i - 1]);
        }
        previousIndex = index;
    }
    if (record.size() > 0) {
        ZSprite& last = to[record.size() - 1];
        last.mIndex = previousIndex;
        last.mSlots.SetOwner(&last);
    }
}
