/*
 * Takes the seven header bytes off a body, in the order Encode writes them.
 */
#include "platformd/wire/Frame.h"

namespace frame {

bool ReadHeader(WireReader* reader, Header* header) {
    header->version = reader->U8();
    header->type = reader->U16();
    header->request = reader->U32();
    return reader->Ok() && header->version == kVersion;
}

}  // namespace frame
