// Level set-up from the map planes, and the game loop that moves from level
// to level.
#include "play/tq_game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_portal.h"
#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_cafile.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_fizzle.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "engine/tq_safefile.h"
#include "engine/tq_savegame.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_autoplay.h"
#include "play/tq_levelinfo.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_spawntable.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_parallax.h"

// Builds a level from the cached map planes and runs the loop that plays levels in turn.
// SetupGameLevel turns plane 0 into walls and doors, ScanInfoPlane hands the plane-1 codes to
// SpawnActorTile, and a last pass adds lamp lights, opens ambush tiles and links switches.
// GameLoop calls it for a fresh level, snapshots the start through LevelStartRecall, plays, and
// chooses what follows from playstate; Died loads that snapshot again. They share the globals
// gamestate, tilemap, actorat and newobj, so resets must precede spawns. The demo functions at the
// end use the same set-up to record one level.
uint16_t ffDataTopLeft, ffDataTopRight, ffDataBottomRight, ffDataBottomLeft;
byte allowvismap[MAPSIZE][MAPSIZE];
objstruct* wallactormap[MAPSIZE][MAPSIZE];
bool demorecord = false;

bool ingame = false;
bool fizzlein = false;
bool tarvokflag = false;
fixed tarvokx, tarvoky;
int16_t tarvokangle;
int32_t lastgamemusicoffset;

namespace {

constexpr int kRelicMap = 20;
constexpr int kLampWall = 20;
constexpr int kAmbushTile = 106;
constexpr int kSwitchPatch = 128;
constexpr int kPushWallCode = 98;
constexpr int kConveyorSwitch = 99;
constexpr int kConveyorMap = 12;

// Returns a reference, so callers can rewrite the cached plane in place. The planes are stored row
// by row: x 3, y 2 lies at 2 * MAPSIZE + 3, while tilemap and the other tile arrays are indexed
// [x][y].
word& PlaneCode(int plane, int x, int y)
{
    return mapsegs[plane][y * MAPSIZE + x];
}

// Takes the level data out of a corner cell, filling it from its neighbour.
uint16_t TakeCorner(int x, int y, int nx, int ny)
{
    // Read before the next line overwrites the cell. The later passes over plane 0 then meet an
    // ordinary tile copied from the neighbour, not level data posing as a wall or door.
    const uint16_t data = PlaneCode(0, x, y);
    PlaneCode(0, x, y) = PlaneCode(0, nx, ny);
    return data;
}

// Doors count as solid too, since their tilemap bytes are not zero.
bool Solid(int x, int y)
{
    return tilemap[x][y] != 0;
}

void SpawnLampLights(int x, int y)
{
    // The light goes into the open neighbour, pulled towards the lamp: for direction (1, 0) it
    // stands at 0.1, 0.5 of the tile to the right, for (-1, 0) at 0.9, 0.5 of the tile to the
    // left. Neighbours off the map or solid get none.
    static constexpr int kDirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : kDirs) {
        const int nx = x + d[0], ny = y + d[1];
        if (TileInMap(nx, ny) && !Solid(nx, ny))
            LT_SpawnWorldLight(0.5 - 0.4 * d[0], 0.5 - 0.4 * d[1], nx, ny, 513, false);
    }
}

// Marks what a wall switch drives.
void MarkSwitchTargets(int x, int y)
{
    // Needs the doors spawned and tilestates cleared beforehand, because it writes its marks into
    // both.
    for (const SwitchTarget& t : GetSwitchChain(x, y)) {
        const int tx = t.pos[0], ty = t.pos[1];
        const word code = PlaneCode(1, tx, ty);
        if (code == kConveyorSwitch && gamestate.mapon == kConveyorMap) {
            // skipped: the conveyor's own switch
        } else if (code == kPushWallCode) {
            // ORed in, so other bits of the tile's flags survive.
            gamestate.tilestates[tx][ty].flags |= TF_SWITCHOPERATED;
        } else {
            // A door's tile byte has bit 7 set and the door number in the low seven bits: 0x83 is
            // door 3. The test against doornum keeps the write inside the doors spawned on this
            // level; a target that is no door is passed over.
            const int door = tilemap[tx][ty] & 0x7F;
            if ((tilemap[tx][ty] & 0x80) && door < doornum)
                doorobjlist[door].switchoperated = true;
        }
    }
}

