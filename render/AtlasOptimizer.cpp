/*
 * Packs bytes with a run-length code, regroups interleaved components into planes, and runs three
 * SDL threads that unpack compressed images into texture memory. The encoder and the size count
 * share one scan, so their results agree. For the threads, the main thread starts the workers,
 * sets destinations and width, queues images and then waits. Queued work passes through a ring of
 * slots, with one semaphore counting work ready and another counting work completed. The waiting
 * thread also takes items itself, and damage is reported once the queued items are finished.
 */
#include "render/AtlasOptimizer.h"

#include <atomic>
#include <cstring>

#include <SDL.h>

#include "render/CompressedImage.h"
#include "system/Error.h"
#include "system/ZOutput.h"

namespace {

// The control byte and length bytes of a run; `repeat` sets bit 7.
void WriteRunHeader(std::vector<uint8_t>& out, int length, bool repeat) {
    // Lengths 1 to 125 are stored as length - 1 in the control byte; 125, 126 and 127 there
    // announce one, two or three length bytes, high byte first. A repeat of 5 is 0x84, a verbatim
    // run of 300 starts 126, 1, 44.
    const uint8_t flag = repeat ? 0x80 : 0x00;
    if (length <= 125) {
        out.push_back(static_cast<uint8_t>(flag | (length - 1)));
    } else if (length <= 255) {
        out.push_back(static_cast<uint8_t>(flag | 125));
        out.push_back(static_cast<uint8_t>(length));
    } else if (length <= 65535) {
        out.push_back(static_cast<uint8_t>(flag | 126));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    } else {
        out.push_back(static_cast<uint8_t>(flag | 127));
        out.push_back(static_cast<uint8_t>(length >> 16));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    }
}

// Has to use the same limits as WriteRunHeader, or RLESize1BPP would no longer match what the
// encoder writes.
int HeaderSize(int length) {
    if (length > 65535) {
        return 4;
    }
    if (length >= 256) {
        return 3;
    }
    return length > 125 ? 2 : 1;
}

// Walks the encoder's run decisions once, for both the encoder and the size count. `literal`
// gets (start, length), `repeated` (value, length).
template <class Literal, class Repeated>
void ScanRuns(const uint8_t* in, unsigned length, Literal literal, Repeated repeated) {
    // `pendingStart` is the first byte not yet emitted and `i` the number of bytes looked at. For
    // A B B B B C, the triple is seen at i = 4: literal(0, 1), then repeated(B, 4), and the scan
    // goes on at 5, leaving C for the closing literal.
    unsigned pendingStart = 0;
    unsigned i = 0;
    while (i < length) {
        ++i;
        const unsigned pending = i - pendingStart;
        // At least three pending bytes are needed so that the look back stays clear of bytes
        // already emitted. A triple that ends the input is left to the closing literal.
        if (pending >= 3 && i < length && in[i - 1] == in[i - 2] && in[i - 1] == in[i - 3]) {
            if (pending > 3) {
                literal(pendingStart, static_cast<int>(pending - 3));
            }
            const uint8_t value = in[i - 1];
            unsigned end = i;
            while (end < length && in[end] == value) {
                ++end;
            }
            repeated(value, static_cast<int>(end - (i - 3)));
            pendingStart = end;
            i = end;
        }
    }
    if (pendingStart < length) {
        literal(pendingStart, static_cast<int>(length - pendingStart));
    }
}

}  // namespace

// `length` must be at least 1, as no header stands for an empty run; ScanRuns never passes less.
void AtlasOptimizer::WriteVerbatimRun(std::vector<uint8_t>& out, const uint8_t* bytes, int length) {
    WriteRunHeader(out, length, false);
    out.insert(out.end(), bytes, bytes + length);
}

void AtlasOptimizer::WriteRepeatedRun(std::vector<uint8_t>& out, uint8_t value, int length) {
    WriteRunHeader(out, length, true);
    out.push_back(value);
}

int AtlasOptimizer::SizeOfVerbatimRun(int length) {
    return length + HeaderSize(length);
}

int AtlasOptimizer::SizeOfRepeatedRun(int length) {
    return 1 + HeaderSize(length);
}

void AtlasOptimizer::RLE1BPPEncode(const void* data, unsigned length, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(2u * length);
    const auto* in = static_cast<const uint8_t*>(data);
    ScanRuns(
        in, length, [&](unsigned start, int n) { WriteVerbatimRun(out, in + start, n); },
        [&](uint8_t value, int n) { WriteRepeatedRun(out, value, n); });
}

unsigned AtlasOptimizer::RLESize1BPP(const void* data, unsigned length) {
    unsigned size = 0;
    ScanRuns(
        static_cast<const uint8_t*>(data), length,
        [&](unsigned, int n) { size += static_cast<unsigned>(SizeOfVerbatimRun(n)); },
        [&](uint8_t, int n) { size += static_cast<unsigned>(SizeOfRepeatedRun(n)); });
    return size;
}

