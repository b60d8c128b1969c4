// The player's weapons: the start of a game and the arrows of the last shot
// that wait for the bow's reveal.
#include <algorithm>

#include "actors/tq_skelbin.h"
#include "play/tq_physics.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"

void ResetWeapons()
{
    for (int w = 0; w < wp_max; ++w) {
        gamestate.haveweapon[w] = w == wp_knife || w == wp_pistol;
        gamestate.ammo[w] = 0;
        gamestate.ammolimit[w] = int16_t(weapinfo[w].ammolimit1);
    }
    gamestate.weapon = gamestate.chosenweapon = wp_pistol;
    gamestate.ammo[wp_pistol] = 8;
    gamestate.attackframe = gamestate.attackcount = gamestate.weaponframe = 0;
    Phys_ParticleReset(gamestate.weaponshudder.particle);
}

namespace {

// The list as a saved game may hold it: the count kept to the four slots.
int RevealCount()
{
    return std::clamp(gamestate.skelbinatk_numoids, 0, 4);
}

} // namespace

void SkelbinAtk_Reveal()
{
    const int n = RevealCount();
    for (int i = 0; i < n; ++i) {
        const int oid = gamestate.skelbinatk_oids[i];
        if (oid >= 0 && oid < MAXACTORS && objlist[oid].id != 0 && objlist[oid].obclass == skelbinobj)
            SkelbinProjectile_Reveal(&objlist[oid]);
    }
}

void SkelbinAtk_ObjRemoved(objstruct* ob)
{
    const int gone = int(ob - objlist);
    int* first = gamestate.skelbinatk_oids;
    int* last = std::remove(first, first + RevealCount(), gone);
    gamestate.skelbinatk_numoids = int(last - first);
}
