#pragma once
// A file bundle stands between a program and the data files it reads. A recording bundle opens
// the real files and copies every byte read from them into one stream, in records tagged with the
// file they came from; a playback bundle serves the same sequence of opens and reads from that
// stream alone. The stream is a sequence of records with no header or end marker of its own: a
// record is "Chunk2.0", the CRC-32 of the file name as eight upper-case hexadecimal digits, then
// the bytes read from that file until the next record. A record starts only where the file read
// next differs from the previous one, so consecutive reads of one file form one record.
//
// Records carry no length, so playback ends a record where the next record header begins: a read
// never returns more than is left of its record, and returns 0 at the record's end. Data that
// itself holds the 16 bytes of a record header cannot be told from one and ends its record early.
//
// Bundles are always owned by a boost::shared_ptr; every reader they hand out keeps its bundle
// alive. A bundle and its readers are used by one thread.

#include <string>

#include "morvane/boost_fwd.h"

namespace mv {

class binary_reader;
class binary_writer;

class file_bundle {
public:
    // The recording stream, or an empty pointer in playback.
    virtual boost::shared_ptr<binary_writer> output() const = 0;
    // A reader of the named file. In playback a switch to another file consumes its record
    // header, which must name it (else x_data).
    virtual boost::shared_ptr<binary_reader> open_file(const std::string& name) = 0;

protected:
    file_bundle() = default;
    file_bundle(const file_bundle&) = default;
    file_bundle& operator=(const file_bundle&) = default;
    ~file_bundle() = default;
};

typedef boost::function<boost::shared_ptr<binary_reader>(const char* name)> file_opener;

// A recording bundle: `open` opens a real file by name, `output` receives the records.
boost::shared_ptr<file_bundle> create_file_bundle(const file_opener& open,
                                                  const boost::shared_ptr<binary_writer>& output);
// A playback bundle over a recorded stream.
boost::shared_ptr<file_bundle> open_file_bundle(const boost::shared_ptr<binary_reader>& input);

boost::shared_ptr<binary_reader> open_file(file_bundle& bundle, const char* name);
boost::shared_ptr<binary_writer> output(const file_bundle& bundle);
// True for a playback bundle.
bool is_bundled(const file_bundle& bundle);

}  // namespace mv