// Returns the number of bytes written, or -1 when a run is cut short or would overrun `capacity`;
// `out` may then be partly filled.
int64_t AtlasOptimizer::RLE1BPPDecode(const void* encoded, unsigned length, void* out,
                                      unsigned capacity) {
    const auto* in = static_cast<const uint8_t*>(encoded);
    auto* dest = static_cast<uint8_t*>(out);
    unsigned pos = 0;
    unsigned written = 0;
    while (pos < length) {
        const uint8_t control = in[pos++];
        unsigned n = control & 0x7Fu;
        if (n <= 124) {
            ++n;
        } else {
            const unsigned lengthBytes = n - 124;
            if (length - pos < lengthBytes) {
                return -1;
            }
            n = 0;
            for (unsigned k = 0; k < lengthBytes; ++k) {
                n = (n << 8) | in[pos++];
            }
        }
        // `written` stays at or below `capacity`, so the subtraction cannot wrap, whereas written
        // + n could. The input checks subtract `pos` for the same reason.
        if (n > capacity - written) {
            return -1;
        }
        if (control & 0x80u) {
            if (pos >= length) {
                return -1;
            }
            std::memset(dest + written, in[pos++], n);
        } else {
            if (length - pos < n) {
                return -1;
            }
            std::memcpy(dest + written, in + pos, n);
            pos += n;
        }
        written += n;
    }
    return written;
}

namespace {

// Copies through `scratch`, which needs count * components bytes apart from `data`. Going planar,
// two elements a0 a1 a2 b0 b1 b2 become a0 b0 a1 b1 a2 b2; the other direction undoes it.
void Transpose(uint8_t* data, unsigned count, int components, uint8_t* scratch, bool toPlanar) {
    const unsigned c = static_cast<unsigned>(components);
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned k = 0; k < c; ++k) {
            if (toPlanar) {
                scratch[k * count + i] = data[i * c + k];
            } else {
                scratch[i * c + k] = data[k * count + i];
            }
        }
    }
    std::memcpy(data, scratch, static_cast<size_t>(count) * c);
}

void TransposeWithScratch(void* data, unsigned count, int components, void* scratch,
                          bool toPlanar) {
    if (components <= 0 || count == 0) {
        return;
    }
    // Declared outside the branch so that the memory lasts until Transpose returns.
    std::vector<uint8_t> temporary;
    if (scratch == nullptr) {
        temporary.resize(static_cast<size_t>(count) * static_cast<unsigned>(components));
        scratch = temporary.data();
    }
    Transpose(static_cast<uint8_t*>(data), count, components, static_cast<uint8_t*>(scratch),
              toPlanar);
}

}  // namespace

void AtlasOptimizer::UnpackComponentsInPlace(void* data, unsigned count, int components,
                                             void* scratch) {
    TransposeWithScratch(data, count, components, scratch, true);
}

void AtlasOptimizer::RepackComponentsInPlace(void* data, unsigned count, int components,
                                             void* scratch) {
    TransposeWithScratch(data, count, components, scratch, false);
}

namespace {

constexpr int kNumWorkers = 3;

struct WorkItem {
    // Image and data are borrowed: both must stay alive until WaitForProcessingFinished returns.
    CompressedImage* image = nullptr;
    const uint8_t* data = nullptr;
    int stream = -1;
    // Set by whoever decoded it, read by the main thread after the wait.
    bool damaged = false;
};

// All worker state. `listHead`, `numAdded` and the slots are written by the main thread only; a
// slot is filled completely before its post of workReady publishes it. `listTail` is guarded by
// getWork. dest and texWInBlocks are fixed between the first queueing and the wait.
struct Workers {
    std::atomic<int> killThreads{0};
    SDL_Thread* threads[kNumWorkers] = {};
    int threadParams[kNumWorkers] = {0, 1, 2};
    SDL_mutex* getWork = nullptr;
    SDL_sem* workReady = nullptr;
    SDL_sem* workCompleted = nullptr;
    uint8_t* dest[3] = {};
    int texWInBlocks = 0;
    WorkItem ring[AtlasOptimizer::kRingSize];
    int listHead = 0;
    int listTail = 0;
    int numAdded = 0;
    bool running = false;
};

Workers& W() {
    static Workers workers;
    return workers;
}

// Takes the next item, decodes it, and posts its completion, even for an empty slot, so that
// every post of workReady is matched by one of workCompleted.
void TakeOneWorkItem() {
    Workers& w = W();
    // The lock covers taking the slot number alone, so decoding can run in parallel while
    // concurrent takers still get different slots.
    SDL_LockMutex(w.getWork);
    const int t = w.listTail;
    w.listTail = (t + 1) % AtlasOptimizer::kRingSize;
    SDL_UnlockMutex(w.getWork);
    WorkItem& item = w.ring[t];
    if (w.dest[0] != nullptr && item.image != nullptr) {
        item.damaged = !item.image->UnRLEToTexture(w.dest, w.texWInBlocks, item.data, item.stream);
    }
    SDL_SemPost(w.workCompleted);
}

int ImageCopyWorker(void*) {
    Workers& w = W();
    // The flag is looked at between items, so a worker asleep in the wait needs a post to notice
    // it.
    while (w.killThreads.load() == 0) {
        SDL_SemWait(w.workReady);
        TakeOneWorkItem();
    }
    return 0;
}

}  // namespace