bool Allowed(spawntable::Gate gate)
{
    // Difficulty 2 lets medium rows through but not hard ones; from 3 on everything passes.
    switch (gate) {
    case spawntable::Gate::plain: return true;
    case spawntable::Gate::medium: return gamestate.difficulty > 1;
    case spawntable::Gate::hard: return gamestate.difficulty > 2;
    }
    // Reached only by a value outside the enum, which spawns nothing.
    return false;
}

void SpawnRegistered(const AnyActor_t* reg, int x, int y, int code)
{
    // The spawner that takes the code is preferred. With neither spawner set, the function must
    // leave before touching newobj, which would still point at some earlier actor.
    if (reg->actorSpawnEx)
        reg->actorSpawnEx(code, x, y);
    else if (reg->actorSpawn)
        reg->actorSpawn(x, y);
    else
        return;
    // Relies on the spawner having left its new actor in newobj.
    newobj->sproffset = reg->actorSprOffset;
    newobj->tile = word(code);
}

void DrawCounters()
{
    DrawKeys();
    DrawWeapon();
    DrawAmmo();
    DrawHealth();
    DrawFace();
    DrawCoins();
    DrawScore();
}

void FadeOutSteps(int steps)
{
    VL_FadeOut(0, 255, 0, 0, 0, steps);
}

// The death turn: towards the killer, or a half turn without one.
void TurnToKiller()
{
    // C++'s % keeps the sign, so 360 is added and the remainder taken again: -90 becomes 270.
    camobj->angle = int16_t((camobj->angle % 360 + 360) % 360);
    int target;
    if (killerobj) {
        // Map y grows downwards while angles grow anticlockwise, hence the swapped order of the y
        // difference. A killer straight up the map gives pi / 2, so 90 degrees.
        double a = std::atan2(double(camobj->y - killerobj->y), double(killerobj->x - camobj->x));
        if (a < 0)
            a += 2 * M_PI;
        target = int(a / (2 * M_PI) * 360.0);
        // Guards the case where rounding in the division yields a full 360, a value the loop below
        // could never reach.
        if (target > 359)
            target -= 360;
    } else {
        target = camobj->angle + 180;
        if (target > 359)
            target -= 360;
    }
    int angle = camobj->angle;
    while (angle != target) {
        // Both distances are taken round the circle. From 350 to 10, up is 20 and down is 340, so
        // the view turns up through 0; at exactly 180 each way it turns down.
        const int up = (target - angle + 360) % 360;    // distance turning up
        const int down = (angle - target + 360) % 360;  // distance turning down
        // Two degrees a tic, cut to the remaining distance below, so the angle lands on the target
        // exactly and the loop can end.
        const int step = 2 * int(tics);
        if (up < down)
            angle += up < step ? up : step;
        else
            angle -= down < step ? down : step;
        // Brings the angle back into 0..359 after crossing zero, the range that target and the
        // distance formulas assume.
        angle = (angle % 360 + 360) % 360;
        camobj->angle = int16_t(angle);
        camobj->fineangle = int16_t(angle * FINEANGLES / ANGLES);
        ThreeDRefresh();
        // Measures the frame just drawn, so the next step matches the time it took.
        CalcTics();
    }
}

} // namespace

// ---- Level set-up -----------------------------------------------------------

int GetFeatureFlags()
{
    // Holds the current level's word only after SetupGameLevel has emptied the corner cells; the
    // scan of plane 1 depends on that order.
    return ffDataTopRight & 0xFFFF;
}

