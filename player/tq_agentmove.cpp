// The player's movement: every change of its position goes through Thrust,
// which clips the move against walls, the moving push wall and blocking
// actors, then checks the tile it ends on. Also the level-start placement and
// the weapon-bob counters.
#include "player/tq_agent.h"

#include <cmath>
#include <cstdlib>

#include "actors/tq_act2.h"
#include "engine/qe_sd.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_gamestate.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_math.h"
#include "vxlib/vx_box.h"
#include "vxlib/vx_mat.h"
#include "vxlib/vx_vec.h"

namespace {

constexpr int kVictoryCode = 99;    // plane 1: the victory trigger
constexpr int kExitCode = 105;      // plane 1: the level exit
constexpr int kBlockerCode = 342;   // plane 1: an invisible blocker
constexpr int kSecretExitArea = AREATILE;  // plane 0 under an exit: to the secret level
constexpr fixed kDefaultActorDist = 0xd800;
constexpr fixed kBobStep = 0x1999;  // a tenth of a tile

// Does the moving push wall, on its own tile, reach into the box at (x, y)?
bool PushWallBlocks(fixed x, fixed y)
{
    const fixed pos = fixed(pwallpos) * 1024;
    const fixed trail = (63 - fixed(pwallpos)) * 1024;
    switch (pwalldir) {
    case di_north: return y - PLAYERSIZE <= fixed(pwally) * TILEGLOBAL + trail;
    case di_west: return x - PLAYERSIZE <= fixed(pwallx) * TILEGLOBAL + trail;
    case di_east: return x + PLAYERSIZE >= fixed(pwallx) * TILEGLOBAL + pos;
    case di_south: return y + PLAYERSIZE >= fixed(pwally) * TILEGLOBAL + pos;
    default: return true;
    }
}

// One bob counter's step: toward its top while rising, back to 0 after.
void StepBob(int16_t& bobber, boolean& falling, int top)
{
    bobber = int16_t(bobber + (falling ? -1 : 1));
    if (bobber > top || bobber <= 0)
        falling = !falling;
}

void SettleBob(int16_t& bobber, boolean& falling)
{
    if (bobber > 0)
        --bobber;
    if (falling && bobber == 0)
        falling = false;
}

} // namespace

bool BlocksPlayer(const objstruct* other)
{
    return (other->flags & (FL_SHOOTABLE | FL_BLOCKING)) != 0 && (other->flags & FL_UNBLOCKPLAYER) == 0;
}

bool TryMove(objstruct* ob, objstruct*& hitobj)
{
    int xl = (ob->x - PLAYERSIZE) >> TILESHIFT;
    int xh = (ob->x + PLAYERSIZE) >> TILESHIFT;
    int yl = (ob->y - PLAYERSIZE) >> TILESHIFT;
    int yh = (ob->y + PLAYERSIZE) >> TILESHIFT;

    for (int y = yl; y <= yh; ++y) {
        for (int x = xl; x <= xh; ++x) {
            // Maps need not have border walls, and noclip walks anywhere.
            if (!TileInMap(x, y))
                return false;
            if (actorat[x][y].isMarker()) {
                const bool movingPushWall = tilemap[x][y] == 127 && x == pwallx && y == pwally;
                if (!movingPushWall) {
                    Object_NewHitWall(ob, x, y);
                    return false;
                }
                if (PushWallBlocks(ob->x, ob->y))
                    return false;
            }
            if (MapCode(1, x, y) == kBlockerCode)
                return false;
        }
    }

    // Actors near the box: one tile further round, inside the map.
    if (xl > 0)
        --xl;
    if (xh <= MAPSIZE - 2)
        ++xh;
    if (yl > 0)
        --yl;
    if (yh <= MAPSIZE - 2)
        ++yh;
    for (int y = yl; y <= yh; ++y) {
        for (int x = xl; x <= xh; ++x) {
            objstruct* check = actorat[x][y].object();
            if (!check || check == player || !BlocksPlayer(check))
                continue;
            const fixed d = check->minactordist ? check->minactordist : kDefaultActorDist;
            if (std::abs(ob->x - check->x) <= d && std::abs(ob->y - check->y) <= d) {
                hitobj = check;
                return false;
            }
        }
    }
    return true;
}

