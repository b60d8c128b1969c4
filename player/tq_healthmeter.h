// Boss health bars: up to four vertical bars over the 3D view, two in each
// upper corner, each with a face cut from one of its object's sprites.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/tq_types.h"

struct objstruct;

// The look of a bar; lengths in unscaled view pixels.
struct HealthMeter_BarLook_t {
    int xoffset, yoffset, xsep;
    int length;  // height of the bar
    int width;
    int faceWidth, faceHeight;
    int borderWidth, borderLineWidth;
    byte fullHealthColor, mediumHealthColor, lowHealthColor;
    byte fullEmpColor;                  // the player's own bar; its medium and low are shades of it
    byte mediumEmpColor, lowEmpColor;   // not read
    byte backgroundColor, flashingColor;
};
extern const HealthMeter_BarLook_t HealthMeter_BarLook_Default;

struct HealthMeter_Bar_t {
    bool used;
    int16_t full_hitpoints;  // kept for saved games; the bar reads the object's starthitpoints
    int objindex;            // objlist index of the owner; 0 is the player
    bool flashing;
    int32_t flashtics;
    int shapenum;                    // sprite the face is cut from
    int cropx, cropy, cropw, croph;  // the face's part of the 64x64 sprite
    byte* facepic;                   // scaled face, built on first draw; null until then
    HealthMeter_BarLook_t bl;
};

constexpr int HEALTHMETER_NUMBARS = 4;
// Saved-game block: 4 bars of 84 bytes, little-endian.
constexpr int HEALTHMETER_BARBYTES = 84;
constexpr int HEALTHMETER_BLOCKBYTES = HEALTHMETER_NUMBARS * HEALTHMETER_BARBYTES;

struct HealthMeter_t {
    HealthMeter_Bar_t bars[HEALTHMETER_NUMBARS];
};
// Written by the routines below; saved as section 14 of a saved game.
extern HealthMeter_t HealthMeter;

// A bar for `ob` (full value its starthitpoints, the face from sprite
// `shapenum` cropped to the rectangle); its id 1..4, or 0 when all are taken.
int HealthMeter_NewBarEnemy(objstruct* ob, int shapenum, int cropx, int cropy, int cropw, int croph);
// Frees the face and clears the slot; id 0 (no bar) does nothing.
void HealthMeter_DeleteBar(int barId);
// Id 0 does nothing for these two as well.
void HealthMeter_SetBarColors(int barId, byte full, byte medium, byte low);
void HealthMeter_SetBarFlashing(int barId, bool flashing);
// A bar is in use for an object other than the player.
bool HealthMeter_AnyBars();
// Deletes every bar in use.
void HealthMeter_Reset();
// Write or read the 336-byte block; each returns `checksum` updated over it.
// A loaded bar that cannot be drawn is cleared; every face is rebuilt on the next draw.
int HealthMeter_SaveTheGame(FILE* file, int checksum);
// Loading reads the bars aside; HealthMeter_CommitLoad puts them in place
// once the whole saved game has passed.
int HealthMeter_LoadTheGame(FILE* file, int checksum);
void HealthMeter_CommitLoad();
// Draws every bar in use into the frame's view buffer, slot order.
void HealthMeter_Draw();
// The bar of an id, null for 0 or an id that is no slot.
HealthMeter_Bar_t* HealthMeter_GetBar(int barId);
