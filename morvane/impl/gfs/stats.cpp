/*
 * Records which files were opened and with what flags, and saves or restores that log as XML.
 * notify_opening_file appends to the log, write_stats and read_stats convert it, and dump_stats
 * passes it to a callback. The two XML functions must name and nest their elements in the same
 * order, so a change to one needs the same change in the other.
 */
#include "morvane/gfs_stats.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/text_reader.h"
#include "morvane/text_writer.h"
#include "morvane/xml_reader.h"
#include "morvane/xml_writer.h"

namespace mv {
namespace gfs {

namespace {
const char kRoot[] = "Morvane Package Stats";
const char kFileAccess[] = "file_access";
const char kSize[] = "size";
const char kFile[] = "file";
const char kFlags[] = "flags";
}  // namespace

boost::shared_ptr<stats> new_stats() {
    return boost::make_shared<stats>();
}

// Repeated openings of one file stay separate records, in the order of the calls.
void notify_opening_file(stats& log, const char* name, unsigned int flags) {
    log.records.push_back(stats::rec{name, flags});
}

void write_stats(const stats& log, binary_writer& out) {
    text_writer text(out);
    xml_writer ar(text, "\t", "\n");
    ar.element_begin(kRoot);
    ar.element_begin(kFileAccess);
    // The count goes before the records because read_stats uses it to know how many file and flags
    // pairs to expect.
    write_size(ar, log.records.size(), kSize);
    for (const stats::rec& record : log.records) {
        ar.element_begin(kFile);
        write(ar, record.name);
        ar.element_end();
        ar.element_begin(kFlags);
        ar.write(static_cast<unsigned int>(record.flags));
        ar.element_end();
    }
    ar.element_end();
    ar.element_end();
    ar.flush();
}

boost::shared_ptr<stats> read_stats(binary_reader& in) {
    boost::shared_ptr<stats> log = new_stats();
    text_reader text(in);
    xml_reader ar(text);
    ar.element_begin(kRoot);
    ar.element_begin(kFileAccess);
    const size_t count = read_size(ar, kSize);
    for (size_t i = 0; i < count; ++i) {
        stats::rec record;
        ar.element_begin(kFile);
        read(ar, record.name);
        ar.element_end();
        ar.element_begin(kFlags);
        unsigned int flags = 0;
        ar.read(flags);
        record.flags = flags;
        ar.element_end();
        // A record is added only after both its elements were read.
        log->records.push_back(record);
    }
    ar.element_end();
    ar.element_end();
    return log;
}

// Visits in recorded order. An empty boost::function throws when called, but with an empty log it
// is not called at all.
void dump_stats(const stats& log,
                const boost::function<void(const std::string&, unsigned int)>& visit) {
    for (const stats::rec& record : log.records) {
        visit(record.name, record.flags);
    }
}

}  // namespace gfs
}  // namespace mv
