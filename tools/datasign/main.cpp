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

#include "tools/ToolCommandLine.h"
#include "tools/datasign/DataSigner.h"

namespace {

// Makes a signing key in one run and turns it into the source of a signature table in another.
// main picks the verb; KeyGen and Source parse their own arguments, call DataSigner and pass the
// result to WriteWhole. The private key file is all that the two verbs share, so keygen has to run
// before source. Writing is the last step of both, so a bad argument or a failed signature leaves
// an existing output file as it was.
const char kUsage[] =
    "usage: datasign keygen [--group BYTES] [--modulus BYTES] [--public-bytes BYTES] "
    "<private.der>\n"
    "       datasign source <private.der> <out.cpp> ROW...\n"
    "keygen makes a DSA key pair and writes its private half (DER, readable by its owner only)\n"
    "to <private.der>.\n"
    "  --group BYTES         size of the group order q, 16 to 512 bytes (default 40)\n"
    "  --modulus BYTES       size of the modulus p, 16 to 512 bytes (default 512)\n"
    "  --public-bytes BYTES  make the exported public half exactly BYTES long (1 to 65536)\n"
    "source signs data files with a key made by keygen and writes the C++ source of the game's\n"
    "signature table to <out.cpp>: the public key and one row per ROW, in the given order.\n"
    "Each ROW is one argument in one of these forms:\n"
    "  NAME=FILE        a row for the data file the game knows as NAME, with a signature of\n"
    "                   FILE (DSA over the SHA-256 of the whole file)\n"
    "  NAME:BYTES=FILE  the same with a signature exactly BYTES long (1 to 1024)\n"
    "  NAME=            a row without a signature: the game rejects every file it matches\n"
    "NAME is a plain file name of letters, digits, '.', '-' and '_', for example\n"
    "  datasign source key.der out.cpp ui.gfs:87=build/bin/data01/ui.gfs ui-retail.gfs=\n"
    "  -h, --help  show this help\n";

// An empty file counts as read: inserting no characters sets the fail bit on text, while the
// result is taken from in.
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
    // Declared outside the block because the block's end closes the stream, which has to happen
    // before the rename.
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::error_code error;
        if (out && isPrivate) {
            std::filesystem::permissions(
                temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                error);
        }
        // A failed permission change leaves error set, so the key bytes are not written at all and
        // the function returns false.
        if (out && !error) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            written = static_cast<bool>(out);
        }
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    // Reached after a failed write as well as a failed rename; either way the temporary file,
    // which may hold key bytes, has to go.
    std::remove(temporary.c_str());
    return false;
}

