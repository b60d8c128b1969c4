// The street's people: hookers, pimps and the con artist, who stand and
// refuse a player without coins; and the sleepers, who wake into a dog or a
// guard that attacks.
#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "actors/tq_registrykinds.h"
#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "play/tq_gamestate.h"
#include "play/tq_possound.h"
#include "render/tq_draw.h"

// Declared ahead because the state rows store the addresses of these functions before their bodies
// appear.
void Hooker_Think(objstruct* ob);
void Pimp_Think(objstruct* ob);
void ConArtist_Think(objstruct* ob);
void SleepHobo_Think(objstruct* ob);
void BenchHobo_Think(objstruct* ob);
void BenchGrd_Think(objstruct* ob);
void SleepHobo_Awake(objstruct* ob);
void BenchHobo_Awake(objstruct* ob);
void BenchGrd_Awake(objstruct* ob);

// A sleeper's first state repeats until its think finds it woken; then two states without a think
// run, and the action of the second brings the attacker. That takes 20 tics for the bench hobo and
// 32 for the bench guard. The last state leads to itself, so the old object stays in place.
#define STREETFOLK_STATES(X)                                                                          \
    X(s_hooker1, 0, SPR_GHOOKER_WAIT, 3, Hooker_Think, nullptr, s_hooker1, 0)                         \
    X(s_pimp1, 0, SPR_GPIMP, 3, Pimp_Think, nullptr, s_pimp1, 0)                                      \
    X(s_conartist1, 0, SPR_CONARTIST_WAIT, 3, ConArtist_Think, nullptr, s_conartist1, 0)              \
    X(s_sleephobo1, 0, SPR_BEGGER_SLEEP, 3, SleepHobo_Think, nullptr, s_sleephobo1, 0)                \
    X(s_benchhobo1, 0, SPR_HOBO_BENCH, 3, BenchHobo_Think, nullptr, s_benchhobo1, 0)                  \
    X(s_benchhobo2, 0, SPR_BENCH_BEGGER_WAKE1, 10, nullptr, nullptr, s_benchhobo3, 0)                 \
    X(s_benchhobo3, 0, SPR_BENCH_BEGGER_WAKE2, 10, nullptr, BenchHobo_Awake, s_benchhobo4, 0)         \
    X(s_benchhobo4, 0, SPR_STAT_45, 10, nullptr, nullptr, s_benchhobo4, 0)                            \
    X(s_benchgrd1, 0, SPR_GRD_BED1, 3, BenchGrd_Think, nullptr, s_benchgrd1, 0)                       \
    X(s_benchgrd2, 0, SPR_GRD_BED2, 16, nullptr, nullptr, s_benchgrd3, 0)                             \
    X(s_benchgrd3, 0, SPR_GRD_BED3, 16, nullptr, BenchGrd_Awake, s_benchgrd4, 0)                      \
    X(s_benchgrd4, 0, SPR_BED, 0, nullptr, nullptr, s_benchgrd4, 0)

// The sleep hobo leaves nothing behind.
#define SLEEPHOBO_LAST(X) X(s_sleephobo2, 0, SPR_BEGGER_WAKE, 10, nullptr, SleepHobo_Awake, 0)

// Spelled out instead of using STATE_TABLE because s_sleephobo2 has no successor, and its
// seven-column row does not fit the eight-column macros.
STREETFOLK_STATES(STATE_DECLARE)
extern statetype s_sleephobo2;
STREETFOLK_STATES(STATE_DEFINE)
SLEEPHOBO_LAST(STATE_DEFINE_LAST)
STATE_TABLE_REGISTER(STREETFOLK_STATES)
namespace {
// Does by hand what STATE_TABLE_REGISTER does for the other rows; without it s_sleephobo2 would
// not be registered.
struct SleepHoboLastIndex {
    SleepHoboLastIndex() { StateIndex_Register(s_sleephobo2); }
} sleepHoboLastIndex;
} // namespace

