#include "tools/datasign/DataSigner.h"

#include <cstdio>
#include <vector>

#include <tomcrypt.h>

namespace {

// Large enough for a DER key with a 4096-bit modulus.
constexpr unsigned long kKeyBufferBytes = 8192;
constexpr unsigned long kSignatureBufferBytes = 1024;
// The DER lengths of y, g, r and s vary with their top bits, so a fixed length takes a few draws;
// these bounds only stop a length that cannot be reached.
constexpr int kDrawsPerGenerator = 16;
constexpr int kGenerators = 128;
// A group qualifies three times in eight; failing 64 times in a row is out of reach.
constexpr int kGroups = 64;
constexpr int kSignatureDraws = 1024;

// A LibTomCrypt key that frees itself once made or imported.
class Key final {
public:
    Key() = default;
    ~Key() {
        if (mValid) {
            dsa_free(&mKey);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    dsa_key* get() { return &mKey; }
    void set_valid() { mValid = true; }
    void reset() {
        if (mValid) {
            dsa_free(&mKey);
        }
        mKey = dsa_key{};
        mValid = false;
    }

private:
    dsa_key mKey{};
    bool mValid = false;
};

bool Setup(int* prng, int* sha, std::string* error) {
    ltc_mp = ltm_desc;
    if (register_prng(&sprng_desc) == -1 || register_hash(&sha256_desc) == -1) {
        *error = "cannot register the random source or SHA-256";
        return false;
    }
    *prng = find_prng("sprng");
    *sha = find_hash("sha256");
    return true;
}

bool Import(const std::string& der, Key* key, std::string* error) {
    int err = dsa_import(reinterpret_cast<const unsigned char*>(der.data()),
                         static_cast<unsigned long>(der.size()), key->get());
    if (err != CRYPT_OK) {
        *error = std::string("cannot import the key: ") + error_to_string(err);
        return false;
    }
    key->set_valid();
    return true;
}

bool Export(Key* key, int type, std::string* out, std::string* error) {
    std::vector<unsigned char> buffer(kKeyBufferBytes);
    unsigned long length = kKeyBufferBytes;
    const int err = dsa_export(buffer.data(), &length, type, key->get());
    if (err != CRYPT_OK) {
        *error = std::string("cannot export the key: ") + error_to_string(err);
        return false;
    }
    out->assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

void AppendBytes(const std::string& bytes, std::string* source) {
    char hex[16];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%s0x%02x", i % 12 == 0 ? "\n    " : " ",
                      static_cast<unsigned char>(bytes[i]));
        *source += hex;
        if (i + 1 < bytes.size()) {
            *source += ',';
        }
    }
    *source += "\n";
}

// The top byte of `value`; 0 when it cannot be read.
unsigned char TopByte(void* value) {
    unsigned char bytes[kKeyBufferBytes];
    const unsigned long size = ltc_mp.unsigned_size(value);
    if (size == 0 || size > sizeof bytes || ltc_mp.unsigned_write(value, bytes) != CRYPT_OK) {
        return 0;
    }
    return bytes[0];
}

// Every value that DER-encodes with a varying length lies below a bound: r and s below q, g and
// y below p, and it is one byte longer when its top bit is set. Below a bound of at least 1.25
// times its top bit's value, a value has its top bit set at least a fifth of the time and clear
// at least half of the time, so every length comes within a few draws; below a bound just above
// a power of two, the longer length would almost never come. q must reach 1.5 times (signatures
// take one draw each, keys many), p only 1.25 times, which most moduli do: each new group costs
// seconds for the game's key.
bool SpreadsLengths(dsa_key* key) {
    return TopByte(key->q) >= 0xc0 && TopByte(key->p) >= 0xa0;
}

}  // namespace

bool DataSigner::GenerateKey(int groupBytes, int modulusBytes, std::string* privateKey,
                             std::string* error, unsigned long publicKeyBytes) {
    int prng = 0;
    int sha = 0;
    if (!Setup(&prng, &sha, error)) {
        return false;
    }
    Key key;
    int err = CRYPT_OK;
    for (int group = 0;; ++group) {
        err = dsa_generate_pqg(nullptr, prng, groupBytes, modulusBytes, key.get());
        if (err != CRYPT_OK) {
            *error = std::string("cannot make a key: ") + error_to_string(err);
            return false;
        }
        key.set_valid();
        if (publicKeyBytes == 0 || SpreadsLengths(key.get())) {
            break;
        }
        if (group + 1 == kGroups) {
            *error = "no group whose keys and signatures take every length";
            return false;
        }
        key.reset();
    }
    for (int generator = 0; generator < kGenerators; ++generator) {
        for (int draw = 0; draw < kDrawsPerGenerator; ++draw) {
            err = dsa_generate_key(nullptr, prng, key.get());
            if (err != CRYPT_OK) {
                *error = std::string("cannot make a key: ") + error_to_string(err);
                return false;
            }
            std::string publicKey;
            if (!Export(&key, PK_PUBLIC, &publicKey, error)) {
                return false;
            }
            if (publicKeyBytes == 0 || publicKey.size() == publicKeyBytes) {
                return Export(&key, PK_PRIVATE, privateKey, error);
            }
        }
        // g squared generates the same subgroup of prime order q; only its length differs.
        err = ltc_mp.mulmod(key.get()->g, key.get()->g, key.get()->p, key.get()->g);
        if (err != CRYPT_OK) {
            *error = std::string("cannot make a key: ") + error_to_string(err);
            return false;
        }
    }
    *error = "no key with a public half of " + std::to_string(publicKeyBytes) + " bytes";
    return false;
}

bool DataSigner::PublicKey(const std::string& privateKey, std::string* publicKey,
                           std::string* error) {
    int prng = 0;
    int sha = 0;
    Key key;
    return Setup(&prng, &sha, error) && Import(privateKey, &key, error) &&
           Export(&key, PK_PUBLIC, publicKey, error);
}

bool DataSigner::SignFile(const std::string& privateKey, const std::string& path,
                          std::string* signature, std::string* error,
                          unsigned long signatureBytes) {
    int prng = 0;
    int sha = 0;
    Key key;
    if (!Setup(&prng, &sha, error) || !Import(privateKey, &key, error)) {
        return false;
    }
    unsigned char digest[32];
    unsigned long digestLength = sizeof digest;
    int err = hash_file(sha, path.c_str(), digest, &digestLength);
    if (err != CRYPT_OK) {
        *error = "cannot hash " + path + ": " + error_to_string(err);
        return false;
    }
    for (int draw = 0; draw < kSignatureDraws; ++draw) {
        unsigned char out[kSignatureBufferBytes];
        unsigned long outLength = sizeof out;
        err = dsa_sign_hash(digest, digestLength, out, &outLength, nullptr, prng, key.get());
        if (err != CRYPT_OK) {
            *error = std::string("cannot sign: ") + error_to_string(err);
            return false;
        }
        if (signatureBytes == 0 || outLength == signatureBytes) {
            signature->assign(reinterpret_cast<const char*>(out), outLength);
            return true;
        }
    }
    *error = "no signature of " + std::to_string(signatureBytes) + " bytes for " + path;
    return false;
}

std::string DataSigner::SignatureSource(const std::string& publicKey,
                                        const std::vector<Row>& rows) {
    std::string source =
        "// Generated by the build (datasign): the public key and signatures of its data files.\n"
        "#include \"system/DataSignatures.h\"\n\nnamespace {\n\n"
        "const unsigned char kPublicKey[] = {";
    AppendBytes(publicKey, &source);
    source += "};\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].signature.empty()) {
            source += "\nconst unsigned char kSignature" + std::to_string(i) + "[] = {";
            AppendBytes(rows[i].signature, &source);
            source += "};\n";
        }
    }
    source += "\nconst DataSignatureRow kRows[] = {\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool signedRow = !rows[i].signature.empty();
        source += "    {\"" + rows[i].fileName + "\", " + std::to_string(rows[i].signature.size()) +
                  ", " + (signedRow ? "kSignature" + std::to_string(i) : std::string("nullptr")) +
                  "},\n";
    }
    source +=
        "};\n\n}  // namespace\n\n"
        "const DataSignatures& BuiltInDataSignatures() {\n"
        "    static const DataSignatures kSet{kPublicKey, sizeof kPublicKey, kRows,\n"
        "                                     sizeof kRows / sizeof kRows[0]};\n"
        "    return kSet;\n"
        "}\n";
    return source;
}
