/*
 * Checks how a seam swaps one global object for another within a scope. Answer::Get returns the
 * installed object, or gNotStarted when there is none. Installations nest like a stack: each one's
 * end brings back what was there before, so they must end in reverse order.
 */
#include "system/Seam.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// A seam of one answer; its default object answers 0.
class Answer {
public:
    virtual int Value() const { return 0; }
    static Answer& Get();
    using Installation = Seam<Answer>::Installation;

protected:
    // Protected and not virtual, so nothing can be deleted through an Answer pointer; a seam
    // refers to objects owned elsewhere.
    ~Answer() = default;
};

class Fixed final : public Answer {
public:
    explicit Fixed(int value) : mValue(value) {}
    int Value() const override { return mValue; }

private:
    int mValue;
};

class NotStarted final : public Answer {};
NotStarted gNotStarted;

Answer& Answer::Get() {
    return Seam<Answer>::Get(gNotStarted);
}

}  // namespace

TEST(Seam, InstallationsNestAndPutBackWhatWasThereBefore) {
    // Addresses are compared, since another object could also answer 0.
    EXPECT_EQ(&Answer::Get(), &gNotStarted);
    EXPECT_FALSE(Seam<Answer>::IsInstalled());
    Fixed outer(1);
    Fixed inner(2);
    {
        const Answer::Installation first(&outer);
        EXPECT_EQ(Answer::Get().Value(), 1);
        {
            const Answer::Installation second(&inner);
            EXPECT_EQ(Answer::Get().Value(), 2);
            {
                // A null installation brings back the default answers for its lifetime.
                const Answer::Installation none(nullptr);
                EXPECT_EQ(&Answer::Get(), &gNotStarted);
                EXPECT_FALSE(Seam<Answer>::IsInstalled());
            }
            EXPECT_EQ(Answer::Get().Value(), 2);
        }
        EXPECT_EQ(Answer::Get().Value(), 1);
    }
    EXPECT_EQ(&Answer::Get(), &gNotStarted);
}

TEST(SeamDeathTest, InstallationsEndingOutOfOrderAreABrokenInvariant) {
    // The unique_ptr lets the outer installation end while the inner one is still active. The
    // process must die with a message containing "sInstalled".
    EXPECT_DEATH(
        {
            Fixed a(1);
            Fixed b(2);
            auto first = std::make_unique<Answer::Installation>(&a);
            const Answer::Installation second(&b);
            first.reset();
        },
        "sInstalled");
}
