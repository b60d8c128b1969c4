// Flooded levels: the half-speed rule, which statics float, the waves and
// the bodies that rise to the surface.
#include <algorithm>
#include <cmath>

#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"

namespace SunkFloor {

bool enabled()
{
    return (GetFeatureFlags() & 0x80) != 0;
}

// Halves toward zero: 7 becomes 3, -7 becomes -3 and 1 becomes 0.
int moveSpeed(int amount)
{
    return enabled() ? amount / 2 : amount;
}

// Both indices are checked before they are used, so a bad number or a negative type counts as not
// floating.
bool statObjIsFree(int statObjNum)
{
    if (statObjNum < 0 || statObjNum >= MAXSTATS)
        return false;
    const statobj_t& s = statobjlist[statObjNum];
    if (s.type < 0 || s.type >= NUMSTATINFO)
        return false;
    const tq_stat_t kind = statinfo[s.type].type;
    return kind != none && kind != block;
}

double computeSineHeight(vxlib::Point2f p)
{
    // At 7 tics per tenth of a second, a wave of 2 seconds would be 7 * 2000 / 100 = 140 tics. A
    // period of zero cannot divide the clock, so it gives the still level.
    const int period = GetBrakTicRate() * int(wavePeriod * 1000) / 100;
    if (period <= 0)
        return deep - sunk;
    // A damaged saved game's clock may be negative: the phase stays in 0..1.
    const int32_t t = ((gamestate.TimeCount % period) + period) % period;
    // The pattern repeats after 4 tiles along an axis: at phase 0, x = 1 gives the still level
    // minus waveAmplitude and x = 3 gives it plus waveAmplitude.
    const double phase = double(t) / period;
    return (deep - sunk)
           - waveAmplitude * std::sin(M_PI / 2 * (std::fabs(p.v[0]) + std::fabs(p.v[1])) + 2 * M_PI * phase);
}

double computeObjectHeight(const objstruct* ob)
{
    if (!enabled() || !(ob->flags & FL_FLOAT))
        return 0;
    const vxlib::Point3f p = Object_GetPos3(ob);
    return computeSineHeight(vxlib::vec2f(p.v[0], p.v[1])) - deep;
}

void rise(objstruct* ob)
{
    if (!enabled())
        return;
    ob->flags |= FL_FLOAT;
    vxlib::Point3f p = Object_GetPos3(ob);
    const double t = (tics * 100 / GetBrakTicRate()) / 1000.0;
    // The limit applies to the height less 0.5; once that reaches deep, further calls leave it
    // there.
    p.v[2] = std::min(p.v[2] - 0.5 + t * riseSpeed, deep) + 0.5;
    Object_SetPos3(ob, p);
}

} // namespace SunkFloor
