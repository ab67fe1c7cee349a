#pragma once
// The tracks the art gallery's music menu may choose: each name gives a start part and a loop
// part, played from "temp/music/" + the part's name. "blankmusic" is a silent start part.

#include <string>

namespace GalleryMusic {

// False (both parts unchanged) for a name not in the table; names compare exactly.
bool Find(const std::string& name, std::string* intro, std::string* loop);

}  // namespace GalleryMusic
