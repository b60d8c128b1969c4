// Areas: the floor's parts joined by open doors, and which reach the player.
#pragma once

#include <cstdint>

#include "play/tq_maptables.h"

extern uint8_t areaconnect[NUMAREAS][NUMAREAS];  // open or opening doors between two areas
extern bool areabyplayer[NUMAREAS];              // areas joined to the player's

// True for an area joined to the player's; "no area" (above 36) never is.
inline bool AreaConnectedToPlayer(int area)
{
    return IsArea(area) && areabyplayer[area];
}

void InitAreas();
void ConnectAreas();
void RecursiveConnect(int areanumber);