// The last of the neighbours right, up, down and left with an area code
// wins. Neighbours off the map are not looked at; with none the tile keeps
// the marker, which is no area.
void OpenAmbushTile(int x, int y)
{
    tilemap[x][y] = 0;
    // Cleared only while it is still the marker, so an actor that already occupies the cell is
    // kept.
    if (actorat[x][y] == ActorCell::Marker(kAmbushTile))
        actorat[x][y] = ActorCell();
    static constexpr int kOrder[4][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    for (const auto& d : kOrder) {
        const int nx = x + d[0], ny = y + d[1];
        // Codes above 106 are floor areas. With 108 to the right and 110 to the left the tile ends
        // as 110. The result is written to plane 0, so an ambush tile opened later can take its
        // area from this one.
        if (TileInMap(nx, ny) && PlaneCode(0, nx, ny) > kAmbushTile)
            PlaneCode(0, x, y) = PlaneCode(0, nx, ny);
    }
}

uint16_t RemapObjOnLevel(uint16_t code)
{
    // Only these maps use the alternative meanings; elsewhere the code goes through unchanged.
    switch (gamestate.mapon) {
    case 10: case 11: case 12: case 13: case 14: case 16: break;
    default: return code;
    }
    // Each pair is the first of four consecutive codes and the first of their replacements,
    // keeping the offset: 190 is 2 past 188 and becomes 516. The replacements lie outside all the
    // source runs, so a second pass would change nothing.
    static constexpr uint16_t kRuns[6][2] = {{188, 514}, {152, 518}, {116, 522}, {192, 526}, {156, 530}, {120, 534}};
    for (const auto& r : kRuns)
        if (code >= r[0] && code < r[0] + 4)
            return uint16_t(r[1] + (code - r[0]));
    return code;
}

void SpawnActorTile(int x, int y, int code)
{
    using spawntable::Act;
    // Codes claimed twice go to the registry first.
    if (AnyActor_IsReg(code)) {
        SpawnRegistered(AnyActor_Get(code), x, y, code);
        return;
    }
    const spawntable::Row* row = spawntable::Find(code);
    if (!row) {
        // A code in neither the registry nor the table is handed on as a world light of that code.
        LT_SpawnWorldLight(0.5, 0.5, x, y, code, false);
        return;
    }
    if (!Allowed(row->gate))
        return;
    // The row turns a run of codes into numbers counting up or down: a base of 100 with sign -1
    // would make code 97 into 3. `dir` is the place within the run, so a row starting at 19 gives
    // code 21 the direction 2.
    const int number = row->base + row->sign * code;
    const int dir = code - row->lo;
    LevelSpec* level = LevelSpec::singleton();
    switch (row->act) {
    case Act::staticObj: SpawnStatic(x, y, number); break;
    case Act::rollSky: level->roll = Roll::sky; break;
    case Act::rollWorld: level->roll = Roll::world; break;
    case Act::skyBox: level->skyBoxId = number; break;
    case Act::player: SpawnPlayer(x, y, dir); break;
    case Act::pushWallMarker:
        // The total is part of the saved gamestate, so with loadedgame set the marker is not
        // counted a second time.
        if (!loadedgame)
            ++gamestate.secrettotal;
        break;
    case Act::veltraneContainer: VeltraneContainer::spawnStand(x, y, code); break;
    case Act::veltraneSoldier: VeltraneSoldier::spawnStand(x, y, 0); break;
    case Act::angel: SpawnAngel(x, y); break;
    case Act::stand: SpawnStand(row->enemy, x, y, dir); break;
    case Act::patrol: SpawnPatrol(row->enemy, x, y, dir); break;
    // Passes -1 where the other standing enemies pass a direction.
    case Act::snoozeStand: SpawnStand(row->enemy, x, y, -1); break;
    case Act::deadGuard: SpawnDeadGuard(x, y); break;
    case Act::enemyEntry: SpawnEnemyEntry(x, y); break;
    case Act::pigPatrol: SpawnPatrol(en_pig, x, y, number); break;
    case Act::ravelle: SpawnRavelle(x, y); break;
    case Act::druvek: SpawnDruvek(x, y); break;
    case Act::tillock: SpawnTillock(x, y); break;
    case Act::toxicPool: SpawnToxicPool(x, y); break;
    case Act::trashCan:
        SpawnStand(en_trashcan, x, y, 0);
        // These fields are patched after the spawn, so nothing that spawns another actor may come
        // between it and these lines.
        newobj->state = TrashCan_States(code);
        newobj->actorsize = 0x2000;
        newobj->drawpri = 1;
        newobj->flags |= FL_PROJHITSHAPE;
        break;
    case Act::metalBlock:
        SpawnMetalBlock(code, x, y);
        newobj->flags |= FL_ALWAYSPROJHITSHAPE;
        break;
    case Act::portal: SpawnPortal(code, x, y); break;
    case Act::steelArrow:
        SpawnSteelArrow(code, x, y);
        newobj->flags |= FL_ALWAYSPROJHITSHAPE;
        break;
    case Act::veltraneBatch: VeltraneBatch::spawn(x, y); break;
    case Act::dayTime:
        level->setDayTime();
        LT_SpawnAreaLights();
        LT_SpawnWorldLight(0.5, 0.5, x, y, 512, false);
        break;
    case Act::nightTime:
        level->setNightTime();
        // The flag comes from the top right corner cell, so the night light depends on the level
        // data as well as on this code.
        if (GetFeatureFlags() & 0x200)
            LT_SpawnWorldLight(0.5, 0.5, x, y, 539, false);
        break;
    case Act::ninjaStand: Ninja::spawnStand(x, y, dir); break;
    case Act::ninjaPatrol: Ninja::spawnPatrol(x, y, dir); break;
    case Act::bowNinjaStand: BowNinja::spawnStand(x, y, dir); break;
    case Act::bowNinjaPatrol: BowNinja::spawnPatrol(x, y, dir); break;
    case Act::spotlight: Spotlight::spawnPatrol(x, y, dir); break;
    case Act::rocketSoldier: RocketSoldier::spawnStand(x, y, 0); break;
    case Act::nothing: break;
    case Act::blinkingLights:
        if (BlinkingLights::enabled())
            BlinkingLights::spawnObject();
        break;
    }
}

void ScanInfoPlane()
{
    *LevelSpec::singleton() = LevelSpec();
    // Done for the whole plane before the first spawn, so later readers of plane 1, such as
    // MarkSwitchTargets, see the remapped codes whatever the scan order.
    for (int i = 0; i < MAPSIZE * MAPSIZE; ++i)
        mapsegs[1][i] = RemapObjOnLevel(mapsegs[1][i]);
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x)
            if (const word code = PlaneCode(1, x, y))
                SpawnActorTile(x, y, code);
    SpawnActorTile(0, 0, 538);
    CorvaneVoice_Spawn();
    // Must directly follow the spawn, while newobj is still that object. It is kept as an index
    // into objlist, not as a pointer.
    player->u.player.corvaneVoiceObjNum = int32_t(newobj - objlist);
    if (GetFeatureFlags() & 0x40) {
        LoadSkyBox(0);
        LoadSkyBox(1);
    }
}

