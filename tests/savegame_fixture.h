// A played level for the saved-game tests: the depot (map 1) after the
// player has walked, opened a door, pushed the secret wall and killed a
// guard, with extra per-level records; its saved body in memory, the map of
// its summed blocks, and the level checks every load must leave holding.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/tq_checksum.h"
#include "engine/tq_saverecord.h"
#include "engine/tq_savegame.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "tests/game_fixture.h"

namespace savetest {

constexpr int kDepot = 1;
constexpr int kPushWallX = 28, kPushWallY = 19;

// A saved body and where its blocks lie.
struct Body {
    using Block = savegameseam::Block;
    std::string bytes;
    std::vector<Block> blocks;  // summed blocks and checkpoints only

    // Writes `bytes` at `offset`; with `resum`, the checkpoints behind follow
    // the change of the block it lies in. Returns what was there.
    std::string damage(long offset, const std::string& with, bool resum)
    {
        const std::string old = bytes.substr(size_t(offset), with.size());
        size_t i = 0;
        while (i < blocks.size() && !(offset >= blocks[i].offset && offset < blocks[i].offset + long(blocks[i].size)))
            ++i;
        const bool summed = i < blocks.size() && blocks[i].kind == Block::summed;
        const uint32_t before = summed ? uint32_t(DoChecksum(at(blocks[i].offset), int(blocks[i].size), 0)) : 0;
        std::memcpy(at(offset), with.data(), with.size());
        if (resum && summed) {
            const uint32_t delta = uint32_t(DoChecksum(at(blocks[i].offset), int(blocks[i].size), 0)) - before;
            for (size_t j = i; j < blocks.size(); ++j)
                if (blocks[j].kind == Block::checkpoint)
                    saverecord::PutLE(at(blocks[j].offset), uint32_t(saverecord::GetLE(at(blocks[j].offset), 4)) + delta, 4);
        }
        return old;
    }
    // Offset of the first byte of section `n` (1-based; section 17 starts with
    // the music position), and of its checkpoint.
    long sectionStart(int n) const { return n == 1 ? 0 : checkpointOf(n - 1) + 4; }
    long checkpointOf(int n) const
    {
        int k = 0;
        for (const auto& b : blocks)
            if (b.kind == Block::checkpoint && ++k == n)
                return b.offset;
        return -1;
    }

private:
    byte* at(long offset) { return reinterpret_cast<byte*>(bytes.data()) + offset; }
};

// The sections other modules write, in their own layouts: the light table
// (for each of 500 slots its id, state, prev and next, then two counts and
// two flags, each summed by itself) and the health bars (one block).
inline void ExpandSection(std::vector<savegameseam::Block>& out, const savegameseam::Block& section, int number)
{
    using Block = savegameseam::Block;
    long at = section.offset;
    auto add = [&](size_t size) {
        out.push_back({at, size, Block::summed});
        at += long(size);
    };
    if (number == 13) {
        for (int slot = 0; slot < 500; ++slot)
            for (size_t size : {4, 304, 4, 4})
                add(size);
        for (size_t size : {4, 4, 1, 1})
            add(size);
    } else {
        add(section.size);
    }
    EXPECT_EQ(at, section.offset + long(section.size)) << "section " << number;
}

inline Body SaveBody()
{
    Body body;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    int sections = 1;
    savegameseam::onBlock = [&](const savegameseam::Block& b) {
        if (b.kind == savegameseam::Block::section)
            ExpandSection(body.blocks, b, sections);
        else
            body.blocks.push_back(b);
        sections += b.kind == savegameseam::Block::checkpoint;
    };
    const bool saved = SaveTheGame(file.get(), nullptr, 0, 0);
    savegameseam::onBlock = nullptr;
    EXPECT_TRUE(saved);
    body.bytes.resize(size_t(std::ftell(file.get())));
    std::rewind(file.get());
    EXPECT_EQ(std::fread(body.bytes.data(), 1, body.bytes.size(), file.get()), body.bytes.size());
    return body;
}

struct LoadResult {
    bool loaded;
    std::string failure;  // the failed section's text
};

// Loads a body from memory; the failed section's text is caught, not shown.
inline LoadResult LoadBody(const std::string& bytes)
{
    LoadResult result{false, ""};
    // Read only: the buffer is never written through.
    FILE* file = bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    savegameseam::onFailure = [&](const char* text) { result.failure = text; };
    result.loaded = LoadTheGame(file, 0, 0);
    savegameseam::onFailure = nullptr;
    std::fclose(file);
    return result;
}

// The invariants of a level every part of the game relies on; empty when
// they hold, else what broke.
inline std::string LevelInconsistency()
{
    auto inUse = [](const objtype* ob) { return ob >= objlist && ob < objlist + MAXACTORS && ob->id != 0; };
    if (player != &objlist[0] || !inUse(player) || player->prev)
        return "player";
    if (!inUse(camobj))
        return "camobj";
    std::vector<bool> seen(MAXACTORS);
    int count = 0;
    const objtype* tail = nullptr;
    for (const objtype* ob = player; ob; ob = ob->next) {
        if (!inUse(ob) || seen[ob - objlist] || ob->prev != tail)
            return "object links";
        seen[ob - objlist] = true;
        ++count;
        tail = ob;
    }
    for (int i = 0; i < MAXACTORS; ++i)
        if (objlist[i].id != 0 && !seen[i])
            return "object off the list";
    if (count != objcount || tail != &objlist[lastobjindex])
        return "object count";
    if (laststatobj < statobjlist || laststatobj > statobjlist + MAXSTATS)
        return "laststatobj";
    for (const statobj_t* s = statobjlist; s < laststatobj; ++s)
        if (s->shapenum != -1 && (s->tilex >= MAPSIZE || s->tiley >= MAPSIZE || s->visspot != &spotvis[s->tilex][s->tiley]))
            return "static";
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y) {
            const ActorCell cell = actorat[x][y];
            if (cell.isObject() && !inUse(cell.object()))
                return "actorat object";
            if (cell.isMarker() && (cell.marker() & 0xFF80) == 0x80 && int(cell.marker() & 0x7F) >= doornum)
                return "actorat door";
            if ((tilemap[x][y] & 0x80) && (tilemap[x][y] & 0x7F) >= doornum)
                return "tilemap door";
            if (const statobj_t* s = statat[x][y])
                if (s < statobjlist || s >= laststatobj || s->shapenum == -1 || s->tilex != x || s->tiley != y)
                    return "statat";
            if (wallactormap[x][y] && !inUse(wallactormap[x][y]))
                return "wallactormap";
        }
    for (int d = 0; d < doornum; ++d)
        if (doorobjlist[d].tilex >= MAPSIZE || doorobjlist[d].tiley >= MAPSIZE || doorobjlist[d].lock >= dr_max)
            return "door";
    if (pwallx >= MAPSIZE || pwally >= MAPSIZE || pwalldir > 3)
        return "push wall";
    for (const auto& [key, obj] : esWorld.objs)
        if (key < 0 || key >= MAXACTORS)
            return "esWorld";
    // The light table: one chain of numLights lights from the newest.
    const LT_t& lt = *LT();
    if (lt.numLights < 0 || lt.numLights > LT_MAX_LIGHTS || lt.lastLightIndex < 0 || lt.lastLightIndex >= LT_MAX_LIGHTS)
        return "light counts";
    int live = 0;
    for (int i = 0; i < LT_MAX_LIGHTS; ++i)
        if (lt.lights[i].id != 0) {
            if (lt.lights[i].id != i + 1)
                return "light id";
            ++live;
        }
    if (live != lt.numLights)
        return "light count";
    if (lt.numLights > 0) {
        int chain = 0;
        const LT_Light_t* newer = nullptr;
        for (const LT_Light_t* l = &lt.lights[lt.lastLightIndex]; l; newer = l, l = l->prev)
            if (++chain > lt.numLights || l->id == 0 || l->next != newer)
                return "light links";
        if (chain != lt.numLights)
            return "light links";
    }
    return "";
}

