// Dynamic lights: a fixed table of 500 lights made from predefined settings.
#pragma once

#include <cstdio>

#include "engine/tq_types.h"

enum LT_Light_Predef_e : int32_t {
    LT_LIGHT_PREDEF_NONE,
    LT_LIGHT_PREDEF_MEDIUM,
    LT_LIGHT_PREDEF_HIGH,
    LT_LIGHT_PREDEF_EXTRAHIGH,
    LT_LIGHT_PREDEF_SPOTLIGHT,
    LT_LIGHT_PREDEF_EMPPROJ,
    LT_LIGHT_PREDEF_MUZZLEFLASH,
    LT_LIGHT_PREDEF_EXPLODE,
    LT_LIGHT_PREDEF_FADE_DOWN,
    LT_LIGHT_PREDEF_BLINK,
    LT_LIGHT_PREDEF_FORCEFIELD,
    LT_LIGHT_PREDEF_SMALL,
    LT_LIGHT_PREDEF_COUNT,
    LT_LIGHT_PREDEF_BURNING_1 = LT_LIGHT_PREDEF_MEDIUM,
    LT_LIGHT_PREDEF_BURNING_2 = LT_LIGHT_PREDEF_HIGH,
    LT_LIGHT_PREDEF_TASERBOLT = LT_LIGHT_PREDEF_SMALL,
};
typedef LT_Light_Predef_e LT_Light_Predef_t;

// PLACEHOLDER: the fields the play code touches; the lighting's full
// records replace these with the same names.
struct LT_Light_Cfg_t {
    fixed reach, strength;
    fixed x, y;
};
struct LT_Light_State_t {
    LT_Light_Cfg_t cfg;
    bool electric;
};
struct LT_Light_t {
    int id;
    LT_Light_State_t state;
};

LT_Light_t* LT_GetLightById(int id);
int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t predef);
void LT_DeleteLight(int id);
void LT_RefreshLightRegion(LT_Light_t* light);
// Instances the light definition of `actor` at (tilex + x, tiley + y) in the
// level's lighting world; true when one matched.
bool LT_SpawnWorldLight(double x, double y, int tilex, int tiley, int actor, bool allowStatActors);
// Gives the player the carried light of map object `code`; true when attached.
bool LT_SpawnPlayerLight(int code);
// Empties the light table (level set-up).
void LT_ResetLights();
// Runs the lights' thinks, once a frame.
void LT_UpdateLights();
// The light table's section of a saved game, each field folded into the
// running `checksum`; both return the sum after the section.
int LT_SaveTheGame(FILE* file, int checksum);
int LT_LoadTheGame(FILE* file, int checksum);
