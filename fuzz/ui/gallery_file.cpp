// The art gallery's two files over arbitrary bytes: the input is split at its first zero byte
// into tags.ini and gallery.ini and read against a save table as the gallery screen does, the
// viewed flags stored back, and the catalogue read again. The entry count agrees with the entries,
// viewed entries are among them, and every entry has a known type.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "system/LineByLineReader.h"
#include "ui/views/GalleryCatalog.h"
#include "ui/views/GalleryRecords.h"
#include "ui/views/GalleryViewedFlags.h"

namespace {

std::shared_ptr<line_by_line_reader> Lines(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string tags = split == std::string::npos ? std::string() : input.substr(0, split);
    const std::string gallery = split == std::string::npos ? input : input.substr(split + 1);
    std::map<std::string, std::string> save;
    GalleryCatalog::Progress progress;
    progress.get = [&save](const std::string& key) {
        const auto found = save.find(key);
        return found == save.end() ? std::string() : found->second;
    };
    progress.set = [&save](const std::string& key, const std::string& value) { save[key] = value; };
    progress.save = [] {};
    progress.unlockTrophy = [](int) {};
    progress.characterNames = {"Brasca", "Lioth"};
    GalleryViewedFlags viewed;
    GalleryCatalog catalog(progress, &viewed);
    for (int pass = 0; pass < 2; ++pass) {
        catalog.Clear();
        catalog.ReadTags(Lines(tags));
        catalog.ReadGallery(Lines(gallery));
        FUZZ_CHECK(catalog.EntryCount() == static_cast<int>(catalog.Entries().size()));
        // Locks count unmet criteria, several to an entry.
        FUZZ_CHECK(catalog.LockedCount() >= 0);
        FUZZ_CHECK(catalog.ViewedCount() >= 0 && catalog.ViewedCount() <= catalog.EntryCount());
        for (const AssetInfo& entry : catalog.Entries()) {
            FUZZ_CHECK(entry.mType >= AssetInfo::kTypeNone &&
                       entry.mType <= AssetInfo::kTypeCutscene);
        }
        catalog.SaveViewed();
    }
    return 0;
}
