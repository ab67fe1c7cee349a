/*
 * Looks up an option's selected text and maps one to three choices onto numbered confirm slots.
 */
#include "ui/views/Options/Option.h"

const std::string& Option::CurrentChoice() const {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    if (choiceIndex < 0 || static_cast<size_t>(choiceIndex) >= choices.size()) {
        return kNone;
    }
    return choices[static_cast<size_t>(choiceIndex)];
}

std::vector<ConfirmData> set_choice_data(const std::vector<std::string>& choices) {
    auto slot = [](int n) {
        const std::string digit = std::to_string(n);
        return ConfirmData{"ChoiceTxt" + digit, "ConfirmSelect" + digit, "ConfirmDeselect" + digit};
    };
    // Two choices take slots 1 and 3 and a single one takes slot 2; none, or more than three, give
    // an empty result.
    switch (choices.size()) {
        case 3:
            return {slot(1), slot(2), slot(3)};
        case 2:
            return {slot(1), slot(3)};
        case 1:
            return {slot(2)};
        default:
            return {};
    }
}