void AtlasOptimizer::StartImageCopyThreads() {
    Workers& w = W();
    if (w.running) {
        ZOutputFunc("AtlasOptimizer::StartImageCopyThreads: the workers already run\n");
        return;
    }
    if (w.getWork == nullptr) {
        w.getWork = SDL_CreateMutex();
        w.workReady = SDL_CreateSemaphore(0);
        w.workCompleted = SDL_CreateSemaphore(0);
    }
    if (w.getWork == nullptr || w.workReady == nullptr || w.workCompleted == nullptr) {
        ZExitFunc(-1, "AtlasOptimizer: cannot create the workers' locks");
    }
    // A stop leaves the tail ahead of the head (each woken worker took an empty slot) and may
    // leave a wake-up unused; a restart would otherwise hand out empty slots for real work.
    while (SDL_SemTryWait(w.workReady) == 0) {
    }
    while (SDL_SemTryWait(w.workCompleted) == 0) {
    }
    w.numAdded = 0;
    w.listHead = w.listTail = 0;
    for (WorkItem& item : w.ring) {
        item = WorkItem{};
    }
    w.killThreads.store(0);
    for (int i = 0; i < kNumWorkers; ++i) {
        w.threads[i] = SDL_CreateThread(ImageCopyWorker, "Image Worker", &w.threadParams[i]);
        if (w.threads[i] == nullptr) {
            ZExitFunc(-1, "AtlasOptimizer: cannot start an image worker");
        }
    }
    w.running = true;
}

void AtlasOptimizer::StopImageCopyThreads() {
    Workers& w = W();
    if (!w.running) {
        return;
    }
    // Set before the posts, or a woken worker could read 0 and go back to sleep. Images still
    // queued may be left undecoded, so wait for processing first.
    w.killThreads.store(1);
    // Each post wakes one worker, which takes an empty slot and then sees the flag.
    for (int i = 0; i < kNumWorkers; ++i) {
        SDL_SemPost(w.workReady);
    }
    for (SDL_Thread*& thread : w.threads) {
        SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    // The empty items the woken workers completed are not waited for by anyone.
    while (SDL_SemTryWait(w.workCompleted) == 0) {
    }
    w.running = false;
}

bool AtlasOptimizer::AreThreadsRunning() {
    return W().running;
}

// Must be called before queueing, as workers read these fields without a lock. The width is shared
// by all three destinations, the last call winning, and with destination 0 null, items are
// completed without decoding.
void AtlasOptimizer::SetThreadsInfo(int index, void* destination, int widthInBlocks) {
    Workers& w = W();
    if (index < 0 || index > 2) {
        return;
    }
    w.dest[index] = static_cast<uint8_t*>(destination);
    w.texWInBlocks = widthInBlocks;
}

bool AtlasOptimizer::AddImageForProcessing(CompressedImage* image, const uint8_t* data) {
    Workers& w = W();
    // workReady exists from the first start on, so before that nothing is accepted. On false the
    // image was not queued and the caller has to handle it otherwise.
    if (image == nullptr || w.numAdded >= kMaxQueued || w.workReady == nullptr) {
        return false;
    }
    ++w.numAdded;
    WorkItem& item = w.ring[w.listHead];
    item.image = image;
    item.data = data;
    item.stream = -1;
    item.damaged = false;
    w.listHead = (w.listHead + 1) % kRingSize;
    SDL_SemPost(w.workReady);
    return true;
}

void AtlasOptimizer::WaitForProcessingFinished() {
    Workers& w = W();
    if (w.workReady == nullptr) {
        return;
    }
    // Work no worker has taken yet is done here rather than waited for.
    while (SDL_SemTryWait(w.workReady) == 0) {
        TakeOneWorkItem();
    }
    // Items taken by this thread posted too, so the count is all of numAdded: with 10 queued, 7
    // done by workers and 3 here, 10 completions are consumed.
    for (int i = 0; i < w.numAdded; ++i) {
        SDL_SemWait(w.workCompleted);
    }
    w.numAdded = 0;
    // The queued decoding is over, so the flags can be read without a lock. Emptying the slots
    // keeps a later wake-up from decoding an old image again.
    for (WorkItem& item : w.ring) {
        if (item.image != nullptr && item.damaged) {
            item.image->ReportDamaged();
        }
        item.image = nullptr;
        item.damaged = false;
    }
}

int AtlasOptimizer::GetNumQueued() {
    // Counts images added since the last wait; it does not fall as workers finish.
    return W().numAdded;
}