void SetupGameLevel()
{
    // A loaded game brings its own counters, so they are zeroed for a fresh level only. The totals
    // must be at zero before ScanInfoPlane, which counts them up as it spawns.
    if (!loadedgame) {
        facecount = 0;
        pwallstate = 0;
        pwallpos = 0;
        gamestate.blocked_area = 0;
        gamestate.PrevLoopTimeCount = 0;
        gamestate.secretcount = gamestate.treasurecount = gamestate.hostagecount = gamestate.killcount = 0;
        gamestate.secrettotal = gamestate.treasuretotal = gamestate.hostagetotal = gamestate.killtotal = 0;
        gamestate.TimeCount = 0;
        LastAttacker = nullptr;
        killerobj = nullptr;
    }

    // Comes before any spawning, so that random draws made during set-up repeat as well when a
    // demo is recorded.
    US_InitRndT(!demorecord);

    // CA_CacheMap ends with a clear message when the map is absent.
    CA_CacheMap(gamestate.mapon + 10 * gamestate.episode);
    // This is the global mapon, not gamestate.mapon: in episode 1, level 3 is cached as map 13,
    // and the global comes down by 10.
    mapon -= 10 * gamestate.episode;

    // Has to run before plane 0 is read into tilemap.
    ffDataTopLeft = TakeCorner(0, 0, 1, 0);
    ffDataTopRight = TakeCorner(63, 0, 63, 1);
    ffDataBottomRight = TakeCorner(63, 63, 62, 63);
    ffDataBottomLeft = TakeCorner(0, 63, 0, 62);

    LT_ResetWorld();

    std::memset(tilemap, 0, sizeof tilemap);
    std::memset(wallpatch, 0, sizeof wallpatch);
    for (auto& col : actorat)
        for (auto& cell : col)
            cell = ActorCell();
    std::memset(statshapemap, 0, sizeof statshapemap);
    std::memset(dirstatshapemap, 0, sizeof dirstatshapemap);
    std::memset(wallactormap, 0, sizeof wallactormap);
    std::memset(statat, 0, sizeof statat);
    // Saved with the game but never rebuilt: a new level starts with none.
    std::memset(allowvismap, 0, sizeof allowvismap);

    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            const word code = PlaneCode(0, x, y);
            // Codes up to 106 are walls, doors and ambush markers, and fit a byte; larger ones are
            // floor areas and leave the tile at 0.
            if (code <= kAmbushTile) {
                tilemap[x][y] = byte(code);
                actorat[x][y] = ActorCell::Marker(code);
                const word patch = PlaneCode(2, x, y);
                // A larger plane-2 value is no patch and is left out. On open floor plane 2 is not
                // read as a patch at all; the last pass looks there for 188 instead.
                if (patch <= kSwitchPatch)
                    wallpatch[x][y] = byte(patch);
            }
        }

    InitActorList();
    Portal_ResetTransport();
    InitDoorList();
    InitStaticList();
    LT_ResetLights();
    std::memset(gamestate.tilestates, 0, sizeof gamestate.tilestates);

    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            const word code = PlaneCode(0, x, y);
            // Even codes are vertical doors and odd ones horizontal, both numbered from 0: 90 and
            // 91 give 0, 104 and 105 give 7.
            if (code >= 90 && code <= 105) {
                const bool vertical = code % 2 == 0;
                SpawnDoor(x, y, vertical, vertical ? (code - 90) / 2 : (code - 91) / 2);
            }
        }

    // Needs the cleared lists and the doors from above.
    ScanInfoPlane();
    // Without a start the player object is no player: the first door that
    // joins area 0 would end the game far from the cause.
    if (player->obclass != playerobj) {
        // Uses the same index as CA_CacheMap; %.16s bounds the name in case it carries no
        // terminator.
        const maptype* header = mapheaderseg[gamestate.mapon + 10 * gamestate.episode];
        Quit("SetupGameLevel: map %i (%.16s) has no player start!", gamestate.mapon, header ? header->name : "");
    }

    // Runs after the spawns, so ambush tiles keep their marker throughout ScanInfoPlane, and the
    // doors that switches refer to exist.
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            if (tilemap[x][y] == kLampWall)
                SpawnLampLights(x, y);
            else if (!Solid(x, y) && (PlaneCode(2, x, y) & 0xFF) == 188)
                LT_SpawnWorldLight(0.5, 0.5, x, y, 540, false);
            if (PlaneCode(0, x, y) == kAmbushTile)
                OpenAmbushTile(x, y);
            if (wallpatch[x][y] == kSwitchPatch)
                MarkSwitchTargets(x, y);
        }

    CA_LoadAllSounds();
}

