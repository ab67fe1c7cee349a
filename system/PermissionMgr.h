#pragma once
// The data-file signature check. A file is accepted when the DSA signature of its table row (the
// first row whose upper-cased name contains the file's upper-cased name) verifies over the SHA-256
// of the whole file. The key and table come from the build (DataSignatures) or, in tests, from the
// caller. Verification messages go to standard output, rejections to the developer trace.
// One global, thePermissionMgr. Main thread only.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct DataSignatures;

class PermissionMgr final {
public:
    struct SalFileHash {
        std::string fileName;
        std::vector<unsigned char> signature;  // DER; its size is the signature length
    };

    PermissionMgr();
    ~PermissionMgr();
    PermissionMgr(const PermissionMgr&) = delete;
    PermissionMgr& operator=(const PermissionMgr&) = delete;

    // The set InitHashes() uses; the game's entry point hands in the build's set before start-up.
    void SetBuiltInSignatures(const DataSignatures* signatures) { mBuiltIn = signatures; }
    // Fills the table and imports the public key from the built-in set. Without a set, or with a
    // key that does not import, every later check fails.
    void InitHashes();
    void InitHashes(const DataSignatures& signatures);

    // Opens and checks `path`. A file that cannot be opened is accepted: the caller's own open
    // then fails and reports it.
    bool VerifyFile(const std::string& path);
    // Checks an open file from its first byte; `path` names the row. The file stays open and the
    // caller keeps reading the checked bytes through it, so a file replaced after the check is
    // never used unchecked. Its position afterwards is unspecified.
    bool VerifyOpenFile(FILE* file, const std::string& path);

    const std::vector<SalFileHash>& Table() const { return mTable; }

private:
    struct Key;

    std::vector<SalFileHash> mTable;
    std::unique_ptr<Key> mKey;
    const DataSignatures* mBuiltIn = nullptr;
};

extern PermissionMgr thePermissionMgr;
