#pragma once
// A savestate: one fight frame's state, handed over by the fight and handed back on a load. The
// fight puts its values in a fixed order: plain records copied as bytes (FightGlobals, the
// scene's fight-state block) and owned parts that keep a deep copy of something that is not plain
// bytes (the object storage, the sound record). Seal closes the savestate with the guard word and
// computes its checksum. The checksum covers content only: what a part added while it was filled
// (ContentWhileFilling), the plain bytes, each part's content as the part describes it (values,
// never an address) and the guard word, so two equal states give equal checksums wherever their
// copies live. A savestate whose checksum nobody may read (a peer-to-peer session never compares
// them) is sealed with the checksum left for later: its copies are plain copies, and the first
// Checksum() sums the held copies to the value Seal would have given. A load reads the savestate
// through a Reader
// and never changes it, so one savestate can be loaded any number of times. The rollback session
// holds a savestate by its bytes (Bytes, Length): the plain bytes with the guard word after them,
// all readable; the owner maps them back to the savestate. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "include_Z/Modes/Fletcher32.h"

class SaveState final {
public:
    // A kind of state that is not plain bytes: it keeps its own copy and says what its content
    // is.
    class Part {
    public:
        virtual ~Part() = default;
        // Adds this part's content to `sum`: values only, never an address.
        virtual void AddContent(Fletcher32* sum) const = 0;
        // What the part adds through ContentWhileFilling when it is filled with the running
        // sum; asked only of a savestate sealed with its checksum for later, so that the late
        // checksum takes it in the same place.
        virtual void AddContentOfFilling(Fletcher32* /*sum*/) const {}
    };

    // Any fixed value; a buffer without it was never a sealed savestate.
    static constexpr uint32_t kGuardWord = 0x56545353u;

    SaveState() = default;
    SaveState(const SaveState&) = delete;
    SaveState& operator=(const SaveState&) = delete;

    // Appends a plain record's bytes. The record must hold no pointer and no padding (its owner
    // asserts its size), or equal states could differ in the checksum.
    template <class T>
    void PutPlain(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain savestate values are bytes");
        static_assert(!std::is_pointer<T>::value, "a savestate never holds an address");
        AppendPlain(&value, sizeof value);
    }
    // Keeps an owned part, in put order, and returns it for filling.
    template <class P>
    P& AddPart(std::unique_ptr<P> part) {
        P& kept = *part;
        AppendPart(std::move(part));
        return kept;
    }

    // The checksum's sum while the savestate is filled, for a part that adds its content as it
    // copies it, in one pass (its AddContent then adds nothing). The checksum takes, in order,
    // what was added here, the plain bytes, each part's AddContent and the guard word.
    Fletcher32* ContentWhileFilling();
    // Writes the guard word and computes the checksum; nothing may be put afterwards.
    void Seal();
    // Seal without the checksum: the first Checksum() computes it. Nothing may have been added
    // through ContentWhileFilling (its parts add that content through AddContentOfFilling).
    void SealChecksumLater();
    // Makes a sealed savestate ready to be filled again: the plain bytes are dropped (their room
    // kept), the parts stay for their owner to refill in place (PartAt), so a reused savestate
    // allocates nothing.
    void Reopen();
    size_t PartCount() const { return mParts.size(); }
    // The part at `index` when it is a P; null otherwise.
    template <class P>
    P* PartAt(size_t index) {
        return index < mParts.size() ? As<P>(mParts[index].get()) : nullptr;
    }
    bool IsSealed() const { return mSealed; }
    // For a savestate sealed with its checksum for later, the first call sums its copies.
    uint32_t Checksum() const;
    // Bytes held: the plain bytes and the guard word (parts not counted).
    size_t Length() const { return mPlainEnd + sizeof(uint32_t); }
    // The plain bytes followed by the guard word, Length() of them; only for a sealed savestate.
    const unsigned char* Bytes() const { return mPlain.data(); }
    // Sealed and its guard word intact. A load of a savestate without it is refused: it prints
    // the mismatch line on standard output and answers false.
    bool CheckGuardForLoad() const;

    // Reads a savestate back in put order.
    class Reader final {
    public:
        explicit Reader(const SaveState& state) : mState(state) {}
        // False, `value` untouched, when the next plain bytes are fewer than the record.
        template <class T>
        bool GetPlain(T* value) {
            static_assert(std::is_trivially_copyable<T>::value, "plain savestate values are bytes");
            if (mState.mPlainEnd - mPlainPos < sizeof(T)) {
                return false;
            }
            std::memcpy(value, mState.mPlain.data() + mPlainPos, sizeof(T));
            mPlainPos += sizeof(T);
            return true;
        }
        // The next part when it is a P; null (and nothing taken) otherwise.
        template <class P>
        const P* NextPart() {
            if (mPartPos >= mState.mParts.size()) {
                return nullptr;
            }
            const P* part = As<const P>(mState.mParts[mPartPos].get());
            if (part != nullptr) {
                ++mPartPos;
            }
            return part;
        }
        // Every plain byte and every part has been read.
        bool AtEnd() const {
            return mPlainPos == mState.mPlainEnd && mPartPos == mState.mParts.size();
        }

    private:
        const SaveState& mState;
        size_t mPlainPos = 0;
        size_t mPartPos = 0;
    };

private:
    // The part as a P; null when it is another kind. A final P is told by its exact type: one
    // comparison instead of a search of the class hierarchy, on every savestate's every part.
    template <class P, class Held>
    static P* As(Held* part) {
        if constexpr (std::is_final<P>::value) {
            return part != nullptr && typeid(*part) == typeid(P) ? static_cast<P*>(part) : nullptr;
        } else {
            return dynamic_cast<P*>(part);
        }
    }

    void AppendPlain(const void* bytes, size_t count);
    void AppendPart(std::unique_ptr<Part> part);
    // The plain bytes, each part's content and the guard word, after what `sum` holds.
    uint32_t SumAfterFilling(Fletcher32* sum) const;
    void PutGuard();

    // The plain bytes, then (once sealed) the guard word.
    std::vector<uint8_t> mPlain;
    size_t mPlainEnd = 0;
    std::vector<std::unique_ptr<Part>> mParts;
    Fletcher32 mContent;
    bool mSealed = false;
    // The checksum cache: a savestate sealed for a later checksum computes it on first reading.
    mutable uint32_t mChecksum = 0;
    mutable bool mChecksumPending = false;
};
