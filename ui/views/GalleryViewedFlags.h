#pragma once
// The gallery's new-entry markers as kept in save data: eight texts under "GalleryViewed_1" ..
// "GalleryViewed_8", 128 flag characters each ('1' viewed, '0' not, 'Z' never written), so
// catalogue positions 0..1023 have a flag and later ones always read as new. Loaded from save
// data once per run, then kept in memory and written back by the gallery. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "ui/views/GalleryRecords.h"

class GalleryViewedFlags final {
public:
    static constexpr int kTexts = 8;
    static constexpr int kFlagsPerText = 128;

    using Get = std::function<std::string(const std::string& key)>;
    using Set = std::function<void(const std::string& key, const std::string& value)>;

    // Reads the eight texts (padded with 'Z' to 128 characters) the first time only.
    void LoadOnce(const Get& get);
    bool Loaded() const { return mLoaded; }
    // True when position p has a stored '1'.
    bool Viewed(int position) const;
    // Writes each catalogue entry's state into the texts and stores them all; the number of
    // positions written as viewed.
    int Store(const std::vector<AssetInfo>& catalogue, const Set& set);
    const std::vector<std::string>& Texts() const { return mTexts; }
    static std::string Key(int k) { return "GalleryViewed_" + std::to_string(k); }

private:
    std::vector<std::string> mTexts;
    bool mLoaded = false;
};
