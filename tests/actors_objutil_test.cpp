// Positions of an object in tile units.
#include <gtest/gtest.h>

#include "actors/tq_act2.h"
#include "play/tq_state.h"

namespace {

TEST(ObjectPos, TileUnitsAndHeight)
{
    objstruct ob{};
    ob.x = 0x28000;
    ob.y = 0x34000;
    ob.tilex = 2;
    ob.tiley = 3;
    EXPECT_EQ(Object_GetPos(&ob), vxlib::vec2f(2.5, 3.25));
    EXPECT_EQ(Object_GetTilePos(&ob), vxlib::vec2i(2, 3));
    struct Case {
        fixed heightoff;
        double z;
    };
    for (const Case& c : {Case{0, 0.5}, Case{-0x10000, 0}, Case{0x10000, 1}, Case{0x8000, 0.75}}) {
        ob.heightoff = c.heightoff;
        EXPECT_EQ(Object_GetPos3(&ob), vxlib::vec3f(2.5, 3.25, c.z)) << c.heightoff;
    }
}

} // namespace
