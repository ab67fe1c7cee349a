/*
 * Reads a whole game file into memory and then hands out its lines one at a time. The reader
 * object carries the text, the read position and the current line, whose buffer is reused by each
 * read_line.
 */
#include "system/LineByLineReader.h"

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"

std::shared_ptr<line_by_line_reader> new_line_by_line_reader(const std::string& name) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(name);
    if (!file) {
        return nullptr;
    }
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText.resize(static_cast<size_t>(file->size()));
    // An empty file is never opened; the reader is still valid and its first read_line returns
    // null.
    if (!reader->mText.empty()) {
        const boost::shared_ptr<mv::binary_reader> stream = file->open_read(0);
        mv::read_bytes(*stream, &reader->mText[0], reader->mText.size());
    }
    return reader;
}

const char* read_line(const std::shared_ptr<line_by_line_reader>& reader) {
    if (!reader) {
        return nullptr;
    }
    line_by_line_reader& r = *reader;
    // A text ending in a line feed gives no extra empty line: after "a\n" the position equals the
    // size.
    if (r.mPosition == line_by_line_reader::kNoPosition || r.mPosition >= r.mText.size()) {
        return nullptr;
    }
    const size_t feed = r.mText.find('\n', r.mPosition);
    if (feed == std::string::npos) {
        r.mLine.assign(r.mText, r.mPosition, std::string::npos);
        r.mPosition = line_by_line_reader::kNoPosition;
    } else {
        r.mLine.assign(r.mText, r.mPosition, feed - r.mPosition);
        if (!r.mLine.empty() && r.mLine.back() == '\r') {
            r.mLine.pop_back();
        }
        r.mPosition = feed + 1;
    }
    const size_t comment = r.mLine.find('#');
    if (comment != std::string::npos) {
        r.mLine.erase(comment);
    }
    return r.mLine.c_str();
}
