// The fight object's flat savestate image and its player-1 developer trace (sync-test tooling).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteSavestateFields.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

int ZSprite::saveStateHelper(uint8_t** out, uint8_t** in) {
    SavestateImageWriter image;
    VisitSavestateFields(static_cast<const ZSprite&>(*this), image);
    const int size = static_cast<int>(image.bytes.size());
    if (out != nullptr && *out != nullptr) {
        std::memcpy(*out, image.bytes.data(), image.bytes.size());
        *out += size;
    }
    if (in != nullptr && *in != nullptr) {
        uint8_t* start = *in;
        SavestateImageReader reader(in);
        VisitSavestateFields(*this, reader);
        mSlots.SetOwner(this);
        SyncHolderLinks();
        // The size read: the image's history length may differ from the one this had.
        return static_cast<int>(*in - start);
    }
    return size;
}

void ZSprite::P1Printf(const char* fmt, ...) const {
    if (SlotInt(FighterSlots::PLAYERNUM) != 1) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    ZOutputFunc("%s", text);
}