namespace {

// Not shootable, and in the way.
void SpawnStreetFolk(int tilex, int tiley)
{
    // The new object is reached through newobj, so its flags must be set before anything else is
    // spawned. Without FL_SHOOTABLE, SplashDamage passes these people over as well.
    SpawnStand(en_anyactor, tilex, tiley, 0);
    newobj->flags &= ~FL_SHOOTABLE;
    newobj->flags |= FL_BLOCKING;
}

// A fresh use of the character: its refusal, and the sound only when the
// queue took the message.
void Refuse(objstruct* ob, msgnames message, soundnames sound)
{
    // The thinks call this again and again; the test ties the refusal to a use.
    if (!Object_CheckUsed(ob))
        return;
    if (GetMessage(nullptr, message, false, MsgQId::normal))
        PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
}

// A sleeper's attacker on its tile, turned toward the player; it counts
// toward no kill total.
void Awake(objstruct* ob, soundnames sound, statetype* chase, classtype cls, enemy_t kind, int32_t speed)
{
    // The sleeper itself is left alone: its own states decide whether it stays, as on the bench,
    // or goes, as after s_sleephobo2. The newcomer starts in its chase state with the attack flags
    // already set.
    PlaySoundAt(ob, sound);
    SpawnNewObj(ob->tilex, ob->tiley, chase);
    newobj->obclass = cls;
    // The right-hand starthitpoints is the table by difficulty and kind, not the object's field of
    // the same name.
    newobj->hitpoints = newobj->starthitpoints = starthitpoints[DifficultyRow()][kind];
    newobj->dir = nodir;
    newobj->speed = speed;
    newobj->flags |= FL_SHOOTABLE | FL_ATTACKMODE | FL_FIRSTATTACK;
    T_Aim(newobj);
}

} // namespace

statetype* Hooker_States() { return &s_hooker1; }
statetype* Pimp_States() { return &s_pimp1; }
statetype* ConArtist_States() { return &s_conartist1; }
statetype* SleepHobo_States() { return &s_sleephobo1; }
statetype* BenchHobo_States() { return &s_benchhobo1; }
statetype* BenchGrd_States() { return &s_benchgrd1; }

void Hooker_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }
void Pimp_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }
void ConArtist_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }
void SleepHobo_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }
void BenchHobo_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }
void BenchGrd_Spawn(int tilex, int tiley) { SpawnStreetFolk(tilex, tiley); }

// Her pimp is never paid: she sends the player to him.
void Hooker_Think(objstruct* ob) { Refuse(ob, MSG_HOOKERSEEMYPIMP, SEEMYPIMPSND); }
void Pimp_Think(objstruct* ob) { Refuse(ob, MSG_PIMPNOCOINS, NOTENOUGHCOINSSND); }
void ConArtist_Think(objstruct* ob)
{
    // With 19 coins he refuses; from 20 up the think does nothing and never asks Object_CheckUsed,
    // so the use is left alone.
    if (gamestate.coins < 20)
        Refuse(ob, MSG_CONARTISTNOCOINS, NOTENOUGHCOINSSND);
}

// The states that follow waking have no think, so the test is not made again and one sleeper
// brings one attacker. The two bench thinks work the same way.
void SleepHobo_Think(objstruct* ob)
{
    if (Hobo_CheckWake(ob))
        NewState(ob, &s_sleephobo2);
}
void BenchHobo_Think(objstruct* ob)
{
    if (Hobo_CheckWake(ob))
        NewState(ob, &s_benchhobo2);
}
void BenchGrd_Think(objstruct* ob)
{
    if (Guard_CheckWake(ob))
        NewState(ob, &s_benchgrd2);
}

// The last argument is the speed in 16.16 units a tic: 4500 takes the dogs across a tile in about
// 15 tics, 1536 takes the guard across in about 43.
void SleepHobo_Awake(objstruct* ob) { Awake(ob, HOBOAWAKESND, &s_dogchase1, dogobj, en_dog, 4500); }
void BenchHobo_Awake(objstruct* ob) { Awake(ob, HOBOAWAKESND, &s_dogchase1, dogobj, en_dog, 4500); }
void BenchGrd_Awake(objstruct* ob) { Awake(ob, GRDAWAKESND, &s_grdchase1, guardobj, en_guard, 1536); }
