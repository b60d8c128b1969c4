// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <cstdio>
#include <cstdlib>

#include "engine/tq_checksum.h"

#include "actors/tq_act2.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_math.h"
#include "vxlib/vx_fixed.h"

// PLACEHOLDER: no health bars are kept yet; their saved-game section is
// four unused bars (84 bytes each), summed as one block.
namespace {
constexpr size_t kHealthMeterBytes = 4 * 84;
}
int HealthMeter_SaveTheGame(FILE* file, int checksum)
{
    const byte bars[kHealthMeterBytes] = {};
    std::fwrite(bars, 1, sizeof bars, file);
    return DoChecksum(bars, int(sizeof bars), checksum);
}
int HealthMeter_LoadTheGame(FILE* file, int checksum)
{
    byte bars[kHealthMeterBytes] = {};
    if (std::fread(bars, 1, sizeof bars, file) != sizeof bars)
        return checksum;
    return DoChecksum(bars, int(sizeof bars), checksum);
}

// PLACEHOLDER: the debug keys switch it.
bool noclip = false;

// PLACEHOLDER: weapons. No bow tables yet, so every weapon stays in s_player
// and firing does nothing.
void CheckWeaponChange() {}
void Cmd_Fire() {}
bool ArrowAttack::begin(objstruct*)
{
    return false;
}
bool ArrowAttack::isIdleOrHeld(objstruct*)
{
    return false;
}

// PLACEHOLDER: the use action does only doors and push walls, enough to walk
// a level through.
void Cmd_Use()
{
    const int angle = player->angle;
    int dir = di_east, dx = 1, dy = 0;
    if (angle >= 45 && angle < 135) {
        dir = di_north, dx = 0, dy = -1;
    } else if (angle >= 135 && angle < 225) {
        dir = di_west, dx = -1, dy = 0;
    } else if (angle >= 225 && angle <= 315) {
        dir = di_south, dx = 0, dy = 1;
    }
    const int x = player->tilex + dx, y = player->tiley + dy;
    if (!TileInMap(x, y))
        return;
    if (MapCode(1, x, y) == 98) {
        if (!(gamestate.tilestates[x][y].flags & TF_SWITCHOPERATED))
            PushWall(x, y, dir);
        return;
    }
    if ((tilemap[x][y] & 0x80) && !buttonheld[bt_use]) {
        buttonheld[bt_use] = true;
        OperateDoor(tilemap[x][y] & 0x7f);
    }
}

// PLACEHOLDER: object utilities (the walls an object ran into).
void Object_ResetHitWalls(objstruct* ob)
{
    ob->u.player.numHitWalls = 0;
}
void Object_NewHitWall(objstruct* ob, int x, int y)
{
    playerobjdata& p = ob->u.player;
    for (int i = 0; i < p.numHitWalls; ++i)
        if (p.hitWalls[i].v[0] == x && p.hitWalls[i].v[1] == y)
            return;
    if (p.numHitWalls < 2)
        p.hitWalls[p.numHitWalls++] = vxlib::vec2i(x, y);
}

// PLACEHOLDER: the voice companion notes that the player walked.
void CorvaneVoice_Thrust(objstruct* voice, int speed)
{
    if (voice->obclass != corvaneobj)
        return;
    voice->u.corvanevoice.gotThrust = true;
    voice->u.corvanevoice.thrustSpeed = speed;
}

// PLACEHOLDER: no camp alert yet.
void CampAlert::tryDisable() {}

// PLACEHOLDER: no carried lights yet.
bool LT_SpawnPlayerLight(int)
{
    return false;
}

// PLACEHOLDER: the item table comes with the pick-ups. Until then the player
// takes every bonus item off the floor with a flash; other actors leave it.
void GetBonus(objstruct* ob, statobj_t* check)
{
    if (ob != player || !(check->flags & FL_BONUS))
        return;
    StartBonusFlash();
    RemoveStatic(check->tilex, check->tiley, check);
}
void BurnPlayer() {}
void GivePoints(int points)
{
    gamestate.score += points;
}
