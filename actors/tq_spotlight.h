// Guarded camps: search lights patrol the path arrows; a player who comes
// near one trips the camp alert, one who reaches area 0 unseen disarms it.
#pragma once

#include "actors/tq_act2.h"

namespace CampAlert {
bool& enabled();
// Sounds the alarm once; later trips do nothing.
void trip();
} // namespace CampAlert

namespace Spotlight {
constexpr int32_t SPDSPOTLIGHT = 500;  // 16.16 units a tic
// Closer than this (tiles, squared) trips the alert.
constexpr double kTripDistSq = 1.21;
extern statetype s_path;
void path(objstruct* ob);
// Along `dir`, through walls and all: the path arrows alone guide it.
void moveObj(objstruct* ob, int32_t move);
} // namespace Spotlight
