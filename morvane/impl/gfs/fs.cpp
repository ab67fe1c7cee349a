/*
 * Mounts packages into a file system and resolves names across them. add_package turns a parsed
 * header into a package, filters its entries and adds it; the lookups then walk mPackages from
 * back to front.
 */
#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/gfs.h"
#include "morvane/impl/gfs/package.h"

namespace mv {
namespace gfs {

// When several packages hold the name, the one nearest the back of mPackages wins.
boost::shared_ptr<pkg_file> fs::bind_file(const char* name) {
    for (auto it = mPackages.rbegin(); it != mPackages.rend(); ++it) {
        if (boost::shared_ptr<pkg_file> entry = (*it)->find(name)) {
            return entry;
        }
    }
    return boost::shared_ptr<pkg_file>();
}

boost::shared_ptr<fs> new_file_system() {
    return boost::make_shared<fs>();
}

boost::shared_ptr<input_file> fs::verified_holder(const std::string& name) const {
    for (auto it = mPackages.rbegin(); it != mPackages.rend(); ++it) {
        if ((*it)->verified && (*it)->holds(name)) {
            return (*it)->file;
        }
    }
    return boost::shared_ptr<input_file>();
}

void add_package(fs& file_system, const boost::shared_ptr<input_file>& file,
                 const open_callback& on_open) {
    add_package(file_system, file, on_open, false, refused_callback());
}

// The package joins the file system as the last step, so an exception while parsing or filtering
// leaves the file system as it was.
void add_package(fs& file_system, const boost::shared_ptr<input_file>& file,
                 const open_callback& on_open, bool verified, const refused_callback& on_refused) {
    auto mounted = boost::make_shared<package>(file, on_open);
    parse_package(*file, [&mounted](const char* name, unsigned long offset, unsigned long size,
                                    int) { mounted->register_pkg_file(offset, size, name); });
    // find and holds use binary search, so sorting must come before any lookup.
    mounted->sort_entries();
    mounted->verified = verified;
    // An unverified package loses each entry whose name a verified package already in the file
    // system holds. on_refused may be empty; the entry is dropped all the same.
    if (!verified) {
        mounted->remove_entries_if([&file_system, &on_refused](const pkg_file& entry) {
            const boost::shared_ptr<input_file> holder = file_system.verified_holder(entry.name());
            if (holder && on_refused) {
                on_refused(entry.name(), *holder);
            }
            return static_cast<bool>(holder);
        });
    }
    // find locks self to share ownership, so it must be set before the package can be reached
    // through the file system.
    mounted->self = mounted;
    file_system.add(mounted);
}

boost::shared_ptr<input_file> bind_file(fs& file_system, const char* name) {
    return file_system.bind_file(name);
}

boost::shared_ptr<pkg_file> bind_pkg_file(fs& file_system, const char* name) {
    return file_system.bind_file(name);
}

unsigned long file_system_size(fs& file_system) {
    return file_system.package_count();
}

}  // namespace gfs
}  // namespace mv
