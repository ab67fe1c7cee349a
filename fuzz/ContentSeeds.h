#pragma once
// Seeds of the fuzz targets for the game's text content (cutscene scripts, challenges, move
// lists, credits, option menus, the gallery's two files): the project's own content sources under
// data/content/ui/, read from the source tree. The gallery target takes tags.ini and gallery.ini
// as one input, divided by a zero byte.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> ContentFile(const std::string& relative) {
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/data/content/ui/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Every file of the folder whose name ends in `extension`, in name order.
inline std::vector<std::vector<uint8_t>> ContentFolder(const std::string& folder,
                                                       const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::string(VT_SOURCE_DIR) + "/data/content/ui/" + folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& name : names) {
        seeds.push_back(ContentFile(folder + "/" + name));
    }
    return seeds;
}

inline std::vector<std::vector<uint8_t>> GalleryFileSeeds() {
    std::vector<uint8_t> both = ContentFile("gallery/tags.ini");
    const std::vector<uint8_t> gallery = ContentFile("gallery/gallery.ini");
    both.push_back(0);
    both.insert(both.end(), gallery.begin(), gallery.end());
    return {both, gallery};
}

}  // namespace fuzz
