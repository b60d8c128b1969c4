// The lighting world of the current level as the game reaches it: built per
// level, handed the map arrays every frame, and the spawns of level set-up.
#include <memory>

#include "actors/tq_act2.h"
#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"

namespace {

// The lightmap file and the world over it. The world goes first: it holds
// the file.
std::unique_ptr<lighting::Persistence::DualFile> levelFile;
std::unique_ptr<lighting::World> levelWorld;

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
    levelWorld.reset();
    levelFile.reset();
    // The lightmaps are kept in memory for the level.
    levelFile = std::make_unique<lt::Persistence::DualFile>();
    const lt::SunkFloor::e sunk = SunkFloor::enabled() ? lt::SunkFloor::on : lt::SunkFloor::off;
    const lt::MoonLight::e moon = (GetFeatureFlags() & 0x200) ? lt::MoonLight::on : lt::MoonLight::off;
    levelWorld = std::make_unique<lt::World>(true, levelFile.get(), lt::ForceCache::off, sunk, lt::SunkFloor::deep,
                                             moon);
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
