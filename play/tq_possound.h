// Positional sound of objects: sounds panned and attenuated by where their
// source lies relative to the view, following the object that makes them.
// The per-channel records (channelSoundPos) belong to the sound manager.
#pragma once

#include <cstdint>

#include "engine/tq_types.h"

// Left and right positions chosen by SetSoundLoc (0 = full volume; the tables give 0..8).
extern int leftchannel, rightchannel;
// Distance attenuation 0 (full volume) to 255 (farthest).
extern int channeldist;

// Indexed [forward distance 0..14][lateral offset + 15, offsets -15..14];
// a positive offset lies to the right of the view. righttable mirrors lefttable.
extern const byte lefttable[15][30];
extern const byte righttable[15][30];

// Positions for a world point; maxTileDist 0 = default range, negative = no attenuation.
void SetSoundLoc(fixed gx, fixed gy, int maxTileDist);
// Plays a sound positioned at a world point, following object `objId` (1-based, 0 none).
// The mixer channel + 1 when a digitised sound started, else 0.
int PlaySoundLocGlobal(uint16_t sound, int gx, int gy, int objId);
struct objstruct;
// The same at an object's position, following it.
int PlaySoundAt(const objstruct* ob, int sound);
// Moves every remembered sound with its object and re-pans it; once a frame.
void UpdateSoundLoc();
// The object's sounds stop following it and stay where it was last seen.
void ClearObjectSoundLoc(int objId);
