/*
 * Keeps the one current host and supplies plain stdio defaults for it. Installations form a chain
 * through mPrevious, each putting back the host it replaced, and loading scopes call whichever
 * host was current when they began.
 */
#include "morvane/host.h"

#include "morvane/assert.h"

namespace mv {
namespace {

class stand_alone_host final : public host {};

stand_alone_host gStandAlone;
host* gInstalled = nullptr;

}  // namespace

FILE* host::open_file(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

size_t host::read_file(void* buffer, size_t size, size_t count, FILE* file) {
    return std::fread(buffer, size, count, file);
}

void host::begin_loading() {}

void host::end_loading() {}

void host::found_package_entry(const std::string&, int) {}

// mPrevious must take the old pointer before the body overwrites it. Installing A then B leaves A
// in B's mPrevious, so ending B makes A current again.
host::installation::installation(host* installed) : mInstalled(installed), mPrevious(gInstalled) {
    gInstalled = installed;
}

host::installation::~installation() {
    // Installations end in reverse order of their start.
    VT_ASSERT_EQ(static_cast<const void*>(gInstalled), static_cast<const void*>(mInstalled));
    gInstalled = mPrevious;
}

host& host::get() {
    return gInstalled != nullptr ? *gInstalled : gStandAlone;
}

loading_scope::loading_scope() : mHost(host::get()) {
    mHost.begin_loading();
}

loading_scope::~loading_scope() {
    mHost.end_loading();
}

}  // namespace mv
