#pragma once
// The credits' two records as the credits file reader builds them: a page (one screenful, laid
// out from a setup animation of the credits view) and its entries (headers, centered lines,
// name-and-title credits and blank lines). Plain values; the layout references are shared with
// the clones the credits screen makes while the page is on screen.

#include <memory>
#include <string>
#include <vector>

namespace Dodov {
class RemapData;
}

struct CreditData {
    static constexpr int kCentered = 0;
    static constexpr int kCredit = 1;
    static constexpr int kHeader = 2;
    static constexpr int kBlank = 3;

    int mKind = kBlank;
    std::string mGroupName;
    // "Slot" + the entry's slot number, set when the page is laid out.
    std::string mSlotName;
    std::string mSetupAnimation;
    std::string mText;
    // The credit's title with ":" appended.
    std::string mTitle;
    std::shared_ptr<Dodov::RemapData> mLayout;
};

struct CreditsPage {
    static constexpr int kNone = 0;
    static constexpr int kIntro = 1;
    static constexpr int kAllText = 2;
    static constexpr int kTopImage = 3;
    static constexpr int kRightImage = 4;
    static constexpr int kLeftImage = 5;
    static constexpr int kBottomImage = 6;

    int mKind = kNone;
    std::string mGroupName;
    std::string mSetupAnimation;
    std::string mImage;
    int mCapacity = 0;
    std::vector<CreditData> mEntries;
    std::shared_ptr<Dodov::RemapData> mLayout;

    bool IsImagePage() const { return mKind >= kTopImage && mKind <= kBottomImage; }
};