// Accepts a decimal number only when it uses up the whole text: "40x" stops at the x and is
// refused. Empty text needs its own test, because there end also points at the terminator. A
// number too large for long comes back clamped to the largest long, which the callers' upper
// bounds refuse. On failure value is left untouched.
bool ParseCount(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

// The upper bound of 512 makes the narrowing from long to int lossless.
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
    // The loop below would let an empty name through, as in the row "=file".
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        // Quotes, backslashes and path separators fall outside this set, so an accepted name needs
        // no escaping between the quotes of a literal.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Options and the key path may come in any order after the verb; when an option is repeated, the
// last value wins.
int KeyGen(const ToolCommandLine& command, int argc, char** argv) {
    int group = 40;
    int modulus = 512;
    // The option's range starts at 1, so 0 can only mean that no length was asked for, which is
    // how GenerateKey reads it.
    long publicBytes = 0;
    std::string output;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--group" || arg == "--modulus" || arg == "--public-bytes";
        // Has to come before the branches that step to the value with ++i: a trailing "--group"
        // would otherwise hand ParseCount the null pointer at argv[argc].
        if (takesValue && i + 1 == argc) {
            return command.BadArguments(arg + " needs a value");
        }
        if (arg == "--group" || arg == "--modulus") {
            if (!ParseBytes(argv[++i], arg == "--group" ? &group : &modulus)) {
                return command.BadArguments(arg + " takes 16 to 512 bytes, not " + argv[i]);
            }
        } else if (arg == "--public-bytes") {
            if (!ParseCount(argv[++i], 1, 65536, &publicBytes)) {
                return command.BadArguments(arg + " takes 1 to 65536 bytes, not " + argv[i]);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return command.BadArguments("unknown option " + arg);
        } else if (output.empty() && !arg.empty()) {
            output = arg;
        } else {
            // Reached by a second path and also by an empty argument.
            return command.BadArguments("keygen expects one key file");
        }
    }
    if (output.empty()) {
        return command.BadArguments("keygen expects one key file");
    }
    std::string key;
    std::string error;
    if (!DataSigner::GenerateKey(group, modulus, &key, &error,
                                 static_cast<unsigned long>(publicBytes))) {
        return command.Fail(error);
    }
    return WriteWhole(output, key, true) ? 0 : command.Fail("cannot write " + output);
}

// Builds the rows in argument order and stops at the first one that fails, before the output is
// touched.
int Source(const ToolCommandLine& command, int argc, char** argv) {
    if (argc < 4) {
        return command.BadArguments("source expects a key file and an output file");
    }
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(argv[2], &problem)) {
        return command.Fail(problem);
    }
    std::string privateKey;
    if (!ReadWhole(argv[2], &privateKey)) {
        return command.Fail(std::string("cannot read ") + argv[2]);
    }
    std::string publicKey;
    std::string error;
    // Deriving the public half also shows that the key can be imported before any data file is
    // hashed.
    if (!DataSigner::PublicKey(privateKey, &publicKey, &error)) {
        return command.Fail(std::string(argv[2]) + " is not a private key: " + error);
    }
    std::vector<DataSigner::Row> rows;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        // The first '=' splits the row, so a file path may contain more of them.
        // "ui.gfs:87=build/ui.gfs" gives the name "ui.gfs:87" and the file "build/ui.gfs"; the
        // colon step then leaves the name "ui.gfs" and the length 87.
        const size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            return command.BadArguments("row " + arg + " has no '='");
        }
        std::string name = arg.substr(0, equals);
        long length = 0;
        // Searched in the name part only, so a colon in the file path is not taken for a length.
        const size_t colon = name.find(':');
        if (colon != std::string::npos) {
            // The text after the colon is read in place, so name may be shortened only afterwards.
            // "ui.gfs:=file" leaves nothing to parse and is refused.
            if (!ParseCount(name.c_str() + colon + 1, 1, 1024, &length)) {
                return command.BadArguments("row " + arg + " needs a length of 1 to 1024 bytes");
            }
            name.resize(colon);
        }
        // Checked once the length is cut off, since ':' is not a plain character.
        if (!PlainFileName(name)) {
            return command.BadArguments("row " + arg + " needs a plain file name");
        }
        // The signature starts empty and stays so for "NAME=", which SignatureSource turns into a
        // row with length 0 and nullptr. A length given without a file is checked but has no
        // further effect.
        DataSigner::Row row{name, std::string()};
        const std::string file = arg.substr(equals + 1);
        if (!file.empty() && !ToolCommandLine::CheckReadableFile(file, &problem)) {
            return command.Fail(problem);
        }
        if (!file.empty() && !DataSigner::SignFile(privateKey, file, &row.signature, &error,
                                                   static_cast<unsigned long>(length))) {
            return command.Fail(error);
        }
        rows.push_back(row);
    }
    const std::string output = argv[3];
    return WriteWhole(output, DataSigner::SignatureSource(publicKey, rows), false)
               ? 0
               : command.Fail("cannot write " + output);
}

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("datasign", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    // Without arguments argv[1] is null, which std::string must not be built from; the empty verb
    // then selects the message that names both verbs.
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "keygen") {
        return KeyGen(command, argc, argv);
    }
    if (verb == "source") {
        return Source(command, argc, argv);
    }
    return command.BadArguments(verb.empty() ? "expects keygen or source"
                                             : "unknown command " + verb);
}
