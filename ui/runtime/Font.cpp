#include "ui/runtime/Font.h"

#include <cctype>
#include <cstring>

#include "ui/runtime/SceneData.h"

namespace Dodov {

Font::Font(const FontData* data) : mData(data), mIsJapanese(IsJapaneseName(GetName())) {}

Font::~Font() = default;

const char* Font::GetName() const {
    return mData != nullptr ? mData->name : "";
}

uint32_t Font::GetID() const {
    return mData != nullptr ? mData->id : 0xFFFFFFFF;
}

bool Font::IsJapaneseName(const char* name) {
    const size_t length = std::strlen(name);
    return length >= 3 && name[length - 3] == '_' &&
           std::toupper(static_cast<unsigned char>(name[length - 2])) == 'J' &&
           std::toupper(static_cast<unsigned char>(name[length - 1])) == 'P';
}

}  // namespace Dodov
