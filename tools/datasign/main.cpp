// datasign: the build's data-file signer.
//   datasign keygen [--group BYTES] [--modulus BYTES] [--public-bytes BYTES] <private.der>
//       makes a DSA key pair (default q 40 bytes, p 512 bytes; with --public-bytes its public
//       half has exactly that length) and writes its private half
//   datasign source <private.der> <out.cpp> NAME[:BYTES]=FILE|NAME= ...
//       signs each FILE (with :BYTES, into a signature of exactly that length) and writes the
//       source of the game's signature table, rows in the given order; NAME= makes a row without
//       a signature
// The private key never leaves the build directory.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datasign/DataSigner.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: datasign keygen [--group BYTES] [--modulus BYTES] [--public-bytes "
                 "BYTES] <private.der>\n"
                 "       datasign source <private.der> <out.cpp> NAME[:BYTES]=FILE|NAME= ...\n");
    return 2;
}

int Fail(const std::string& error) {
    std::fprintf(stderr, "datasign: %s\n", error.c_str());
    return 1;
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return static_cast<bool>(in);
}

// Written beside the target and renamed over it, so an interrupted build never leaves half a file.
// A private file is readable by its owner only, from before its first byte is written.
bool WriteWhole(const std::string& path, const std::string& bytes, bool isPrivate) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (isPrivate) {
            std::filesystem::permissions(temporary, std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ParseCount(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseBytes(const char* text, int* value) {
    long parsed = 0;
    if (!ParseCount(text, 16, 512, &parsed)) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

// Row names become C++ string literals in the generated source.
bool PlainFileName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

int KeyGen(int argc, char** argv) {
    int group = 40;
    int modulus = 512;
    long publicBytes = 0;
    std::string output;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--group" && i + 1 < argc) {
            if (!ParseBytes(argv[++i], &group)) {
                return Usage();
            }
        } else if (arg == "--modulus" && i + 1 < argc) {
            if (!ParseBytes(argv[++i], &modulus)) {
                return Usage();
            }
        } else if (arg == "--public-bytes" && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 65536, &publicBytes)) {
                return Usage();
            }
        } else if (output.empty() && !arg.empty() && arg[0] != '-') {
            output = arg;
        } else {
            return Usage();
        }
    }
    if (output.empty()) {
        return Usage();
    }
    std::string key;
    std::string error;
    if (!DataSigner::GenerateKey(group, modulus, &key, &error,
                                 static_cast<unsigned long>(publicBytes))) {
        return Fail(error);
    }
    return WriteWhole(output, key, true) ? 0 : Fail("cannot write " + output);
}

int Source(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    std::string privateKey;
    if (!ReadWhole(argv[2], &privateKey)) {
        return Fail(std::string("cannot read ") + argv[2]);
    }
    std::string publicKey;
    std::string error;
    if (!DataSigner::PublicKey(privateKey, &publicKey, &error)) {
        return Fail(error);
    }
    std::vector<DataSigner::Row> rows;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            return Usage();
        }
        std::string name = arg.substr(0, equals);
        long length = 0;
        const size_t colon = name.find(':');
        if (colon != std::string::npos) {
            if (!ParseCount(name.c_str() + colon + 1, 1, 1024, &length)) {
                return Usage();
            }
            name.resize(colon);
        }
        if (!PlainFileName(name)) {
            return Usage();
        }
        DataSigner::Row row{name, std::string()};
        const std::string file = arg.substr(equals + 1);
        if (!file.empty() && !DataSigner::SignFile(privateKey, file, &row.signature, &error,
                                                   static_cast<unsigned long>(length))) {
            return Fail(error);
        }
        rows.push_back(row);
    }
    const std::string output = argv[3];
    return WriteWhole(output, DataSigner::SignatureSource(publicKey, rows), false)
               ? 0
               : Fail("cannot write " + output);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen") {
        return KeyGen(argc, argv);
    }
    if (command == "source") {
        return Source(argc, argv);
    }
    return Usage();
}
