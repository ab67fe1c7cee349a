#pragma once
// A stdio stream with one owner: closed when the owner goes.

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

using UniqueFile = std::unique_ptr<FILE, FileCloser>;
