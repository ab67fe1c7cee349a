#include "include_Z/Sound/HashAppend.h"

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Sound/SoundHooks.h"
#include "system/DJB2Hash.h"

namespace {

// Fighters 0..3 named "A".."D": 0's enemy is 1, 1's enemy is 2, 0's attacker is 3, whose team
// leader is 2 unless switched off.
class LinkedFighters final : public SoundHooks {
public:
    // Installed for the object's lifetime.
    const SoundHooks::Installation mInstalled{this};
    std::string DefinitionName(const ZSprite& f) override {
        return std::string(1, static_cast<char>('A' + Index(f)));
    }
    const ZSprite* Linked(const ZSprite& f, Link link) override {
        const int i = Index(f);
        if (link == Link::Enemy && i < 2) {
            return Sprite(i + 1);
        }
        if (link == Link::Attacker && i == 0) {
            return Sprite(3);
        }
        if (link == Link::Leader && i == 3 && withLeader) {
            return Sprite(2);
        }
        return nullptr;
    }
    // A fighter here is just the address of an int in ids, and Index reads that int back. Pass the
    // hooks only pointers made by Sprite, since a real ZSprite would be read as a number.
    const ZSprite* Sprite(int i) const { return reinterpret_cast<const ZSprite*>(&ids[i]); }
    static int Index(const ZSprite& f) { return *reinterpret_cast<const int*>(&f); }

    int ids[4] = {0, 1, 2, 3};
    bool withLeader = true;
};

}  // namespace

TEST(HashAppend, ExtendsTheHashWithTheLinkedDefinitionsName) {
    LinkedFighters links;
    struct Case {
        int32_t mode;
        int fighter;
        bool withLeader;
        const char* name;  // null: unchanged
    };
    // Mode 4 goes from fighter 0 to attacker 3 and on to leader 2, giving "C"; with the leader off
    // it stays at 3, giving "D". Mode 3 from fighter 2 finds no enemy, so the hash is kept.
    const Case cases[] = {
        {1, 0, true, "A"},     {3, 0, true, "B"},     {2, 0, true, "C"},     {4, 0, true, "C"},
        {4, 0, false, "D"},    {3, 2, true, nullptr}, {2, 1, true, nullptr}, {4, 1, true, nullptr},
        {0, 0, true, nullptr}, {7, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        links.withLeader = c.withLeader;
        HashAppend append;
        append.hash = 1234;
        append.mode = c.mode;
        const uint32_t expected = c.name ? DJB2Hash(c.name, 1234u) : 1234u;
        EXPECT_EQ(append.GetHash(links.Sprite(c.fighter)), expected) << c.mode << " " << c.fighter;
        EXPECT_EQ(append.GetHash(nullptr), 1234u);
    }
}
