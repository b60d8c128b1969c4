// The lighting as the game reaches it: the level's lightmap file and world,
// built at level set-up and handed the map arrays every frame; the spawns of
// level set-up; the frame's refinement, ambient and shade queries.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_objutil.h"
#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "lighting/tq_shade.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "render/tq_vbuf.h"
#include "vxlib/vx_fixed.h"

namespace {

// The lightmap file and the world over it. The world goes first: it holds
// the file.
std::unique_ptr<lighting::Persistence::DualFile> levelFile;
std::unique_ptr<lighting::Persistence::SystemFile> levelDiskFile;  // of a file written through
std::unique_ptr<lighting::World> levelWorld;

void CloseLevelFile()
{
    // The disk file goes before the dual file that points at it.
    levelDiskFile.reset();
    levelFile.reset();
}

} // namespace

LT_WorldHandle LT_world;

lighting::World* LT_WorldHandle::get()
{
    if (!levelWorld)
        levelWorld = std::make_unique<lighting::World>(true, nullptr, lighting::ForceCache::off,
                                                       lighting::SunkFloor::off, lighting::SunkFloor::deep,
                                                       lighting::MoonLight::off);
    return levelWorld.get();
}

void LT_ResetWorld()
{
    namespace lt = lighting;
    namespace ps = lighting::Persistence;
    if (PMPages)
        lt::ShadeNearest::init(VBufLightTable, PMPages, PMSpriteStart);
    // The extension is always "qvd", whatever the data set.
    const std::string path = "lightdata/" + std::to_string(gamestate.mapon) + ".qvd";

    // The old world goes before the file it reads.
    levelWorld.reset();
    CloseLevelFile();

    lt::ForceCache::e forceCache = lt::ForceCache::off;
    try {
        if (ps::fileExists(path)) {
            // A stored file is read whole and never written again.
            ps::SystemFile stored(path, "rb");
            levelFile = std::make_unique<ps::DualFile>();
            stored.readAllData(levelFile->rf.cache);
            forceCache = lt::ForceCache::on;
        } else if (param_writelightmaps) {
            levelDiskFile = std::make_unique<ps::SystemFile>(path, "w+b");
            levelFile = std::make_unique<ps::DualFile>(levelDiskFile.get());
        }
    } catch (const ps::Exception& e) {
        Quit("%s", e.s.c_str());
    }
    if (!levelFile || !levelFile->isOpen()) {
        // Not to be created: the lightmaps last for the level.
        CloseLevelFile();
        levelFile = std::make_unique<ps::DualFile>();
    }
    const lt::SunkFloor::e sunk = SunkFloor::enabled() ? lt::SunkFloor::on : lt::SunkFloor::off;
    const lt::MoonLight::e moon = (GetFeatureFlags() & 0x200) ? lt::MoonLight::on : lt::MoonLight::off;
    levelWorld = std::make_unique<lt::World>(true, levelFile.get(), forceCache, sunk, lt::SunkFloor::deep, moon);
}

void LT_Shutdown()
{
    if (!levelFile)
        return;
    // NOTE: the world stays for whatever still asks it, but no longer
    // reaches the file that is closed here.
    if (levelWorld)
        levelWorld->file = lighting::Persistence::File(nullptr);
    CloseLevelFile();
}

int LT_CacheSurfs(int ms)
{
    try {
        return int(LT_world->cacheSurfs(unsigned(ms < 0 ? 0 : ms)));
    } catch (const lighting::Persistence::Exception& e) {
        Quit("%s", e.s.c_str());
    }
}

void LT_InitFrame()
{
    LT_t& t = *LT();
    VX_ASSERT(t.lastLightIndex >= 0 && t.lastLightIndex < LT_MAX_LIGHTS);
    LT_Spectra_t ambient = 0;
    if (t.numLights > 0)
        for (const LT_Light_t* l = &t.lights[t.lastLightIndex]; l; l = l->prev) {
            const LT_Light_Cfg_t& c = l->state.cfg;
            if (!c.disabled && c.strength != 0 && !(l->state.electric && t.blackOutElectricLights))
                ambient += c.ambient;
        }
    t.ambient = ambient;
}

// ---- Shade queries --------------------------------------------------------

namespace {

// A static shade times 256 over the intensity, clamped to a shade.
int ShadeOf(int64_t sum)
{
    if (sum >= 0x10000)
        return 255;
    if (sum < 0)
        return 0;
    return int(sum >> 8);
}

struct LastShade {
    int key = -1;
    int shade = 0;
};

} // namespace

int LT_GetShadeWall(lighting::LuxelPos& luxelPos, int intensity)
{
    static LastShade last;
    if (luxelPos.v == last.key)
        return last.shade;
    const int s = LT_world->getShade(luxelPos);
    last.key = luxelPos.v;
    last.shade = ShadeOf(int64_t(intensity) + s * 256);
    return last.shade;
}

