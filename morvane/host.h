#pragma once
// What the engine library takes from the program around it: opening and reading files on disk,
// the loading indicator around blocking reads, and the report of each entry of a package being
// mounted. The program installs its host at start-up through an installation, which puts back the
// host installed before when it goes (installations end in reverse order of their start; another
// order asserts). Without one the engine library works on its own: plain stdio opens and reads,
// no loading indicator, nobody told of package entries. The one seam shape of system/Seam.h,
// kept here because the engine library sits below it. Main thread only.

#include <cstddef>
#include <cstdio>
#include <string>

namespace mv {

class host {
public:
    // The opened stream, or null with errno set (as fopen).
    virtual FILE* open_file(const char* path, const char* mode);
    // As fread: the items read; the stream's flags tell end of file from a read error.
    virtual size_t read_file(void* buffer, size_t size, size_t count, FILE* file);
    // Bracket a blocking read; pairs may nest.
    virtual void begin_loading();
    virtual void end_loading();
    // Each entry of a package being mounted, in entry order.
    virtual void found_package_entry(const std::string& name, int size);

    // The installed host, else the stand-alone one; never null.
    static host& get();

    // Installs `installed` (owned by the caller; null: the stand-alone host) for this object's
    // lifetime.
    class installation final {
    public:
        explicit installation(host* installed);
        ~installation();
        installation(const installation&) = delete;
        installation& operator=(const installation&) = delete;

    private:
        host* mInstalled;
        host* mPrevious;
    };

protected:
    ~host() = default;
};

// begin_loading of the current host for the guard's lifetime.
class loading_scope final {
public:
    loading_scope();
    ~loading_scope();
    loading_scope(const loading_scope&) = delete;
    loading_scope& operator=(const loading_scope&) = delete;

private:
    // The host that began, so a host installed meanwhile is not told of an end it never began.
    host& mHost;
};

}  // namespace mv
