#pragma once
// The one-byte-per-pixel run-length codec of the compressed sprite images' streams. A control
// byte c: bit 7 set is a repeated run (one value byte follows), clear a literal run (length bytes
// follow); n = c & 127 gives the length n + 1 for n up to 124, or takes it from the next 1, 2 or 3
// bytes (most significant first) for n = 125, 126, 127. The codec's functions are pure and run
// on any thread.
//
// It also runs the three "Image Worker" threads that decode compressed sprite images into the
// decompression atlas while the main thread builds the rest of a fight frame. The main thread
// sets the destination lanes (SetThreadsInfo), queues images (AddImageForProcessing, through
// CompressedImage::AddToThreadQueue) and collects them (WaitForProcessingFinished, which also
// decodes what no worker has taken yet). Work goes out and completions come back through one
// fixed ring of 100 items; at most 98 images are queued between two waits. The workers write only
// the atlas blocks of the images they were given, and read nothing else that the main thread
// changes before the wait.

#include <cstdint>
#include <vector>

class CompressedImage;

class AtlasOptimizer final {
public:
    static constexpr int kRingSize = 100;
    static constexpr int kMaxQueued = 98;

    // Starts the three workers. Main thread; once per run (again only after a stop).
    static void StartImageCopyThreads();
    // Asks the workers to end and joins them; nothing may be queued.
    static void StopImageCopyThreads();
    static bool AreThreadsRunning();
    // Lane `index` (0 normals, 1 line-and-shade, 2 colour) starts at `destination` (that lane's
    // byte of atlas pixel 0); the atlas is `widthInBlocks` blocks wide. Not while work is queued.
    static void SetThreadsInfo(int index, void* destination, int widthInBlocks);
    // Queues one image's decoding; `data` is the start of its three streams (null: the streams
    // the image holds). False when the image is null or 98 images already wait.
    static bool AddImageForProcessing(CompressedImage* image, const uint8_t* data);
    // Returns once every image queued since the last wait is decoded; the calling thread decodes
    // work no worker has taken yet. Main thread.
    static void WaitForProcessingFinished();
    static int GetNumQueued();

    // Encodes `length` bytes into `out` (emptied first). Runs of three or more equal bytes that
    // are followed by more input become repeated runs; the rest literal runs.
    static void RLE1BPPEncode(const void* data, unsigned length, std::vector<uint8_t>& out);
    // Decodes `length` bytes of runs into `out`, which holds `capacity` bytes. Returns the bytes
    // written, or -1 when a run's header or bytes pass the end of the input or its output would
    // pass `capacity`; nothing past `capacity` is ever written.
    static int64_t RLE1BPPDecode(const void* encoded, unsigned length, void* out,
                                 unsigned capacity);
    // The size RLE1BPPEncode's output would have.
    static unsigned RLESize1BPP(const void* data, unsigned length);

    static void WriteVerbatimRun(std::vector<uint8_t>& out, const uint8_t* bytes, int length);
    static void WriteRepeatedRun(std::vector<uint8_t>& out, uint8_t value, int length);
    static int SizeOfVerbatimRun(int length);
    static int SizeOfRepeatedRun(int length);

    // Interleaved items of `components` bytes to planar form (component k of item i goes to
    // k * count + i) and back, through `scratch` of count * components bytes, or a temporary
    // area when scratch is null.
    static void UnpackComponentsInPlace(void* data, unsigned count, int components, void* scratch);
    static void RepackComponentsInPlace(void* data, unsigned count, int components, void* scratch);
};
