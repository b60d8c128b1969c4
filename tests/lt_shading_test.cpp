#include <gtest/gtest.h>

#include "lighting/lt_world.h"
#include "tests/lt_textmap.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using Fixture = lttest::WorldFixture;
using vxlib::vec3f;

namespace {

Light Sky(double pitch)
{
    Light l;
    l.area = l.directional = true;
    l.pos = vec3f(0, 0, 1);
    l.areaDir = lttest::P3(0, 0, 1);
    l.areaViewAngles = vxlib::vec2f(0, pitch);
    return l;
}

} // namespace

TEST(Probe, SkyPitch)
{
    for (double pitch : {-90.0, 90.0}) {
        Fixture f({"#######", "#ooooo#", "#ooooo#", "#ooooo#", "#ooooo#", "#ooooo#", "#######"});
        f.world->areaLights.push_back(Sky(pitch));
        f.world->lights.push_back(Sky(pitch));
        LuxelPos lp(P(3, 3), SurfFace::bottom);
        lp.u = lp.v = 3;
        int s = f.world->cacheShade(lp);
        printf("pitch %g shade %d\n", pitch, s);
    }
}
