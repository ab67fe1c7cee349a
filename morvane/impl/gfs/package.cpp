/*
 * Keeps the sorted entry table of one mounted package and opens readers on its entries. Entries
 * are registered, sorted and perhaps filtered first; after that find hands out pointers into
 * mEntries, so the table must no longer change. open_entry is reached through pkg_file::open_read
 * and manages the one cached reader.
 */
#include "morvane/impl/gfs/package.h"

#include <algorithm>
#include <string_view>

#include <boost/make_shared.hpp>

#include "morvane/impl/gfs/pkg_file_reader.h"

namespace mv {
namespace gfs {

namespace {
// std::string_view compares bytes as unsigned values and puts the shorter name first on a tie.
bool name_less(const pkg_file& a, std::string_view b) {
    return std::string_view(a.name()) < b;
}
}  // namespace

package::package(const boost::shared_ptr<input_file>& package_file, const open_callback& on_open)
    : file(package_file), mOnOpen(on_open) {}

// The entry stores this package's raw address, so the package must stay at that address.
void package::register_pkg_file(uint64_t offset, uint64_t size, const std::string& name) {
    mEntries.emplace_back(this, offset, size, name);
}

void package::sort_entries() {
    std::sort(mEntries.begin(), mEntries.end(), [](const pkg_file& a, const pkg_file& b) {
        return std::string_view(a.name()) < std::string_view(b.name());
    });
}

boost::shared_ptr<pkg_file> package::find(const char* name) {
    const std::string_view wanted(name);
    const auto found = std::lower_bound(mEntries.begin(), mEntries.end(), wanted, name_less);
    if (found == mEntries.end() || found->name() != wanted) {
        return boost::shared_ptr<pkg_file>();
    }
    // The aliasing constructor points at the entry but counts references on the package, which
    // therefore lives as long as the entry is held.
    return boost::shared_ptr<pkg_file>(self.lock(), &*found);
}

bool package::holds(const std::string& name) const {
    const std::string_view wanted(name);
    const auto found = std::lower_bound(mEntries.begin(), mEntries.end(), wanted, name_less);
    return found != mEntries.end() && found->name() == wanted;
}

// remove_if keeps the remaining entries in order, so no new sort is needed for the binary
// searches.
void package::remove_entries_if(const boost::function<bool(const pkg_file&)>& drop) {
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                  [&drop](const pkg_file& entry) { return drop(entry); }),
                   mEntries.end());
}

// Requires offset <= entry.size(), which pkg_file::open_read checks; otherwise remaining would
// wrap. If an entry at 100 with 50 bytes was read to its end and released, opening one at 150
// continues on the same reader and reports code 0; a gap before the next entry forces a new reader
// and code 3.
boost::shared_ptr<binary_reader> package::open_entry(const pkg_file& entry, uint64_t offset) {
    const uint64_t absolute = entry.offset() + offset;
    const uint64_t remaining = entry.size() - offset;
    unsigned int code = 0;
    // Reused only when its last user let it go and it stopped exactly where this entry starts.
    if (mLastReader && mLastReader.use_count() == 1 && mLastReader->position() == absolute) {
        // The old count belongs to the previous opening, so the limit must be set anew for this
        // entry.
        mLastReader->set_remaining(remaining);
    } else {
        mLastReader = boost::make_shared<pkg_file_reader>(
            file->open_read(static_cast<unsigned long>(absolute)), absolute, remaining);
        code = 3;
    }
    if (mOnOpen) {
        mOnOpen(entry.name().c_str(), code);
    }
    return mLastReader;
}

}  // namespace gfs
}  // namespace mv
