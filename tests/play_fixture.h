// A small empty level for the play tests: open floor of area 0, the player
// at a given tile, empty object, static and door lists.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/tq_act2.h"
#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/qe_rnd.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "player/tq_statusbar.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace playtest {

inline void SetCode(int plane, int x, int y, int code)
{
    mapsegs[plane][y * MAPSIZE + x] = uint16_t(code);
}

inline void FillArea(int x0, int y0, int x1, int y1, int area)
{
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            SetCode(0, x, y, AREATILE + area);
}

inline void PlacePlayer(int tx, int ty)
{
    player->tilex = word(tx);
    player->tiley = word(ty);
    player->x = (tx << 16) + 0x8000;
    player->y = (ty << 16) + 0x8000;
    player->areanumber = byte(TileArea(tx, ty));
}

// Statics read their sprites' hit boxes: the sample page file is loaded once.
inline void EnsurePageFile()
{
    if (PMPages)
        return;
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("vswap.qvd"), "vswap.qvd");
    PM_Startup();
}

// The shade tables, built once for the whole run.
inline void EnsureShadeTables()
{
    static bool built = false;
    if (!built)
        VBufInitTables();
    built = true;
}

// Resets every table the play code touches. The whole map is area 0; the
// game is the second difficulty.
inline void ResetLevel(int playerx = 32, int playery = 32)
{
    for (int p = 0; p < 3; ++p) {
        if (!mapsegs[p])
            mapsegs[p] = static_cast<word*>(std::calloc(MAPSIZE * MAPSIZE, sizeof(word)));
        std::memset(mapsegs[p], 0, MAPSIZE * MAPSIZE * sizeof(word));
    }
    // Statics read their sprites' hit boxes from the page file.
    EnsurePageFile();
    FillArea(0, 0, MAPSIZE - 1, MAPSIZE - 1, 0);
    std::memset(tilemap, 0, sizeof(tilemap));
    std::memset(wallpatch, 0, sizeof(wallpatch));
    std::memset(statat, 0, sizeof(statat));
    std::memset(statshapemap, 0, sizeof(statshapemap));
    std::memset(dirstatshapemap, 0, sizeof(dirstatshapemap));
    for (auto& col : actorat)
        for (auto& cell : col)
            cell = ActorCell();
    for (int id = 1; id <= 500; ++id)
        LT_DeleteLight(id);
    gamestate = gametype{};
    gamestate.ticscale = 1;
    // Not the easiest game, which quarters every hit the player takes.
    gamestate.difficulty = gd_easy;
    loadedgame = false;
    tics = 1;
    viewsize = 15;
    pwallstate = 0;
    InitActorList();
    InitDoorList();
    InitStaticList();
    PlacePlayer(playerx, playery);
    InitAreas();
}

// An actors test's level: the player in play at full health, nothing alerted
// or noisy, no boss bars, and the status bar hidden (no pictures are loaded).
inline void ResetActorLevel(int playerx, int playery)
{
    ResetLevel(playerx, playery);
    HealthMeter_Reset();
    gamestate.health = 100;
    ingame = true;
    viewsize = 21;
    playstate = ex_stillplaying;
    madenoise = 0;
    notargetmode = 0;
    CampAlert::tripped() = false;
    wakeHobos = 0;
    thrustspeed = 0;
    godmode = 0;
}

// Puts an object at (x, y) in tile units, its tile and area with it.
inline objtype* Place(objtype* ob, double x, double y)
{
    ob->x = fixed(x * 65536);
    ob->y = fixed(y * 65536);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
    ob->areanumber = byte(TileArea(ob->tilex, ob->tiley));
    return ob;
}

// The actor of class `cls` standing on tile (x, y), or null.
inline objtype* ActorAt(classtype cls, int x, int y)
{
    for (objtype* ob = player; ob; ob = ob->next)
        if (ob->obclass == cls && ob->x >> 16 == x && ob->y >> 16 == y)
            return ob;
    return nullptr;
}

// Draws rows of tiles from (x0, y0): '#' wall, '|' a door passed east-west
// at `doorPos`, '-' one passed north-south; anything else is floor.
inline void DrawTiles(int x0, int y0, const std::vector<std::string>& rows, uint16_t doorPos = 0)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int x = x0 + int(c), y = y0 + int(r);
            const char ch = rows[r][c];
            if (ch == '#') {
                tilemap[x][y] = 1;
                actorat[x][y] = ActorCell::Marker(1);
            } else if (ch == '|' || ch == '-') {
                SpawnDoor(x, y, ch == '|', dr_normal);
                doorposition[doornum - 1] = doorPos;
            }
        }
}

// Makes the next random byte the first of the table that `ok` accepts.
template <typename Pred>
inline bool NextRnd(Pred ok)
{
    for (int i = 0; i < 256; ++i) {
        rndindex = i;
        if (ok(US_RndT())) {
            rndindex = i;
            return true;
        }
    }
    return false;
}

// While it lives the status bar draws nothing: for tests that hurt or heal
// the player without the graphics the bar is drawn from.
class QuietStatusBar {
public:
    QuietStatusBar() { statusbarseam::SetBlit([](unsigned, int, int) {}); }
    ~QuietStatusBar() { statusbarseam::SetBlit(nullptr); }
    QuietStatusBar(const QuietStatusBar&) = delete;
    QuietStatusBar& operator=(const QuietStatusBar&) = delete;
};

inline int LiveLights()
{
    int n = 0;
    for (int id = 1; id <= 500; ++id)
        n += LT_GetLightById(id) != nullptr;
    return n;
}

} // namespace playtest
