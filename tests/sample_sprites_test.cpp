// Shape numbers of the sample set: one picture per number. A number two
// families claim shows one family's picture for the other's.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/tq_sprites.h"
#include "tools/sprites_art.h"

namespace {

// Every name of engine/tq_sprites.h with its number; an entry may be a
// number or an earlier name.
std::multimap<int, std::string> SpriteNames()
{
    std::ifstream in(std::string(VANTOR_SOURCE_DIR) + "/engine/tq_sprites.h");
    EXPECT_TRUE(in) << "engine/tq_sprites.h";
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::string body = all.substr(0, all.find("};"));

    std::map<std::string, int> value;
    std::multimap<int, std::string> names;
    const std::regex entry(R"(^\s*(SPR_\w+)\s*=\s*([^,/]+?)\s*,)", std::regex::multiline);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], rhs = (*it)[2];
        int n;
        if (std::isdigit(static_cast<unsigned char>(rhs[0]))) {
            n = std::stoi(rhs);
        } else {
            auto found = value.find(rhs);
            // A form the reader does not know would hide a name from the check.
            EXPECT_NE(found, value.end()) << name << " = " << rhs;
            if (found == value.end())
                continue;
            n = found->second;
        }
        value[name] = n;
        names.emplace(n, name);
    }
    EXPECT_GT(names.size(), 1000u);
    EXPECT_EQ(value.at("SPR_DRONEBOW_READY"), SPR_DRONEBOW_READY);
    return names;
}

} // namespace

TEST(SampleSprites, NoShapeIsDrawnByTwoFamilies)
{
    for (int shape = 0; shape < NUMSPRITES; shape++)
        EXPECT_LE(databuild::DrawersOf(shape), 1) << "sprite " << shape;
}

// The view overlays are numbers the weapon table gives; another shape named
// inside one shows the bow in its place.
TEST(SampleSprites, WeaponOverlaysHoldOnlyTheirOwnNames)
{
    const std::set<std::string> own = {"SPR_BOWFIRE_ATK1", "SPR_BOWFIRE_ATK2", "SPR_DRONEBOW_READY"};
    const auto names = SpriteNames();
    std::set<int> taken;
    for (const auto& [base, frames] : databuild::WeaponOverlays()) {
        for (int shape = base; shape < base + frames; shape++) {
            EXPECT_TRUE(taken.insert(shape).second) << "two overlays hold sprite " << shape;
            auto [from, to] = names.equal_range(shape);
            for (auto it = from; it != to; ++it)
                EXPECT_TRUE(own.count(it->second)) << it->second << " = " << shape << " lies in the overlay from " << base;
            EXPECT_EQ(databuild::DrawersOf(shape), 1) << "sprite " << shape;
        }
    }
}