int LT_GetShadeSprite(lighting::LuxelPos& luxelPos, int intensity)
{
    static LastShade last;
    if (luxelPos.v == last.key)
        return last.shade;
    lighting::World& w = *LT_world;
    const int a = w.getShade(luxelPos);
    const int u = luxelPos.u;
    luxelPos.u = (u + 1) & (luxelPos.lodRes - 1);
    const int b = w.getShade(luxelPos);
    luxelPos.u = u;
    const int step = 360 / luxelPos.lodRes;
    const int angle = ((player->angle % 360) + 360) % 360;  // a damaged saved game's too
    const int s = vxlib::lerpi(a, b, angle % step, step);
    last.key = luxelPos.v;
    last.shade = ShadeOf(int64_t(intensity) + s * 256);
    return last.shade;
}

int LT_GetShadeFast(lighting::LuxelPos& luxelPos, int gu, int gv, int intensity)
{
    static LastShade last;
    const int key = luxelPos.u * 65536 + luxelPos.v;
    if (key == last.key)
        return last.shade;
    // The caller's v runs opposite to the map's y: the cell row is mirrored.
    const LT_Spectra_t c = LT_ComputeLightTileIntensity((gu >> 13) & 511, ((gv >> 13) & 511) ^ 511);
    const int s = LT_world->getShade(luxelPos);
    last.key = key;
    last.shade = ShadeOf(int64_t(intensity) + c + s * 256);
    return last.shade;
}

int LT_PrecomputeIntensity(int scale, int dist)
{
    // The player's light is copied out of the world once a frame.
    static lighting::Light light;
    static bool has = false;
    static uint32_t frame = 0;
    static bool fetched = false;
    if (!fetched || frame != LT_frameid) {
        has = LT_world->getPlayerLight(light);
        frame = LT_frameid;
        fetched = true;
    }
    if (!has)
        return int(int64_t(scale) * 65536 / (viewheight / 2));
    double d = dist;
    if (dist == 0)
        d = ((heightnumerator / scale) << 5) / 65536.0;
    const double I = light.intensity / (light.att0 + light.att1 * d + light.att2 * d * d);
    return int(std::lround(I * 65536));
}

int LT_GetShadePlayer(int objIndex)
{
    lighting::World& w = *LT_world;
    const fixed x = camobj->x, y = camobj->y;
    lighting::LuxelPos lp((y >> 16) * 64 + (x >> 16), lighting::SurfFace::bottom);
    w.getSurfLodRes(lp);
    lp.u = (x >> (16 - lp.lodResLog2)) & (lp.lodRes - 1);
    // NOTE: the floor's v runs from the tile's south edge toward y, so the
    // luxel under a point is counted from the far end.
    lp.v = lp.lodRes - 1 - ((y >> (16 - lp.lodResLog2)) & (lp.lodRes - 1));
    int64_t I = int64_t(LT_ComputeLightTileIntensity(x >> 13, y >> 13)) + w.getShade(lp) * 256;
    I = std::min<int64_t>(I, 0xFFFF);
    const int shade = int(std::max<int64_t>(0, (I * 256) >> 16));

    // The segment needs the level's tile map: none before the first frame.
    const objtype* observer = &objlist[objIndex];
    if (observer != camobj && shade < gamestate.visplayershade && w.tilemap) {
        const vxlib::Point3f p = Object_GetPos3(camobj);
        const vxlib::Point3f away = vxlib::vec_normalize(p - Object_GetPos3(observer));
        const vxlib::Point3f e = p + away * double(gamestate.visplayersegmenttiles);
        unsigned char lit = 0;
        if (w.checkSegment(p, e, lit) && lit >= gamestate.visplayershade)
            return lit;
    }
    return shade;
}

void LT_PrepareWorldForFrame()
{
    const vxlib::Point2i playerTile = player ? vxlib::vec2i(player->tilex, player->tiley) : vxlib::vec2i(0, 0);
    LT_world->setMapData(playerTile, mapsegs[2], &statshapemap[0][0], &dirstatshapemap[0][0], &tilemap[0][0],
                         &allowvismap[0][0], doorhorz, PMPages, pmpageflagsarr, PMSprites, PMSpriteStart,
                         PMSoundStart - PMSpriteStart);
}

bool LT_SpawnWorldLight(double x, double y, int tilex, int tiley, int actor, bool allowStatActors)
{
    return LT_world->spawnLight(x, y, tilex, tiley, actor, allowStatActors);
}

void LT_SpawnAreaLights()
{
    LT_world->spawnAreaLights();
}

bool LT_SpawnPlayerLight(int actor)
{
    return LT_world->spawnPlayerLight(actor);
}
