// Area damage: explosions, sticky blasts and bodies burning to death.
#pragma once

#include "play/tq_state.h"

// Hurts every shootable actor within `tiles` tiles of `ob` (a square, cut at
// the map's edge) that it has a clear line to, and the camera object: the
// damage falls with the distance. `ob` and the one who fired it are spared.
void SplashDamage(objstruct* ob, int damage, damagetype dmgtype, int tiles);
// Think of the burning death: sets the surroundings alight every half second.
void T_FlameDeath(objstruct* ob);
