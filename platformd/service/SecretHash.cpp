/*
 * Runs LibTomCrypt's SHA-256 over the bytes and spells the digest as 64 characters, high half of
 * each byte first: 0xAF becomes "af".
 */
#include "platformd/service/SecretHash.h"

#include <tomcrypt.h>

std::string SecretHash(const std::string& secret) {
    hash_state state;
    unsigned char digest[32];
    sha256_init(&state);
    sha256_process(&state, reinterpret_cast<const unsigned char*>(secret.data()),
                   static_cast<unsigned long>(secret.size()));
    sha256_done(&state, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}
