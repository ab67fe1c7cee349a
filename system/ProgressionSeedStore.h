#pragma once
// Where progression seed values go: the main save data's key/value table. The save data adapts
// itself to this interface, so seeding can be run and tested without the save files.

#include <string>

class ProgressionSeedStore {
public:
    // "" for an absent key.
    virtual std::string Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const std::string& value) = 0;
    // Writes the table out.
    virtual void Save() = 0;

protected:
    ~ProgressionSeedStore() = default;
};
