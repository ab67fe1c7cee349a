#pragma once
// Base of the shell's physical input files: each remembers the path it was made from, which
// file_name() reports (where a package or loose file lies on disk).

#include <string>
#include <utility>

#include "morvane/input_file.h"

class NamedInputFile : public mv::input_file {
public:
    const std::string& FileName() const { return mFileName; }

protected:
    explicit NamedInputFile(std::string fileName) : mFileName(std::move(fileName)) {}
    ~NamedInputFile() = default;

private:
    std::string mFileName;
};
