// The bosses that keep their distance: Druvek, who snaps arrows, Tillock
// with his gas balls, Ravelle and the angel with darts. Their states are
// declared in tq_act2.h where the spawns and the damage code need them.
#pragma once

#include "play/tq_state.h"
#include "vxlib/vx_vec.h"

// ---- The shared chase --------------------------------------------------------------

// What a keep-distance chase does at a tile centre once it has its new
// direction; true ends the frame's move.
using KeepDistanceTurn = bool (*)(objstruct* ob);
// A step taken: the rest of the move is already counted down.
using KeepDistanceStep = void (*)(objstruct* ob);

// One frame of their chase. With a clear line to the view object the boss
// dodges, and first, with chance tics * 8 / 256, enters `attack` (or, with
// none, stands this frame); out of sight he chases. Then he moves `speed *
// tics` units from tile centre to tile centre, waiting at doors, away from
// the player when `target` is within 3 tiles, dodging or chasing otherwise;
// `turn` and `step` (either may be null) add the kind's own steps.
void KeepDistanceChase(objstruct* ob, const objstruct* target, statetype* attack, KeepDistanceTurn turn,
                       KeepDistanceStep step);

// ---- Druvek ---------------------------------------------------------------------------

// The state flag bit of the states in which an arrow may be caught.
constexpr int32_t kDruvekSnapBit = FL_DRUVEKCHASE;
extern statetype s_druvekchase1s, s_druvekchase2, s_druvekchase3, s_druvekchase3s, s_druvekchase4,
    s_druvekdie3, s_druvekdie4, s_druvekdie5, s_druvekdie6, s_druvekshoot1, s_druvekshoot2, s_druveksnaparrow,
    s_druveksnaparrow2, s_druveksnaparrow3, s_druveksnaparrowcin, s_druveksnaparrowcin2, s_druveksnaparrowcin3,
    s_druveksnaparrowcin4, s_druveksnaparrowcin5, s_druveksnaparrowcin6;
void T_Druvek(objstruct* ob);
void Druvek_ChooseArrow(objstruct* ob);
void A_DruvekLaunch(objstruct* ob);
// The point 1.2 tiles from Druvek toward the player, in tile units.
vxlib::Point2f Druvek_CameraPos(const objstruct* ob);
bool Druvek_CameraInWall(const objstruct* ob);
void Druvek_SpawnCamera(objstruct* ob);
void A_Druvek_RestoreView(objstruct* ob);
void A_Druvek_SfxSnap(objstruct* ob);
void A_Druvek_SfxTaunt(objstruct* ob);

// ---- Tillock, Ravelle, the angel ------------------------------------------------------

extern statetype s_tillockchase1s, s_tillockchase2, s_tillockchase3, s_tillockchase3s, s_tillockchase4,
    s_tillockdie3, s_tillockdie4, s_tillockdie5, s_tillockdie6, s_tillockshoot1, s_tillockshoot2;
extern statetype s_ravellechase1s, s_ravellechase2, s_ravellechase3, s_ravellechase3s, s_ravellechase4,
    s_ravelledie2, s_ravelledie3, s_ravelledie4, s_ravelledie5, s_ravelledie6, s_ravelledie7, s_ravelleshoot1,
    s_ravelleshoot2;
extern statetype s_angelchase1s, s_angelchase2, s_angelchase3, s_angelchase3s, s_angelchase4, s_angeldie11,
    s_angeldie2, s_angeldie3, s_angeldie4, s_angeldie5, s_angeldie6, s_angeldie7, s_angeldie8, s_angelshoot2,
    s_angelshoot3, s_angelshoot4;
extern statetype s_gasball;
void T_Tillock(objstruct* ob);
void T_Ravelle(objstruct* ob);
void T_Will(objstruct* ob);
void T_AngelChase(objstruct* ob);
void T_TillockThrow(objstruct* ob);
void T_EnemyDartThrow(objstruct* ob);
