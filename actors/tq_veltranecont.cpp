// Serum containers: standing targets that only blasts break. The level keeps
// a tally of those placed and broken, tells the player how many are left,
// and on the serum works ends when the last one has burst.
#include <string>

#include "actors/tq_hookkinds.h"
#include "engine/tq_sprites.h"
#include "play/tq_act1.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_possound.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace VeltraneContainer {

// The wreck keeps showing the last burst frame.
#define VELTRANECONT_STATES(X)                                                                     \
    X(s_stand, 0, SPR_VELTRANE_CONT, 0, nullptr, nullptr, s_stand, 0)                              \
    X(s_die1, 0, SPR_VELTRANE_CONT, 15, nullptr, A_DeathScream, s_die2, 0)                         \
    X(s_die2, 0, SPR_VELTRANE_CONT_EXPL1, 15, nullptr, nullptr, s_die3, 0)                         \
    X(s_die3, 0, SPR_VELTRANE_CONT_EXPL2, 15, nullptr, nullptr, s_die4, 0)                         \
    X(s_die4, 0, SPR_VELTRANE_CONT_EXPL3, 15, nullptr, nullptr, s_die5, 0)                         \
    X(s_die5, 0, SPR_VELTRANE_CONT_EXPL4, 15, VeltraneContainer::checkLevelEnd, nullptr, s_die6, 0) \
    X(s_die6, 0, SPR_VELTRANE_CONT_EXPL5, 15, nullptr, nullptr, s_die6, 0)

// The same table is expanded three times. All states are declared first, because each one names
// its successor, which may be defined further down.
VELTRANECONT_STATES(STATE_DECLARE)
#define VELTRANECONT_DEFINE(name, rotate, sprite, tics, think, action, next, flags) \
    NINJA_KIND_DEFINE(VeltraneContainer, name, rotate, sprite, tics, think, action, next, flags)
VELTRANECONT_STATES(VELTRANECONT_DEFINE)
STATE_TABLE_REGISTER(VELTRANECONT_STATES)

namespace {
constexpr int kEndingMap = 6;  // the serum works
}

void spawnStand(int x, int y, int)
{
    HookedKind_Spawn(x, y, -1, &s_stand, veltranecontobj, HookedKind_HitPoints(en_veltranecont), 0);
    // The total grows as containers are placed, and the texts and the level end both compare
    // against it.
    ++esWorld.veltraneContainer.total;
}

int spawnCount()
{
    return esWorld.veltraneContainer.total;
}

int left()
{
    return esWorld.veltraneContainer.total - esWorld.veltraneContainer.destroyed;
}

// Returns true for damage that has no effect; only explosive and sticky damage gets through.
bool immunity(objstruct*, damagetype kind)
{
    return kind != dmg_explode && kind != dmg_sticky;
}

void deathScream(objstruct* ob)
{
    PlaySoundAt(ob, VELTRANECONTEXPLSND);
}

void kill(objstruct* ob, int)
{
    GivePoints(1000);
    NewState(ob, &s_die1);
    ExtraState::VeltraneContainer& tally = esWorld.veltraneContainer;
    // This has to come before the text is built, because left() must no longer count this
    // container. With three placed, the first break reports 2 remaining, the second 1 without the
    // plural s, and the third that all are destroyed.
    ++tally.destroyed;

    std::string text = "Destroyed all Veltrane containers";
    if (tally.destroyed < tally.total)
        text = std::to_string(left()) + " Veltrane container" + (left() >= 2 ? "s" : "") + " remaining";
    GetMessage(text.c_str(), MSG_LAST, true, MsgQId::atm);
    PlaceItemType(bo_veltranepuddle, ob->tilex, ob->tiley);
}

// Called as the think function of s_die5, after four burst states of 15 tics each, so the player
// sees the burst before the level ends.
void checkLevelEnd(objstruct* ob)
{
    const ExtraState::VeltraneContainer& tally = esWorld.veltraneContainer;
    // Containers are tallied when killed, not when their burst is over. If two are broken shortly
    // after each other, the earlier one can end the level while the other is still bursting.
    if (gamestate.mapon == kEndingMap && tally.destroyed >= tally.total)
        A_EndLevel(ob);
}

} // namespace VeltraneContainer