// ---- Game loop ----------------------------------------------------------------

namespace SecretLevel {

// Changes `mapon` only when it returns true. With from 4 and to 15, the secret exit of 4 leads to
// 15, and leaving 15 by any exit leads to 5.
bool nextLevel(int from, int to, int16_t& mapon)
{
    if (mapon == to) {
        mapon = int16_t(from + 1);
        return true;
    }
    if (mapon == from && playstate == ex_secretlevel) {
        mapon = int16_t(to);
        return true;
    }
    return false;
}

// The || stops at the first match, so a number just changed is not tested against the second pair.
// On false the caller steps to the next map itself.
bool nextLevelAny(int16_t& mapon)
{
    return nextLevel(4, 15, mapon) || nextLevel(12, 16, mapon);
}

} // namespace SecretLevel

namespace LevelStartRecall {

std::string fileName()
{
    char name[300];
    if (configdir[0])
        std::snprintf(name, sizeof name, "%s/savegamlev%d.qvd", configdir, int(gamestate.mapon));
    else
        std::snprintf(name, sizeof name, "savegamlev%d.qvd", int(gamestate.mapon));
    return name;
}

void save()
{
    const std::string name = fileName();
    // A snapshot that cannot be written leaves none: the one of an earlier
    // visit would rewind a death to another game.
    if (!SafeWriteFile(name, [](FILE* file) { return SaveTheGame(file, nullptr, 0, 0); }))
        std::remove(name.c_str());
}

void load()
{
    FILE* file = std::fopen(fileName().c_str(), "rb");
    // Without a snapshot the values that Died has just reset stand, and GameLoop builds the level
    // afresh unless loadedgame is set.
    if (!file)
        return;
    LoadTheGame(file, 0, 0);
    std::fclose(file);
}

} // namespace LevelStartRecall

