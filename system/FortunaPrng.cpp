/*
 * Wraps LibTomCrypt's Fortuna generator behind a private state, so that users of the class do not
 * need the library's header. InitializePRNG must succeed before Read delivers bytes; the started
 * flag records this and also guards the cleanup.
 */
#include "system/FortunaPrng.h"

#include <cstdio>

#include <tomcrypt.h>

struct FortunaPrng::Private {
    prng_state state{};
    bool started = false;
};

FortunaPrng::FortunaPrng() : mPrivate(std::make_unique<Private>()) {}

FortunaPrng::~FortunaPrng() {
    if (mPrivate->started) {
        fortuna_done(&mPrivate->state);
    }
}

int FortunaPrng::InitializePRNG() {
    if (register_prng(&fortuna_desc) == -1) {
        std::puts("Error registering Fortuna!");
        return -1;
    }
    ltc_mp = ltm_desc;
    // find_prng looks the generator up by name, so the registration above has to come first.
    const int err = rng_make_prng(128, find_prng("fortuna"), &mPrivate->state, nullptr);
    if (err != CRYPT_OK) {
        std::printf("Error setting up PRNG, %s\n", error_to_string(err));
        return -1;
    }
    mPrivate->started = true;
    return 0;
}

bool FortunaPrng::Read(uint8_t* out, size_t count) {
    return mPrivate->started && fortuna_read(out, count, &mPrivate->state) == count;
}
