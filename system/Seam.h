#pragma once
// One shape for every seam: a small interface a lower library declares for one client, whose
// answers an upper library (or a test) provides.
//   - `Seam<T>::Get(fallback)` is never null: the installed object, else `fallback`, the seam's
//     own default object (the answers of a game that has not started).
//   - `Seam<T>::Installation` installs an object for its own lifetime and puts back whatever was
//     installed before when it goes, so a test's double never outlives the test and nested
//     installations unwind in order. Installations end in reverse order of their start; another
//     order is a broken invariant and asserts.
// The installed object stays owned by whoever made the installation. Main thread only.
//
// A seam class declares, next to its virtual functions:
//     static T& Get();                       // Seam<T>::Get(the default object)
//     using Installation = Seam<T>::Installation;
// Header only: no library is needed for it.

#include "morvane/assert.h"

template <class T>
class Seam final {
public:
    static T& Get(T& fallback) { return sInstalled != nullptr ? *sInstalled : fallback; }
    // True while an installation is in place.
    static bool IsInstalled() { return sInstalled != nullptr; }

    class Installation final {
    public:
        // `installed` may be null: the default answers stand while this installation lasts.
        explicit Installation(T* installed) : mInstalled(installed), mPrevious(sInstalled) {
            sInstalled = installed;
        }
        ~Installation() {
            // Installations end in reverse order of their start.
            VT_ASSERT_EQ(static_cast<const void*>(sInstalled),
                         static_cast<const void*>(mInstalled));
            sInstalled = mPrevious;
        }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        T* mInstalled;
        T* mPrevious;
    };

private:
    static inline T* sInstalled = nullptr;
};
