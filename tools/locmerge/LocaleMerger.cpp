/*
 * Gathers the key and text pairs of several JSON files into one list and writes them out as a
 * single sorted JSON object. AddFile appends a file's entries to the list that Table and Keys
 * read, so those two give what has been added up to that call.
 */
#include "tools/locmerge/LocaleMerger.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

bool LocaleMerger::AddFile(const std::string& path, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        *problem = path + ": not valid JSON (" + error.what() + ")";
        return false;
    }
    if (!table.is_object()) {
        *problem = path + ": is not a JSON object of keys and texts";
        return false;
    }
    // Entries wait here until the whole file has passed, so a file refused halfway leaves mEntries
    // as it was.
    std::vector<Entry> added;
    for (auto item = table.begin(); item != table.end(); ++item) {
        if (!item.value().is_string()) {
            *problem = path + ": the value of \"" + item.key() + "\" is not a text";
            return false;
        }
        // Searches earlier files only, since this file's entries are not in mEntries yet. The
        // stored file name lets the message name the first owner.
        const auto earlier = std::find_if(mEntries.begin(), mEntries.end(),
                                          [&item](const Entry& e) { return e.key == item.key(); });
        if (earlier != mEntries.end()) {
            *problem = path + ": \"" + item.key() + "\" is already given by " + earlier->file;
            return false;
        }
        added.push_back({item.key(), item.value().get<std::string>(), path});
    }
    mEntries.insert(mEntries.end(), added.begin(), added.end());
    return true;
}

std::string LocaleMerger::Table() const {
    // Starting from an object makes an empty merger print {} and not null.
    nlohmann::json table = nlohmann::json::object();
    for (const Entry& entry : mEntries) {
        table[entry.key] = entry.text;
    }
    return table.dump(2) + "\n";
}

std::vector<std::string> LocaleMerger::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mEntries.size());
    for (const Entry& entry : mEntries) {
        keys.push_back(entry.key);
    }
    // mEntries keeps the order of adding, file after file, so the sort is needed here.
    std::sort(keys.begin(), keys.end());
    return keys;
}
