// The text readers of the shell over arbitrary bytes: the tokenizer (dividers from the input's
// first line), the whole-file line reader and the buffered line reader. Each must end, hand out
// only what the text holds, and keep its promises about what a line or token contains.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "system/BufferedReader.h"
#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"

namespace {

void Tokenize(const std::string& text, const std::string& dividers) {
    StringTokenizer tokens(text.c_str(), dividers.c_str());
    // Tokens are non-empty, carry no divider, and never outnumber the text's bytes.
    size_t count = 0;
    while (tokens.HasMoreTokens()) {
        const std::string peeked = tokens.PeekToken();
        const char* token = tokens.NextToken();
        FUZZ_CHECK(peeked == token);
        FUZZ_CHECK(*token != '\0');
        for (const char* c = token; *c != '\0'; ++c) {
            FUZZ_CHECK(!tokens.IsTokenDivider(*c));
        }
        FUZZ_CHECK(++count <= text.size());
    }
    FUZZ_CHECK(*tokens.NextToken() == '\0' && *tokens.PeekToken() == '\0');
}

void ReadWholeFileLines(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    const size_t feeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    size_t lines = 0;
    while (const char* line = read_line(reader)) {
        const std::string got(line, reader->mLine.size());
        FUZZ_CHECK(got.find('\n') == std::string::npos);
        FUZZ_CHECK(got.find('#') == std::string::npos);
        FUZZ_CHECK(++lines <= feeds + 1);
    }
    FUZZ_CHECK(read_line(reader) == nullptr);
    FUZZ_CHECK(read_line(nullptr) == nullptr);
}

void ReadBufferedLines(const fuzz::ScratchFile& file, const uint8_t* data, size_t size) {
    if (!file.Write(data, size)) {
        return;
    }
    BufferedReader reader(file.Path());
    FUZZ_CHECK(reader.FileExists() == (size > 0));
    size_t pieces = 0;
    while (const char* line = reader.ReadLine()) {
        FUZZ_CHECK(std::strlen(line) <= static_cast<size_t>(BufferedReader::kMaxLineLength));
        FUZZ_CHECK(line[0] != '#');
        FUZZ_CHECK(++pieces <= size);
        FUZZ_CHECK(reader.GetPosition() <= static_cast<int64_t>(size));
    }
    FUZZ_CHECK(reader.ReadLine() == nullptr);
    reader.SetPosition(static_cast<int64_t>(size) + 5);
    FUZZ_CHECK(reader.ReadLine() == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("text");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t feed = text.find('\n');
    const std::string dividers = feed == std::string::npos ? "" : text.substr(0, feed);
    Tokenize(text, dividers);
    Tokenize(text, "");
    ReadWholeFileLines(text);
    ReadBufferedLines(scratch, data, size);
    return 0;
}