void ResetPlayerEffects()
{
    PL_ResetGasAttack();
    TimeWarp_SetEnabled(false);
    gamestate.brassick_timer = 0;
    gamestate.brassick_suicide = false;
    EmpBlackOut_End();
    HealthMeter_Reset();
}

void Died()
{
    // Time goes back to normal first, so the turn and the death sound do not run slowed.
    ScaleTime(1);
    SD_SetSlowEffect(false);
    // Starts at player and follows the links from there.
    for (objtype* ob = player; ob; ob = ob->next)
        Object_StopSoundPosChannel(ob);

    // A death while the screen is black would hide the turn, so one frame is drawn and faded in
    // first.
    if (screenfaded) {
        ThreeDRefresh();
        VL_FadeIn(0, 255, gamepal, 30);
    }

    // Put away before the turn draws its frames.
    gamestate.weapon = wp_none;
    // killerobj may be null, as in TurnToKiller, and is tested before its flags are read.
    SD_PlaySound(killerobj && (killerobj->flags & FL_SPECIALPLAYERDIE) ? CORVANENOOOSND : PLAYERDEATHSND);

    TurnToKiller();

    FinishPaletteShifts();
    VL_BarScaledCoord(viewscreenx, viewscreeny, viewwidth, viewheight, 4);
    IN_ClearKeysDown();
    FizzleFade(screen.swsurf, screen.buf, viewscreenx, viewscreeny, unsigned(viewwidth), unsigned(viewheight), 70,
               false);
    IN_UserInput(100);
    SD_WaitSoundDone();
    SD_StopDigitized();

    // These values count when no snapshot can be loaded; one that loads replaces them, which is
    // why the load comes after all the resets.
    madenoise = 0;
    gamestate.coins = 0;
    gamestate.mincoins = 0;
    gamestate.atmcoins = 0;
    gamestate.drainhptimes = 0;
    gamestate.oxygen = 0;
    Oxygen::reset();
    gamestate.health = gamestate.mapon == 0 ? 1 : 100;
    gamestate.armor = 0;
    ResetWeapons();
    ResetMessages();
    gamestate.keys = 0;
    pwallstate = 0;
    pwallpos = 0;
    ResetPlayerEffects();
    std::memset(&gamestate.scroll, 0, sizeof gamestate.scroll);

    LevelStartRecall::load();

    if (viewsize <= 20) {
        DrawCounters();
    } else if (viewsize == 22) {
        NewViewSize(gamestate.oldviewsize);
        DrawPlayScreen(viewsize);
    }
}

