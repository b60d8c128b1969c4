// Dynamic lights: a fixed table of 500 lights made from predefined settings,
// changed once a frame by their thinks, and a grid of 1/8-tile cells whose
// summed intensity is kept until a light near the cell changes.
//
// Intensities and distances are 16.16 numbers; one tile is 0x10000.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/tq_types.h"

typedef int32_t LT_Spectra_t;  // 16.16 intensity; 0x10000 is shade 256
typedef int LT_Shade_t;        // 0..255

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

enum LT_Light_ThinkID_e : int32_t {
    LT_LIGHT_THINKID_NONE = 0,
    LT_LIGHT_THINKID_FADE = 1,
    LT_LIGHT_THINKID_JITTER = 2,
    LT_LIGHT_THINKID_LIFETIMED = 3,
    LT_LIGHT_THINKID_BLINK = 4,
};

// One light's parameters. reach is the diameter of the lit disc.
struct LT_Light_Cfg_s {
    fixed reach;
    LT_Spectra_t strength;  // may be negative: a light that darkens
    LT_Spectra_t att0, att1, att2;  // att1 is carried, the cells do not use it
    LT_Spectra_t ambient;
    LT_Light_ThinkID_e think;
    fixed x, y;
    bool disabled;
    int32_t lifeTics;
    int32_t blinkOnTics, blinkOffTics;
};
typedef LT_Light_Cfg_s LT_Light_Cfg_t;

struct LT_Light_PredefCfg_s {
    LT_Light_Cfg_t cfg;  // the starting configuration
    struct {
        LT_Light_Cfg_t cfg;  // the end values
        int32_t tics;
        bool destroyLight;
    } fade;
    struct {
        LT_Light_Cfg_t cfg;  // the jitter amounts
        int32_t tics;        // the period
    } jitter;
};
typedef LT_Light_PredefCfg_s LT_Light_PredefCfg_t;

struct LT_Light_State_s {
    LT_Light_Cfg_t cfg;
    struct {
        int32_t ticsElapsed;
    } fade;
    struct {
        bool start;
        LT_Light_Cfg_t cfg;  // captured when jittering started
        int32_t ticsElapsed;
    } jitter;
    struct {
        int32_t ticsElapsed;
    } lifeTimed;
    struct {
        int32_t ticsElapsed;
        bool off;
    } blink;
    LT_Light_Predef_t predef;
    LT_Light_PredefCfg_t predefCfg;
    bool electric;  // switched off by the black-out
};
typedef LT_Light_State_s LT_Light_State_t;

// A slot of the table: id is the slot + 1, 0 for a free slot. prev is the
// older neighbour in creation order.
struct LT_Light_s {
    int id;
    LT_Light_State_t state;
    LT_Light_s* prev;
    LT_Light_s* next;
};
typedef LT_Light_s LT_Light_t;

constexpr int LT_MAX_LIGHTS = 500;

struct LT_t {
    int distAttenuation = 5;  // set by the gas attack
    int distShadeLimit = 40;
    LT_Light_t lights[LT_MAX_LIGHTS] = {};
    int numLights = 0;
    int lastLightIndex = 0;  // slot of the newest light, 0 when there is none
    LT_Light_PredefCfg_t predefCfgs[LT_LIGHT_PREDEF_COUNT] = {};
    bool blackOutElectricLights = false;  // electric lights give no light while set
    bool blackOutGlobalAmbient = false;
    LT_Spectra_t ambient = 0;  // recomputed each frame
};

// One 1/8-tile cell of the cache: frameid 0 stale, 1 computed.
struct LT_Luxel_s {
    LT_Spectra_t intensity;
    uint32_t frameid;
};
typedef LT_Luxel_s LT_Luxel_t;

constexpr int LT_LIGHTMAP_SIZE = 512;
// Cell (cx, cy) covers x from cx * 0x2000 to (cx + 1) * 0x2000, likewise y.
// Written only through the functions below, which keep the record of dark
// cells in step.
extern LT_Luxel_t LT_lightmap[LT_LIGHTMAP_SIZE][LT_LIGHTMAP_SIZE];

// The frame counter: advanced once a frame by the renderer, from
// 0xFFFFFFFF to 1, never 0.
extern uint32_t LT_frameid;
// Advances LT_frameid the same way; when it wraps, every cell goes stale.
void LT_IncFrameId();

LT_t* LT();
// The light of slot id - 1; null for ids outside 1..500 and for free slots.
LT_Light_t* LT_GetLightById(int id);
// A new zeroed light, or 0 when all 500 are in use.
int LT_NewLight();
// A new light from a predefined configuration at (x, y); 0 when the table is full.
int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t predef);
// Frees a light; an id without a light is ignored.
void LT_DeleteLight(int id);
// Marks stale the cells the light can reach, and those it reached when it
// was last refreshed: callers refresh after moving a light or changing it.
void LT_RefreshLightRegion(LT_Light_t* light);
void LT_RefreshAllLightRegions();
// Runs the lights' thinks with this frame's tics.
void LT_UpdateLights();
// Empties the table (level set-up); the predefined table, attenuation and
// black-out flags keep their values.
void LT_ResetLights();
// Summed intensity of a cell; 0 outside 0..511. May be negative.
LT_Spectra_t LT_ComputeLightTileIntensity(int cx, int cy);
// True when every cell from (cx0, cy0) to (cx1, cy1) lies on the map and
// already holds an intensity of 0 or less: LT_ComputeLightTileIntensity would
// answer each from the cache. False for an empty box.
bool LT_LightTilesKnownDark(int cx0, int cy0, int cx1, int cy1);
void LT_SetDistAttenuation(int v);
// base - amount, base or base + amount by a random draw; an amount of 0
// keeps current and draws nothing.
fixed LT_JitterRandomly(fixed current, fixed base, fixed amount);

// The table's saved-game section, 158,010 bytes; each returns the running
// checksum over what it wrote or read. Loading reads the table aside, and
// LT_CommitLoad puts it in place once the whole saved game has passed. A
// section whose links or counters are damaged is not kept, and its sum is
// changed so that its checkpoint fails.
int LT_SaveTheGame(FILE* file, int checksum);
int LT_LoadTheGame(FILE* file, int checksum);
void LT_CommitLoad();

// Instances the light definition of `actor` at (tilex + x, tiley + y) in the
// level's lighting world; true when one matched.
bool LT_SpawnWorldLight(double x, double y, int tilex, int tiley, int actor, bool allowStatActors);
// Gives the player the carried light of map object `code`; true when attached.
bool LT_SpawnPlayerLight(int code);
