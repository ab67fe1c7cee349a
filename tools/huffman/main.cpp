// huffman: command-line front end of the Huffman coder.
//   huffman encode <input> <table> <stream>   writes the code table and the coded input
//   huffman decode <table> <stream> <output>  restores the input
//   huffman stats <input>                      prints byte frequencies, codes and savings
// The stream file is the symbol count (32-bit, host order) followed by the coded bits. Only the
// tool's own results are printed; the coder's diagnostics stay in the developer trace.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tools/ConsoleTrace.h"
#include "tools/ToolCommandLine.h"
#include "tools/huffman/HuffmanDecoder.h"
#include "tools/huffman/HuffmanEncoder.h"

namespace {

// 536870911 is UINT32_MAX / 8, the limit tested in Encode, and 1024 is 256 values of 4 bytes; text
// and code must change together.
const char kUsage[] =
    "usage: huffman encode <input> <table> <stream>\n"
    "       huffman decode <table> <stream> <output>\n"
    "       huffman stats <input>\n"
    "encode builds a Huffman code from the byte frequencies of <input> (any file, at most\n"
    "536870911 bytes) and writes the code table to <table> and the coded input to <stream>.\n"
    "decode reads a table and a stream written by encode and writes the original bytes to\n"
    "<output>. stats prints the frequency and code of every byte value in <input> and what\n"
    "coding would save.\n"
    "The table file is 1024 bytes: one 32-bit value per byte value 0 to 255, in this machine's\n"
    "byte order (little-endian on x86-64), holding the byte's code as a 1 bit followed by the\n"
    "code's bits (so the code 01 is 5), or 0xFFFFFFFF for a byte without a code. The stream\n"
    "file is the number of coded bytes (32-bit, same byte order) followed by the codes, first\n"
    "bit in the highest bit of each byte, the last byte padded with 0 bits.\n"
    "  -h, --help  show this help\n";

const ToolCommandLine kCommand("huffman", kUsage);

// Reads from the reader's current position to the end, so Decode can take the 4-byte count first
// and get just the coded bits here. A read may fill less than a block, so only `got` bytes are
// appended; 0 ends the loop.
std::vector<uint8_t> ReadRest(ChunkReader* reader) {
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (uint32_t got = 0; (got = reader->Read(block, sizeof block)) != 0;) {
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

// Writes `prefix` and `bytes` back to back; Encode passes the count as prefix, Decode passes none.
// Success is what Flush reports.
bool Save(const std::string& path, const std::vector<uint8_t>& prefix,
          const std::vector<uint8_t>& bytes) {
    BufferedWriter writer(path, static_cast<uint32_t>(prefix.size() + bytes.size()), true);
    writer.Write(prefix.data(), static_cast<uint32_t>(prefix.size()));
    writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return writer.Flush(0);
}

// Computes and checks everything before it opens an output file, so input that cannot be coded
// writes neither table nor stream. An empty input passes: it gives a table of kNoCode values and a
// stream of just the count 0, which Decode turns back into an empty file.
int Encode(const std::string& inputPath, const std::string& tablePath,
           const std::string& streamPath) {
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(inputPath, &problem)) {
        return kCommand.Fail(problem);
    }
    ChunkReader reader;
    reader.Open(inputPath);
    if (!reader.FileExists()) {
        return kCommand.Fail("cannot read " + inputPath);
    }
    const std::vector<uint8_t> input = ReadRest(&reader);
    // Keeps the size times 8 within 32 bits (536870911 * 8 = 4294967288), so the count fits its
    // 4-byte field and the tree's 32-bit frequencies, which add up to the input size at the root,
    // cannot wrap.
    if (input.size() > UINT32_MAX / 8) {
        return kCommand.Fail(inputPath + " is too large to encode");
    }
    HuffmanEncoder encoder;
    encoder.AddToFrequencies(input);
    encoder.BuildTree();
    std::vector<uint8_t> coded;
    // Every byte of the input has been counted, so what can fail here is a code over 31 bits.
    if (!encoder.Encode(input, &coded)) {
        return kCommand.Fail(inputPath + " has bytes whose codes are too long for the table");
    }
    if (!encoder.CheckEncoding(coded, input)) {
        return kCommand.Fail("self-check failed for " + inputPath);
    }
    BufferedWriter table(tablePath, 1024, true);
    encoder.WriteToFile(table);
    if (!table.Flush(0)) {
        return kCommand.Fail("cannot write " + tablePath);
    }
    const uint32_t count = static_cast<uint32_t>(input.size());
    // Copies the count's bytes as they lie in memory, the host order that Decode's 4-byte read
    // expects.
    const std::vector<uint8_t> header(reinterpret_cast<const uint8_t*>(&count),
                                      reinterpret_cast<const uint8_t*>(&count) + 4);
    if (!Save(streamPath, header, coded)) {
        return kCommand.Fail("cannot write " + streamPath);
    }
    std::printf("%u bytes coded into %zu\n", count, coded.size());
    return 0;
}

// Decodes everything into memory before saving, so a stream that fails midway writes no output.
int Decode(const std::string& tablePath, const std::string& streamPath,
           const std::string& outputPath) {
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(tablePath, &problem) ||
        !ToolCommandLine::CheckReadableFile(streamPath, &problem)) {
        return kCommand.Fail(problem);
    }
    ChunkReader tableReader;
    tableReader.Open(tablePath);
    HuffmanDecoder decoder;
    if (!decoder.ReadFromFile(tableReader)) {
        return kCommand.Fail(tablePath + " is not a usable code table");
    }
    ChunkReader streamReader;
    streamReader.Open(streamPath);
    uint32_t count = 0;
    if (streamReader.Read(&count, 4) != 4) {
        return kCommand.Fail(streamPath + " has no symbol count");
    }
    const std::vector<uint8_t> coded = ReadRest(&streamReader);
    // Every code has at least one bit, so the count cannot exceed the bits present.
    if (count > coded.size() * 8) {
        return kCommand.Fail(streamPath + " holds fewer codes than its count");
    }
    // One element per symbol, so the test above also bounds this allocation: 10 coded bytes allow
    // at most 80 symbols.
    std::vector<uint8_t> output(count);
    // `info` points to `coded` and carries the bit position from one Decode call to the next, so
    // `coded` must stay alive and unchanged, and one `info` serves the whole loop. Bits after the
    // last counted symbol are not decoded.
    HuffmanDecoder::DecodeInfo_struct info(coded);
    for (uint8_t& byte : output) {
        if (!decoder.Decode(info, &byte)) {
            return kCommand.Fail(streamPath + " ends before its last code");
        }
    }
    if (!Save(outputPath, {}, output)) {
        return kCommand.Fail("cannot write " + outputPath);
    }
    return 0;
}

int Stats(const std::string& inputPath) {
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(inputPath, &problem)) {
        return kCommand.Fail(problem);
    }
    ChunkReader reader;
    reader.Open(inputPath);
    if (!reader.FileExists()) {
        return kCommand.Fail("cannot read " + inputPath);
    }
    const std::vector<uint8_t> input = ReadRest(&reader);
    if (input.empty()) {
        return kCommand.Fail(inputPath + " is empty: there are no bytes to count");
    }
    // The encoder reports through its trace function, by default the developer trace, so the
    // console one is given here.
    HuffmanEncoder encoder(PrintTraceToConsole);
    encoder.AddToFrequencies(input);
    // PrintFrequencies needs only the counts, but the codes and savings in PrintCodes come from
    // the tree.
    encoder.BuildTree();
    encoder.PrintFrequencies();
    encoder.PrintCodes();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return kCommand.Help();
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The sizes include the command word: encode and decode take three files, stats one.
    if (args.size() == 4 && args[0] == "encode") {
        return Encode(args[1], args[2], args[3]);
    }
    if (args.size() == 4 && args[0] == "decode") {
        return Decode(args[1], args[2], args[3]);
    }
    if (args.size() == 2 && args[0] == "stats") {
        return Stats(args[1]);
    }
    if (args.empty()) {
        return kCommand.BadArguments("expects encode, decode or stats");
    }
    // A known command gets here only when its number of files did not match above.
    if (args[0] == "encode" || args[0] == "decode" || args[0] == "stats") {
        return kCommand.BadArguments("wrong number of files for " + args[0]);
    }
    return kCommand.BadArguments("unknown command " + args[0]);
}
