#pragma once
// Driving the XML archive over memory in tests: the text a sequence of writer calls produces
// (indented with TAB, lines ended by LF), and a reader over given text.

#include <functional>
#include <string>

#include "morvane/text_reader.h"
#include "morvane/text_writer.h"
#include "morvane/xml_reader.h"
#include "morvane/xml_writer.h"
#include "tests/morvane/TestStreams.h"

inline std::string WriteXml(const std::function<void(mv::xml_writer&)>& calls) {
    RecordingWriter sink;
    mv::text_writer characters(sink);
    mv::xml_writer out(characters, "\t", "\n");
    calls(out);
    out.flush();
    return sink.bytes;
}

inline void ReadXml(const std::string& text, const std::function<void(mv::xml_reader&)>& calls) {
    RecordingReader source(text);
    mv::text_reader characters(source);
    mv::xml_reader in(characters);
    calls(in);
}