void GameLoop()
{
// Entered again when a game is started or loaded during play; it repaints the screen and forgets
// an earlier death.
restart:
    SD_StopDigitized();
    SETFONTCOLOR(0, 15);
    FadeOutSteps(30);
    DrawPlayScreen(viewsize);
    bool died = false;

    for (;;) {
        // Level start.
        if (!loadedgame)
            gamestate.score = gamestate.oldscore;
        if (!died || viewsize <= 20)
            DrawScore();

        startgame = false;
        // Remembered here because loadedgame is cleared further down, before the last use of the
        // choice.
        const bool loading = loadedgame;
        if (!loading) {
            SetupGameLevel();
            // Taken before the first frame is played, so a death returns to the untouched level.
            LevelStartRecall::save();
        }
        if (gamestate.mapon == kRelicMap) {
            GiveKey(1);
            DrawKeys();
        }

        ingame = true;
        if (loading) {
            ContinueMusic(lastgamemusicoffset);
            loadedgame = false;
        } else {
            StartMusic();
        }
        if (!died)
            PreloadGraphics();
        else
            fizzlein = true;
        DrawLevel();

        for (;;) {
            // PlayLoop returns both when the level ends and when the relic is taken; only the
            // second goes round this inner loop.
            PlayLoop();
            if (!tarvokflag)
                break;
            // The relic: straight on to map 20, at the place it was taken.
            SD_StopSound();
            SD_PlaySound(GETTARVOKSND);
            if (DigiMode != sds_Off)
                Clock_Delay(150 * 100 / 7);
            else
                SD_WaitSoundDone();
            SD_StopDigitized();
            // Banks the points so far, so a death on map 20 does not take them away.
            gamestate.oldscore = gamestate.score;
            gamestate.mapon = kRelicMap;
            SetupGameLevel();
            StartMusic();
            // Set-up has put the player at the map's own start, so the remembered place must be
            // written after it.
            player->x = tarvokx;
            player->y = tarvoky;
            player->angle = tarvokangle;
            player->fineangle = int16_t(tarvokangle * FINEANGLES / ANGLES);
            // Must be cleared, or the next return of PlayLoop would be taken for the relic again.
            tarvokflag = false;
            Thrust(0, 0);
            // The snapshot of this map is written here too: a death on it
            // must not rewind to one left by another game.
            LevelStartRecall::save();
        }

        StopMusic();
        ingame = false;
        if (demorecord && playstate != ex_warped)
            FinishDemoRecord();

        // A game started or loaded from within play makes the old playstate meaningless, so the
        // switch below is skipped.
        if (startgame || loadedgame)
            goto restart;

        died = false;
        switch (playstate) {
        case ex_completed:
        case ex_secretlevel:
            DrawPlayScreen(viewsize);
            gamestate.keys = 0;
            gamestate.mincoins = 0;
            ResetMessages();
            HealthMeter_Reset();
            PL_ResetGasAttack();
            DrawKeys();
            FadeOutSteps(30);
            SD_StopDigitized();
            LevelCompleted();
            EndText(0);
            DrawPlayScreen(viewsize);
            // Read after LevelCompleted, so points added there are kept too.
            gamestate.oldscore = gamestate.score;
            if (!SecretLevel::nextLevelAny(gamestate.mapon))
                ++gamestate.mapon;
            break;
        case ex_died:
            Died();
            // Makes the next round fizzle in and skip the graphics preload.
            died = true;
            break;
        case ex_victorious:
            DrawPlayScreen(viewsize);
            FadeOutSteps(200);
            SD_StopDigitized();
            Victory();
            SD_StopDigitized();
            CheckHighScore(gamestate.score, uint16_t(gamestate.mapon + 1));
            RestoreViewScoresItem();
            // The only way out of GameLoop.
            return;
        // mapon is left alone, so the loop starts whichever map it now names.
        default:
            DrawPlayScreen(viewsize);
            SD_StopDigitized();
            break;
        }
    }
}

// ---- Demo recording -----------------------------------------------------------

int8_t* demobuffer = nullptr;
int8_t* demoptr = nullptr;
int8_t* lastdemoptr = nullptr;
bool demoplayback = false;

