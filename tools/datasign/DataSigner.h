#pragma once
// The build's signing side of the data-file signature check: makes a DSA key pair, signs data
// files (DSA over the SHA-256 of the whole file, DER-encoded as the game's check reads it) and
// writes the C++ source that holds the public key and the signature table. The private key is a
// DER file that stays in the build directory. Not thread-safe.

#include <string>
#include <vector>

class DataSigner final {
public:
    // One row of the signature table: the file name the game matches and the signature (empty for
    // a row the build has no file for, which rejects every file matched to it).
    struct Row {
        std::string fileName;
        std::string signature;
    };

    // A new private key: q of `groupBytes` bytes, p of `modulusBytes` bytes (DER, LibTomCrypt's
    // private-key layout). With `publicKeyBytes` not 0, the key's public half is exactly that
    // long (the game's key has a fixed length). False with a reason on failure.
    static bool GenerateKey(int groupBytes, int modulusBytes, std::string* privateKey,
                            std::string* error, unsigned long publicKeyBytes = 0);
    // The public half of a private key, in the layout the game imports.
    static bool PublicKey(const std::string& privateKey, std::string* publicKey,
                          std::string* error);
    // Signs the SHA-256 of the whole file at `path`. With `signatureBytes` not 0 the signature
    // is exactly that long (each row of the game's table has a fixed length).
    static bool SignFile(const std::string& privateKey, const std::string& path,
                         std::string* signature, std::string* error,
                         unsigned long signatureBytes = 0);
    // The C++ source defining BuiltInDataSignatures() with this key and these rows, in order.
    static std::string SignatureSource(const std::string& publicKey, const std::vector<Row>& rows);
};
