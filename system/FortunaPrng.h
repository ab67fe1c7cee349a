#pragma once
// One Fortuna random generator seeded from the system's entropy source. Each owner starts its own
// and it lives only as long as the owner needs fresh bytes (the save path makes one per
// encryption).

#include <cstddef>
#include <cstdint>
#include <memory>

class FortunaPrng final {
public:
    FortunaPrng();
    ~FortunaPrng();
    FortunaPrng(const FortunaPrng&) = delete;
    FortunaPrng& operator=(const FortunaPrng&) = delete;

    // Registers Fortuna and seeds a fresh generator with 128 bits; 0, or -1 after printing why.
    int InitializePRNG();
    // Fills `out` with `count` random bytes; false when the generator is not started or came short.
    bool Read(uint8_t* out, size_t count);

private:
    struct Private;
    std::unique_ptr<Private> mPrivate;
};