inline objtype* FirstOfClass(classtype cls, const objtype* after = nullptr)
{
    for (objtype* ob = after ? after->next : player; ob; ob = ob->next)
        if (ob->obclass == cls)
            return ob;
    return nullptr;
}

// The depot, played for a while.
struct PlayedDepot : gametest::LevelTest {
    int keptGuard = -1;   // a guard left alive, with records in the extra state
    int killedGuard = -1; // the guard killed

    void SetUp() override
    {
        Open(gametest::SampleMaps());
        Start(kDepot, 2);
        loadedgame = false;
        SetupGameLevel();
        Play();
    }
    void TearDown() override
    {
        loadedgame = false;
        LevelTest::TearDown();
    }

    void Play()
    {
        gamestate.score = gamestate.oldscore = 1234;
        gamestate.coins = 7;

        // The player walks to the secret wall and pushes it halfway in.
        player->x = (kPushWallX << TILESHIFT) + 0x8000;
        player->y = ((kPushWallY - 1) << TILESHIFT) + 0x8000;
        player->angle = 270;
        Thrust(0, 0);
        PushWall(kPushWallX, kPushWallY, di_south);
        tics = 10;
        for (int i = 0; i < 20; ++i)
            MovePWalls();

        // A door opens.
        OpenDoor(0);
        for (int i = 0; i < 20 && doorobjlist[0].action != dr_open; ++i)
            MoveDoors();

        // Sticky records between the player and two guards, then one guard dies.
        objtype* first = FirstOfClass(guardobj);
        objtype* second = FirstOfClass(guardobj, first);
        keptGuard = int(first - objlist);
        killedGuard = int(second - objlist);
        ExtraState::Obj& mine = esWorld.objs[0];
        mine.sticky.mode = ExtraState::StickyMode::remote;
        mine.sticky.addOid(keptGuard);
        mine.sticky.addOid(killedGuard);
        ExtraState::Obj& kept = esWorld.objs[keptGuard];
        kept.sticky.targetOid = killedGuard;
        kept.sticky.timeElapsed = 2.5;
        kept.ninja.t = 0.25;
        kept.ninja.endPos = vxlib::vec2f(3.5, 4.5);
        kept.drone.twistAngle = 33;
        kept.drone.walkPlaneNum = 3;
        kept.drone.xform = vxlib::Xform(vxlib::mat4f_ident(), vxlib::mat4f_ident());
        kept.drone.xform.mat.at(0, 3) = 1.5;
        esWorld.objs[killedGuard].sticky.detonate = true;
        esWorld.veltraneContainer = {1, 3};
        esWorld.blinkingLights = {0.25, 2};
        esWorld.campAlert = {true, false};
        esWorld.setDeadEnemyInSpot(second->tilex, second->tiley);
        ++gamestate.killcount;
        RemoveObj(second);

        // A pick-up is taken, leaving a free static record below the mark.
        for (statobj_t* s = statobjlist; s < laststatobj - 1; ++s)
            if (s->flags & FL_BONUS) {
                RemoveStatic(s->tilex, s->tiley, s);
                break;
            }

        // The view is the first guard's, as a flown camera's would be.
        camobj = first;
        lastgamemusicoffset = 4321;
    }
};

} // namespace savetest
