#pragma once
// A progression seed store over a plain map that counts its saves.

#include <map>
#include <string>

#include "system/ProgressionSeedStore.h"

class MapSeedStore final : public ProgressionSeedStore {
public:
    std::string Get(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    void Set(const std::string& key, const std::string& value) override { values[key] = value; }
    void Save() override { ++saves; }

    std::map<std::string, std::string> values;
    int saves = 0;
};
