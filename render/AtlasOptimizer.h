#pragma once
// The one-byte-per-pixel run-length codec of the compressed sprite images' streams. A control
// byte c: bit 7 set is a repeated run (one value byte follows), clear a literal run (length bytes
// follow); n = c & 127 gives the length n + 1 for n up to 124, or takes it from the next 1, 2 or 3
// bytes (most significant first) for n = 125, 126, 127. Pure functions, any thread.
//
// TODO: the image worker threads and their work ring belong here too; until they are built this
// class holds only the codec.

#include <cstdint>
#include <vector>

class AtlasOptimizer final {
public:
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
