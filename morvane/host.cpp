#include "morvane/host.h"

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

void host::install(host* installed) {
    gInstalled = installed;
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