void ClipMove(objstruct* ob, int32_t xmove, int32_t ymove)
{
    const fixed basex = ob->x, basey = ob->y;
    objstruct* hitobj = nullptr;

    ob->x = basex + xmove;
    ob->y = basey + ymove;
    if (TryMove(ob, hitobj))
        return;
    if (hitobj)
        hitobj->pushMove = vxlib::vec2i(xmove, ymove);

    // Noclip keeps two tiles off the low edges and inside tile 63 on the high.
    if (noclip && ob->x > 2 * TILEGLOBAL && ob->x <= 0x3effff && ob->y > 2 * TILEGLOBAL && ob->y <= 0x3effff)
        return;

    // Slide along what stopped the whole move.
    objstruct* ignored = nullptr;
    ob->x = basex + xmove;
    ob->y = basey;
    if (TryMove(ob, ignored))
        return;
    ob->x = basex;
    ob->y = basey + ymove;
    if (TryMove(ob, ignored))
        return;
    ob->x = basex;
    ob->y = basey;
}

void Thrust(int angle, int32_t speed)
{
    speed = SunkFloor::moveSpeed(speed);
    if (speed != 0)
        funnyticount = 0;
    thrustspeed += speed;
    if (speed > MAXTHRUST)
        speed = MAXTHRUST;

    using namespace vxlib;
    const double s = speed / 65536.0;
    Point4f move = (xform_rot(angle, 2) * vec4f(1, 0, 0, 0)) * s;

    // On a rolling level the sway pushes the player sideways, even standing.
    // The sway is kept between levels, so a still level must not slide by it.
    const bool rolling = LevelSpec::singleton()->roll != Roll::none;
    const double pitch = camobj && rolling ? camobj->pitchangle : 0.0;
    const Point4f up = xform_rot(pitch, 0) * vec4f(0, 0, 1, 0);
    const PointPair4f floorPlane = vec_pair(vec4f(0, 0, 0, 0), vec4f(0, 0, 1, 0));
    move = move - vec_proj(up, floorPlane) * 0.3;

    // Map y grows southward while angles count counter-clockwise from east.
    const int32_t xmove = int32_t(std::lround(move.v[0] * 65536));
    const int32_t ymove = int32_t(std::lround(-(move.v[1] * 65536)));
    ClipMove(player, xmove, ymove);

    const int tx = player->x >> TILESHIFT, ty = player->y >> TILESHIFT;
    player->tilex = word(tx);
    player->tiley = word(ty);
    player->areanumber = byte(TileArea(tx, ty));

    CampAlert::tryDisable();
    if (MapCode(1, tx, ty) == kVictoryCode)
        playstate = ex_victorious;
    WaterSplash::check();
    if (MapCode(1, tx, ty) == kExitCode)
        playstate = MapCode(0, tx, ty) == kSecretExitArea ? ex_secretlevel : ex_completed;
}

void SpawnPlayer(int tilex, int tiley, int dir)
{
    player->obclass = playerobj;
    player->active = ac_yes;
    player->tilex = word(tilex);
    player->tiley = word(tiley);
    player->x = (fixed(tilex) << TILESHIFT) + TILEGLOBAL / 2;
    player->y = (fixed(tiley) << TILESHIFT) + TILEGLOBAL / 2;
    player->state = &s_player;
    player->ticcount = 0;

    int angle = 90 - 90 * dir;
    if (angle < 0)
        angle += ANGLES;
    player->angle = int16_t(angle);
    player->fineangle = int16_t(angle * 10);
    // FL_STATELIGHT lights the player by its states' light values (the bow).
    player->flags = FL_NEVERMARK | FL_STATELIGHT | FL_ACTIVECINMODE;

    Thrust(0, 0);
    InitAreas();

    // A light-definition code beside the start tile gives a carried light.
    static constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& n : kNeighbours) {
        const int x = tilex + n[0], y = tiley + n[1];
        if (TileInMap(x, y) && LT_SpawnPlayerLight(MapCode(1, x, y)))
            break;
    }
}

void WeaponBobble_Update()
{
    const fixed walked = Math_Distance2(player->x, player->y, gamestate.bobberx, gamestate.bobbery);
    if (walked == 0) {
        SettleBob(gamestate.bobber, gamestate.bobdir);
        SettleBob(gamestate.bobber2, gamestate.bobdir2);
        return;
    }
    gamestate.bobberdist += walked;
    while (gamestate.bobberdist > kBobStep - 1) {
        StepBob(gamestate.bobber, gamestate.bobdir, 9);
        StepBob(gamestate.bobber2, gamestate.bobdir2, 19);
        gamestate.bobberdist -= kBobStep;
    }
}

void WaterSplash::check()
{
    // kept: never reset, so the first water tile of a level may not splash
    // when the last one of the previous level was water too.
    static int lastCode = 0;
    const int code = MapCode(2, player->tilex, player->tiley) & 0xff;
    if (code == lastCode || SunkFloor::enabled())
        return;
    if ((code == AnimWall::water1 || lastCode == AnimWall::water1) && !SD_ChannelPlaying(0))
        SD_PlaySound(SPLASHSND);
    lastCode = code;
}
