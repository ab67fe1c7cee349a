/*
 * Checks data files against a table of DSA signatures. InitHashes copies the table, sets up the
 * crypto library and imports the public key, and has to run before the checks. VerifyFile opens a
 * path and passes it to VerifyOpenFile, which finds the row by name, hashes the stream and
 * verifies the digest. Missing keys, missing rows and failed reads all end in rejection.
 */
#include "system/PermissionMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <tomcrypt.h>

#include "system/DataSignatures.h"
#include "system/ZOutput.h"

PermissionMgr thePermissionMgr;

namespace {

constexpr size_t kDigestBufferBytes = 256;

int InitHash() {
    // Registering a hash that is already present returns its existing slot, so InitHashes may run
    // more than once.
    if (register_hash(&sha256_desc) == -1) {
        std::puts("Error registering SHA256.");
        return -1;
    }
    return 0;
}

int LoadKeyFromBuffer(dsa_key* key, const unsigned char* buffer, unsigned long length) {
    if (buffer == nullptr || length == 0 || dsa_import(buffer, length, key) != CRYPT_OK) {
        std::puts("Error importing DSA key!");
        return -1;
    }
    return 0;
}

// SHA-256 of the file from its current position to its end. hash_filehandle stops at a read
// error as at the end, so the stream's error flag tells a digest of part of the file apart.
int HashFile(FILE* file, unsigned char* out, unsigned long* length) {
    const int sha = find_hash("sha256");
    // An error flag left from earlier use of the stream would otherwise be taken for a failure of
    // this hash.
    std::clearerr(file);
    if (sha < 0 || hash_filehandle(sha, file, out, length) != CRYPT_OK || std::ferror(file)) {
        return -1;
    }
    return 0;
}

// 0 when the signature verifies, -1 on an error of the hash or the verification call, -2 when the
// signature does not match. `key` is null when no key was imported.
int VerifyHash(dsa_key* key, FILE* file, const unsigned char* signature, unsigned long length) {
    unsigned char digest[kDigestBufferBytes];
    // Goes in as the buffer's capacity and comes back as the digest's length, 32 for SHA-256.
    unsigned long digestLength = sizeof digest;
    if (HashFile(file, digest, &digestLength) != 0) {
        std::puts("HashFile returned an error...");
        return -1;
    }
    // CRYPT_OK says only that the call completed; whether the signature matches is reported here,
    // so both have to be checked.
    int valid = 0;
    if (key == nullptr || length == 0 ||
        dsa_verify_hash(signature, length, digest, digestLength, &valid, key) != CRYPT_OK) {
        std::puts("VerifyHash returned an error...");
        return -1;
    }
    if (valid == 0) {
        std::puts("VerifyHash reports signature verification failed!");
        return -2;
    }
    return 0;
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string FileNameOf(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

// Owns an imported key; a failed import leaves nothing to free.
struct PermissionMgr::Key {
    dsa_key key{};
    bool imported = false;
    ~Key() {
        if (imported) {
            dsa_free(&key);
        }
    }
};

PermissionMgr::PermissionMgr() = default;
// Defined here because unique_ptr needs the complete Key type to delete it, and the header only
// declares it.
PermissionMgr::~PermissionMgr() = default;

void PermissionMgr::InitHashes() {
    // With no built-in set, the empty one clears the table and makes the key import fail, so an
    // earlier set does not linger.
    static const DataSignatures kNone{nullptr, 0, nullptr, 0};
    InitHashes(mBuiltIn != nullptr ? *mBuiltIn : kNone);
}

void PermissionMgr::InitHashes(const DataSignatures& signatures) {
    mTable.clear();
    for (size_t i = 0; i < signatures.rowCount; ++i) {
        const DataSignatureRow& row = signatures.rows[i];
        SalFileHash entry;
        entry.fileName = row.fileName;
        if (row.signature != nullptr) {
            entry.signature.assign(row.signature, row.signature + row.length);
        }
        mTable.push_back(std::move(entry));
    }
    // The library does its big-number arithmetic through this descriptor, so it has to be set
    // before dsa_import runs.
    ltc_mp = ltm_desc;
    InitHash();
    // Dropped before the import, so a failure leaves no key rather than the previous one.
    mKey.reset();
    auto key = std::make_unique<Key>();
    if (LoadKeyFromBuffer(&key->key, signatures.publicKey, signatures.publicKeyLength) != 0) {
        ZOutputFunc("Error importing key?\n");
        return;
    }
    // Set only after a successful import, since ~Key frees the key's numbers on this flag.
    key->imported = true;
    mKey = std::move(key);
}

bool PermissionMgr::VerifyFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return true;
    }
    const bool accepted = VerifyOpenFile(file, path);
    std::fclose(file);
    return accepted;
}

bool PermissionMgr::VerifyOpenFile(FILE* file, const std::string& path) {
    const std::string name = UpperCase(FileNameOf(path));
    // The row's name has to contain the file's, not the reverse: "data/a.bin" is looked up as
    // "A.BIN" and matches a row named "data/a.bin". Only the first match is tried, so row order
    // matters.
    const auto row = std::find_if(mTable.begin(), mTable.end(), [&name](const SalFileHash& r) {
        return UpperCase(r.fileName).find(name) != std::string::npos;
    });
    if (row == mTable.end()) {
        ZOutputFunc("REJECT NO MATCH\n");
        return false;
    }
    // The caller may have read from the stream already, and HashFile starts at the current
    // position.
    std::rewind(file);
    if (VerifyHash(mKey ? &mKey->key : nullptr, file, row->signature.data(),
                   static_cast<unsigned long>(row->signature.size())) != 0) {
        ZOutputFunc("REJECT VERIFICATION FAILED\n");
        return false;
    }
    return true;
}
