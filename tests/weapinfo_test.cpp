// The weapon table's invariants: what the bow, the pick-ups and the overlay
// rely on of every row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/tq_sprites.h"
#include "player/tq_weapinfo.h"

namespace {

TEST(WeaponTable, RowsAgreeWithThemselves)
{
    std::set<std::string> names;
    std::set<int> variants;
    for (int slot = 0; slot < 9; slot++) {
        SCOPED_TRACE(slot);
        const weaponinfo_t& w = weapinfo[slot];
        names.insert(w.xmlName);
        // The arrow kinds are the weapons that need ammunition, and only
        // they have limits, items and refills.
        EXPECT_EQ(w.requires_ammo, w.isskelbin);
        EXPECT_EQ(w.ammolimit1 > 0, w.requires_ammo);
        EXPECT_EQ(w.weapitem_ammo > 0, w.requires_ammo);
        EXPECT_LE(w.ammolimit1, w.ammolimit2);
        EXPECT_LE(w.ammolimit2, w.ammolimit3);
        if (w.isskelbin) {
            EXPECT_TRUE(variants.insert(w.skelbinProjVariant).second);
        }
        EXPECT_GE(w.weaponscale, 0);
        EXPECT_LT(w.weaponscale, NUMSPRITES);
    }
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(variants.size(), size_t(SkelbinProjVariant::max));  // each arrow kind fired by one slot
    EXPECT_EQ(weapinfo[wp_knife].weaponscale, 401);
    EXPECT_EQ(weapinfo[wp_chaingun].weaponscale, SPR_BOWFIRE_ATK2);
    EXPECT_EQ(weapinfo[wp_dronearrow].weaponscale, SPR_DRONEBOW_READY);
}

} // namespace
