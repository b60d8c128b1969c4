// Area damage and the two things that deal it every so often: explosions
// (once, in their first state) and bodies burning to death.
#include "actors/tq_splash.h"

#include <algorithm>

#include "actors/tq_act2.h"
#include "actors/tq_statetable.h"
#include "engine/audiosnd.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

// The search reaches this many tiles each way, so 2 covers 5 by 5 tiles and 1 covers 3 by 3. The
// damage is the amount before distance lowers it.
constexpr int kExplodeDamage = 100, kExplodeTiles = 2;
constexpr int kFlameDamage = 25, kFlameTiles = 1;
constexpr int kFlameMilli = 1000 / 2;  // half a second between burns

} // namespace

// Works from the tile grid: a victim is found through its cell in actorat, so one tile yields at
// most one actor. The player gets a test of his own at the end, outside the loop and its
// exemptions. A_Explode, T_FlameDeath and A_StickyExplode pass themselves as the centre.
void SplashDamage(objstruct* ob, int damage, damagetype dmgtype, int tiles)
{
    // No damage or no reach hurts nobody, the player included.
    if (damage <= 0 || tiles <= 0)
        return;
    objstruct* const shooter = Object_ProjShooter(ob);
    // Clamping keeps the indices inside actorat: with tiles 2 and tilex 1 the columns run from 0
    // to 3.
    const int tx0 = std::max(0, ob->tilex - tiles), tx1 = std::min(MAPSIZE - 1, ob->tilex + tiles);
    const int ty0 = std::max(0, ob->tiley - tiles), ty1 = std::min(MAPSIZE - 1, ob->tiley + tiles);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            objstruct* actor = actorat[tx][ty].object();
            if (!actor || actor == ob || !(actor->flags & FL_SHOOTABLE) || actor == shooter)
                continue;
            // Tiles and a clear line decide who is hit; the distance then just sets how much of
            // the damage arrives.
            if (CheckLine(ob, LineGoal::shoot, actor))
                DamageActor(actor, Damage::distReduction(damage, Object_Dist(ob, actor)), dmgtype);
        }
    // The player is not spared his own blasts.
    if (Object_TileDist(camobj, ob) < tiles + 1 && CheckLine(ob, LineGoal::shoot, nullptr))
        TakeDamage(Damage::distReduction(damage, Object_Dist(ob, camobj)), ob, dmgtype);
}

void A_Explode(objstruct* ob)
{
    // Missiles get the light and the sound too, since only the damage depends on obclass.
    LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_EXPLODE);
    // A missile hurts only by hitting; its burst is for show.
    if (ob->obclass != missileobj)
        SplashDamage(ob, kExplodeDamage, dmg_explode, kExplodeTiles);
    PlaySoundLocGlobal(EXPLODESND, ob->x, ob->y, ob->id);
}

void T_FlameDeath(objstruct* ob)
{
    // The count lives in the object, so it carries over from one flame state to the next and each
    // body burns on its own clock.
    ob->flameDeathTics += tics;
    // The rate is tics per tenth of a second, hence the 100: a rate of 7 gives 7 * 500 / 100 = 35
    // tics. Starting again from zero drops any overshoot, so a count of 38 brings one burn and the
    // next needs a full 35.
    if (ob->flameDeathTics >= GetBrakTicRate() * kFlameMilli / 100) {
        ob->flameDeathTics = 0;
        SplashDamage(ob, kFlameDamage, dmg_flame, kFlameTiles);
    }
}

// The burning death, row for row: 22 full-bright frames, the scream as the
// first ends, the flame light put out as the last ends; then the charred
// body for good.
namespace {
constexpr int32_t kBright = int32_t(FL_FULLBRIGHT);
}

// The burning frames last 22 * 6 = 132 tics, so at 35 tics a burn the body hurts its surroundings
// about three times. The charred row has no think, which ends the burning.
#define FLAME_STATES(X) \
    X(s_flamedeath1, 0, SPR_FLAMEDEATH_1, 6, T_FlameDeath, A_DeathScream, s_flamedeath2, kBright) \
    X(s_flamedeath2, 0, SPR_FLAMEDEATH_2, 6, T_FlameDeath, nullptr, s_flamedeath3, kBright) \
    X(s_flamedeath3, 0, SPR_FLAMEDEATH_3, 6, T_FlameDeath, nullptr, s_flamedeath4, kBright) \
    X(s_flamedeath4, 0, SPR_FLAMEDEATH_4, 6, T_FlameDeath, nullptr, s_flamedeath5, kBright) \
    X(s_flamedeath5, 0, SPR_FLAMEDEATH_5, 6, T_FlameDeath, nullptr, s_flamedeath6, kBright) \
    X(s_flamedeath6, 0, SPR_FLAMEDEATH_6, 6, T_FlameDeath, nullptr, s_flamedeath7, kBright) \
    X(s_flamedeath7, 0, SPR_FLAMEDEATH_7, 6, T_FlameDeath, nullptr, s_flamedeath8, kBright) \
    X(s_flamedeath8, 0, SPR_FLAMEDEATH_8, 6, T_FlameDeath, nullptr, s_flamedeath9, kBright) \
    X(s_flamedeath9, 0, SPR_FLAMEDEATH_9, 6, T_FlameDeath, nullptr, s_flamedeath10, kBright) \
    X(s_flamedeath10, 0, SPR_FLAMEDEATH_10, 6, T_FlameDeath, nullptr, s_flamedeath11, kBright) \
    X(s_flamedeath11, 0, SPR_FLAMEDEATH_11, 6, T_FlameDeath, nullptr, s_flamedeath12, kBright) \
    X(s_flamedeath12, 0, SPR_FLAMEDEATH_12, 6, T_FlameDeath, nullptr, s_flamedeath13, kBright) \
    X(s_flamedeath13, 0, SPR_FLAMEDEATH_13, 6, T_FlameDeath, nullptr, s_flamedeath14, kBright) \
    X(s_flamedeath14, 0, SPR_FLAMEDEATH_14, 6, T_FlameDeath, nullptr, s_flamedeath15, kBright) \
    X(s_flamedeath15, 0, SPR_FLAMEDEATH_15, 6, T_FlameDeath, nullptr, s_flamedeath16, kBright) \
    X(s_flamedeath16, 0, SPR_FLAMEDEATH_16, 6, T_FlameDeath, nullptr, s_flamedeath17, kBright) \
    X(s_flamedeath17, 0, SPR_FLAMEDEATH_17, 6, T_FlameDeath, nullptr, s_flamedeath18, kBright) \
    X(s_flamedeath18, 0, SPR_FLAMEDEATH_18, 6, T_FlameDeath, nullptr, s_flamedeath19, kBright) \
    X(s_flamedeath19, 0, SPR_FLAMEDEATH_19, 6, T_FlameDeath, nullptr, s_flamedeath20, kBright) \
    X(s_flamedeath20, 0, SPR_FLAMEDEATH_20, 6, T_FlameDeath, nullptr, s_flamedeath21, kBright) \
    X(s_flamedeath21, 0, SPR_FLAMEDEATH_21, 6, T_FlameDeath, nullptr, s_flamedeath22, kBright) \
    X(s_flamedeath22, 0, SPR_FLAMEDEATH_22, 6, T_FlameDeath, DeleteActorLight, s_flamedeath23, kBright) \
    X(s_flamedeath23, 0, SPR_CHARREDBODY, 0, nullptr, nullptr, s_flamedeath23, 0)

// The table is declared in full before it is defined, so a row can take the address of a state
// further down.
STATE_TABLE(FLAME_STATES)
