// The props and hazards of the object plane and the registry kinds that
// stand in the yard: breakable props, metal blocks, toxic pools, barrels,
// the guard bed and the guard trucks.
#pragma once

#include "actors/tq_anyactor.h"
#include "engine/tq_quit.h"
#include "play/tq_state.h"

// ---- Breakable props ----------------------------------------------------------
void TrashCan_ActionAttackMode(objstruct* ob);
void TrashCan_Think(objstruct* ob);
void TrashCan_ActionDestroy(objstruct* ob);
void TrashCan_ActionSplashDamage(objstruct* ob);

// ---- Metal blocks and toxic pools -----------------------------------------------
extern statetype s_metalblock1, s_metalblock2, s_metalblock14, s_toxicpool;
void MetalBlock_Think(objstruct* ob);
void MetalBlock_RemoveShootable(objstruct* ob);
void ToxicPool_Think(objstruct* ob);

// ---- Barrels ----------------------------------------------------------------------
extern statetype s_tinbarrel, s_woodbarrel, s_woodbarrelani, s_tinbarrelinholder, s_tinbarrelinholderfree,
    s_tinbarrelproj, s_woodbarrelinholder, s_woodbarrelinholderfree, s_woodbarrelproj, s_tinbarrelbreak1,
    s_woodbarrelbreak1;
statetype* TinBarrel_States(int tile);
void TinBarrel_Spawn(int tile, int tilex, int tiley);
void TinBarrel_Think(objstruct* ob);
void TinBarrel_Kill(objstruct* ob);
void InholderBarrel_Think(objstruct* ob);
void BarrelProj_Launch(objstruct* holder);
void BarrelProj_Think(objstruct* ob);
void BarrelProj_Break(objstruct* ob);
// True: the move is free of the map, doors and blocking statics.
bool BarrelProj_ProjectileTryMove(objstruct* ob, int movex, int movey);
// True: the flying barrel hit a shootable actor (and has landed).
bool BarrelProj_CheckHit(objstruct* ob, int movex, int movey);
// True: a shootable actor or the player blocks the rolling barrel.
bool TinBarrel_CheckHit(objstruct* ob, int movex, int movey);

// ---- Guard bed and guard trucks ---------------------------------------------------
extern statetype s_guardbed1, s_guardbed3, s_guardbed7, s_guardtruck1, s_guardtruck11, s_guardtruckwall1,
    s_guardtruckwall6;
statetype* GuardBed_States();
void GuardBed_Spawn(int tilex, int tiley);
void GuardBed_Think(objstruct* ob);
bool GuardBed_DamageActor(objstruct* ob, int damage, int dmgtype);
bool GuardBed_CheckWake(objstruct* ob);
bool GuardBed_CheckProx(objstruct* ob);
void GuardBed_Awake(objstruct* ob);
statetype* GuardTruck_States(int tile);
void GuardTruck_Spawn(int tile, int tilex, int tiley);
void GuardTruck_Think(objstruct* ob);
bool GuardTruck_CheckWake(objstruct* ob);
void GuardTruck_Awake(objstruct* ob);

// A registry file's list of its codes: a code already listed keeps its slot,
// so building the registry again finds the same codes; past the last slot
// the game ends with `full`.
template <int N>
void EnterActorTile(int (&tiles)[N], int tile, const char* full)
{
    for (int t : tiles)
        if (t == tile)
            return;
    for (int& t : tiles)
        if (t == 0) {
            t = tile;
            return;
        }
    Quit("%s", full);
}

// Shared by the bed and the trucks' wake tests. A tripped camp alert wakes
// them unless notarget is on.
bool Sleeper_AlertWakes();
// The area is joined to the player's and the timer has run out
// (`thresholdMs`) or a noise was made; the timer then starts again.
bool Sleeper_TimerRings(objstruct* ob, int32_t& wakeTimer, int32_t thresholdMs);
// One draw: true when the player is in clear line, at most 5 tiles away, the
// draw is below `chance` and the player is lit enough to be seen.
bool Sleeper_SeesLitPlayer(objstruct* ob, int chance);
// A guard chasing from the tile of `at`, with its sound: in `newobj`.
void Sleeper_ReleaseGuard(objstruct* at);