namespace {

// A prompt's answer as a number: blanks skipped, digits up to the first
// other character, 0 when there are none.
int ReadDecimal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    int n = 0;
    // The bound stops long input before n can overflow: the largest result is 999999. "12a" gives
    // 12 and "-3" gives 0.
    for (; *text >= '0' && *text <= '9' && n < 100000; ++text)
        n = n * 10 + (*text - '0');
    return n;
}

// A prompt in a window of `w` cells, in font 0, black on white.
void DemoPrompt(uint16_t w, const char* text)
{
    CenterWindow(w, 3);
    PrintY = word(PrintY - 6);
    fontnumber = 0;
    SETFONTCOLOR(0, 15);
    US_Print(text);
    VH_UpdateScreen();
}

void FadeOutDemo() { VL_FadeOut(0, 255, 0, 0, 0, 30); }
void FadeInDemo() { VL_FadeIn(0, 255, gamepal, 30); }

} // namespace

void StartDemoRecord(int levelnumber)
{
    // Drops a buffer left by an earlier recording; free accepts null.
    std::free(demobuffer);
    // Zeroed: the header's length is only filled in at the end.
    demobuffer = static_cast<int8_t*>(std::calloc(kDemoBufferSize, 1));
    if (!demobuffer)
        Quit("Out of memory at %s:%i", "tq_game", __LINE__);
    demoptr = demobuffer;
    lastdemoptr = demobuffer + kDemoBufferSize;
    *demoptr = int8_t(levelnumber & 0xFF);
    // The header is four bytes: the level here, then the length, filled in by FinishDemoRecord.
    demoptr += 4;
    demorecord = true;
}

void FinishDemoRecord()
{
    demorecord = false;
    if (!demobuffer)
        return;
    // Counts the header too. A length of 300 is stored as 44 and 1, low byte first; the buffer's
    // 8192 bytes fit in two, so the last header byte stays 0.
    const int32_t length = int32_t(demoptr - demobuffer);
    demobuffer[1] = int8_t(length & 0xFF);
    demobuffer[2] = int8_t((length >> 8) & 0xFF);
    demobuffer[3] = 0;

    FadeInDemo();
    DemoPrompt(24, " Demo number (0-9): ");
    // Leaving the prompt without an answer discards the recording, while an empty answer reads as
    // 0.
    if (US_LineInput(PrintX, PrintY, str, nullptr, true, 1, 0)) {
        const int number = ReadDecimal(str);
        if (number >= 0 && number <= 9) {
            demoname[4] = char('0' + number);
            CA_WriteFile(demoname, demobuffer, length);
        }
    }
    std::free(demobuffer);
    // Nulled so that the next StartDemoRecord does not free the buffer twice.
    demobuffer = demoptr = lastdemoptr = nullptr;
}

void RecordDemo()
{
    CA_CacheGrChunk(STARTFONT);
    DemoPrompt(26, "  Demo which level(1-21): ");
    FadeInDemo();
    if (!US_LineInput(PrintX, PrintY, str, nullptr, true, 2, 0))
        return;
    // Levels are typed from 1 but counted from 0. Empty input becomes -1 and is turned away below.
    const int level = ReadDecimal(str) - 1;
    if (level < 0 || level > 20)
        return;

    FadeOutDemo();
    NewGame(3, 0);
    // Set after NewGame, which writes gamestate.
    gamestate.mapon = int16_t(level);
    // Sets demorecord before SetupGameLevel runs, which is what starts the random table at its
    // head.
    StartDemoRecord(level);
    DrawPlayScreen(0);
    FadeInDemo();
    startgame = false;
    demorecord = true;
    SetupGameLevel();
    StartMusic();
    if (usedoublebuffering)
        VH_UpdateScreen();
    fizzlein = true;
    PlayLoop();

    // However the level ended: completed, died, warped or a full buffer.
    StopMusic();
    FadeOutDemo();
    SD_StopDigitized();
    FinishDemoRecord();
}
