#include "platform/LocaleHelper.h"

#include <cstring>

#include <SDL.h>

#include "platform/impl/LocaleSource.h"

namespace {

char* CopyText(const std::string& text) {
    char* copy = static_cast<char*>(SDL_malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

}  // namespace

char* LOC_GetCountryCode() {
    const std::string country = LocaleSource::CountryCode();
    return country.empty() ? nullptr : CopyText(country);
}

char** LOC_GetLanguageList() {
    const std::vector<std::string> languages = LocaleSource::Languages();
    if (languages.empty()) {
        return nullptr;
    }
    char** list = static_cast<char**>(SDL_calloc(languages.size() + 1, sizeof(char*)));
    if (list == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < languages.size(); ++i) {
        list[i] = CopyText(languages[i]);
        if (list[i] == nullptr) {
            for (size_t j = 0; j < i; ++j) {
                SDL_free(list[j]);
            }
            SDL_free(list);
            return nullptr;
        }
    }
    return list;
}
