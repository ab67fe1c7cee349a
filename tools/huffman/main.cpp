// huffman: command-line front end of the Huffman coder.
//   huffman encode <input> <table> <stream>   writes the code table and the coded input
//   huffman decode <table> <stream> <output>  restores the input
//   huffman stats <input>                      prints byte frequencies, codes and savings
// The stream file is the symbol count (32-bit, host order) followed by the coded bits.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tools/ConsoleTrace.h"
#include "tools/huffman/HuffmanDecoder.h"
#include "tools/huffman/HuffmanEncoder.h"

namespace {

int Fail(const char* format, const std::string& detail) {
    std::fprintf(stderr, format, detail.c_str());
    std::fputc('\n', stderr);
    return 1;
}

std::vector<uint8_t> ReadRest(ChunkReader* reader) {
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (uint32_t got = 0; (got = reader->Read(block, sizeof block)) != 0;) {
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

bool Save(const std::string& path, const std::vector<uint8_t>& prefix,
          const std::vector<uint8_t>& bytes) {
    BufferedWriter writer(path, static_cast<uint32_t>(prefix.size() + bytes.size()), true);
    writer.Write(prefix.data(), static_cast<uint32_t>(prefix.size()));
    writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return writer.Flush(0);
}

int Encode(const std::string& inputPath, const std::string& tablePath,
           const std::string& streamPath) {
    ChunkReader reader;
    reader.Open(inputPath);
    if (!reader.FileExists()) {
        return Fail("cannot open %s", inputPath);
    }
    const std::vector<uint8_t> input = ReadRest(&reader);
    if (input.size() > UINT32_MAX / 8) {
        return Fail("%s is too large to encode", inputPath);
    }
    HuffmanEncoder encoder(PrintTraceToConsole);
    encoder.AddToFrequencies(input);
    encoder.BuildTree();
    std::vector<uint8_t> coded;
    if (!encoder.Encode(input, &coded)) {
        return Fail("%s has bytes whose codes are too long for the table", inputPath);
    }
    if (!encoder.CheckEncoding(coded, input)) {
        return Fail("self-check failed for %s", inputPath);
    }
    BufferedWriter table(tablePath, 1024, true);
    encoder.WriteToFile(table);
    if (!table.Flush(0)) {
        return Fail("cannot write %s", tablePath);
    }
    const uint32_t count = static_cast<uint32_t>(input.size());
    const std::vector<uint8_t> header(reinterpret_cast<const uint8_t*>(&count),
                                      reinterpret_cast<const uint8_t*>(&count) + 4);
    if (!Save(streamPath, header, coded)) {
        return Fail("cannot write %s", streamPath);
    }
    std::printf("%u bytes coded into %zu\n", count, coded.size());
    return 0;
}

int Decode(const std::string& tablePath, const std::string& streamPath,
           const std::string& outputPath) {
    ChunkReader tableReader;
    tableReader.Open(tablePath);
    HuffmanDecoder decoder(PrintTraceToConsole);
    if (!decoder.ReadFromFile(tableReader)) {
        return Fail("%s is not a usable code table", tablePath);
    }
    ChunkReader streamReader;
    streamReader.Open(streamPath);
    uint32_t count = 0;
    if (streamReader.Read(&count, 4) != 4) {
        return Fail("%s has no symbol count", streamPath);
    }
    const std::vector<uint8_t> coded = ReadRest(&streamReader);
    // Every code has at least one bit, so the count cannot exceed the bits present.
    if (count > coded.size() * 8) {
        return Fail("%s holds fewer codes than its count", streamPath);
    }
    std::vector<uint8_t> output(count);
    HuffmanDecoder::DecodeInfo_struct info(coded);
    for (uint8_t& byte : output) {
        if (!decoder.Decode(info, &byte)) {
            return Fail("%s ends before its last code", streamPath);
        }
    }
    if (!Save(outputPath, {}, output)) {
        return Fail("cannot write %s", outputPath);
    }
    return 0;
}

int Stats(const std::string& inputPath) {
    ChunkReader reader;
    reader.Open(inputPath);
    if (!reader.FileExists()) {
        return Fail("cannot open %s", inputPath);
    }
    HuffmanEncoder encoder(PrintTraceToConsole);
    encoder.AddToFrequencies(ReadRest(&reader));
    encoder.BuildTree();
    encoder.PrintFrequencies();
    encoder.PrintCodes();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "encode") {
        return Encode(args[1], args[2], args[3]);
    }
    if (args.size() == 4 && args[0] == "decode") {
        return Decode(args[1], args[2], args[3]);
    }
    if (args.size() == 2 && args[0] == "stats") {
        return Stats(args[1]);
    }
    std::fprintf(stderr,
                 "usage: huffman encode <input> <table> <stream>\n"
                 "       huffman decode <table> <stream> <output>\n"
                 "       huffman stats <input>\n");
    return 2;
}
