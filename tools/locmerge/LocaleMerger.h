#pragma once
// Localisation tables are written per screen area (data/content/ui/loc/<locale>/<Area>.json) so
// that each screen's texts sit beside each other and stay reviewable; the game reads one table
// per locale. The merger joins the area files of one locale into that table.
// Every area file is a JSON object whose values are strings; a key may appear in one area only.

#include <string>
#include <vector>

class LocaleMerger final {
public:
    // Adds the keys of one area file. False, with "<file>: <what is wrong>" in `problem`, when the
    // file cannot be read, is not a JSON object of strings, or repeats a key of an earlier file.
    bool AddFile(const std::string& path, std::string* problem);
    // The merged table: one JSON object, keys sorted, two-space indented, UTF-8 as written.
    std::string Table() const;
    // The keys added so far, sorted.
    std::vector<std::string> Keys() const;

private:
    struct Entry {
        std::string key;
        std::string text;
        std::string file;
    };
    std::vector<Entry> mEntries;
};
