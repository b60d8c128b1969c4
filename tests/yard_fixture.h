// Spawning from map codes and running one object's state machine, for the
// tests of the yard's props, hazards, barrels, bed and trucks, the ninjas,
// the serum containers and the distant bosses.
#pragma once

#include "play/tq_game.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "tests/play_fixture.h"

namespace yardtest {

// The object map code `code` makes on tile (x, y), as the level set-up does it.
inline objtype* Spawn(int code, int x, int y)
{
    playtest::SetCode(1, x, y, code);
    SpawnActorTile(x, y, code);
    return newobj;
}

// `n` frames of one tic for `ob` alone, while it lasts.
inline void Frames(objtype* ob, int n)
{
    tics = 1;
    for (int i = 0; i < n && ob->id; ++i)
        DoActor(ob);
}

} // namespace yardtest
