#pragma once
// Reads a credits file (under "temp/UI/Common/Credits/") into pages. Line based, '#' starts a
// comment; keywords are matched case-insensitively as prefixes of a line's first word:
//
//   CreditsPage: <Intro|AllText|TopImage|RightImage|LeftImage|BottomImage>   a new page
//   Image: <texture file>            the current page's picture (image pages)
//   Header: / Credit:                an entry; the next line holds its text
//   Header: Blank / Credit: Blank    a blank entry, taking no text line
//   CreditsType: BULK_ON / BULK_OFF  between them every line is a name; names are shown three
//                                    to a centered line, joined by " / " (plain text: a
//                                    "{...}" tag would draw a button's picture)
//
// A text line "Name words , Title words" makes a credit (title shown with ':' appended); without
// a lone ',' it is a centered line, after "Header:" a header. A page that is full continues on a
// new "AllText" page; an entry or picture before the first page starts an "AllText" page too.
// Only ASCII reaches a page: bytes 0x80 and above separate words. Nothing stops the reading: a
// bad page kind keeps an empty page and writes a trace line. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "ui/views/CreditsRecords.h"

struct line_by_line_reader;

namespace CreditsFile {

constexpr const char* kFolder = "temp/UI/Common/Credits/";

// Appends the pages of `reader` (null: none) to `pages`; `fileName` names the file in traces.
void Parse(const std::shared_ptr<line_by_line_reader>& reader, const std::string& fileName,
           std::vector<CreditsPage>* pages);
// Reads kFolder + fileName.
void Load(const std::string& fileName, std::vector<CreditsPage>* pages);

}  // namespace CreditsFile
