/*
 * Keeps the set of areas joined to the player's: a rebuild clears the set and floods outward from
 * the player's area through areaconnect, while the initial setup marks that one area alone.
 */
#include "play/tq_areas.h"

#include <cstring>

#include "play/tq_state.h"

uint8_t areaconnect[NUMAREAS][NUMAREAS];
bool areabyplayer[NUMAREAS];

void InitAreas()
{
    std::memset(areabyplayer, 0, sizeof(areabyplayer));
    if (IsArea(player->areanumber))
        areabyplayer[player->areanumber] = true;
}

void RecursiveConnect(int areanumber)
{
    // Depth is bounded by the 37 areas: each is marked before it is entered.
    for (int i = 0; i < NUMAREAS; ++i) {
        if (areaconnect[areanumber][i] && !areabyplayer[i]) {
            areabyplayer[i] = true;
            RecursiveConnect(i);
        }
    }
}

void ConnectAreas()
{
    std::memset(areabyplayer, 0, sizeof(areabyplayer));
    if (!IsArea(player->areanumber))
        return;
    // RecursiveConnect marks what it reaches, not its own argument, so the start is marked here.
    areabyplayer[player->areanumber] = true;
    RecursiveConnect(player->areanumber);
}
