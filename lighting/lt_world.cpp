/*
 * Builds the face geometry of a level, places its lights, answers map queries and steps surfaces
 * between levels of detail. The constructor makes the face table first, because the blocker masks
 * are worked out from it, then loads the light definitions that the spawn methods copy into the
 * live lists. Map arrays are borrowed pointers, so setMapData must run before any tile query. A
 * shade query asks the lightmap file first and falls back to the current surface, which
 * updateCurSurf switches when the tile or face changes. A surface that is not stored may leave a
 * refinement request, filed by its distance from the player.
 */
#include "lighting/lt_world.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/qe_clock.h"
#include "engine/tq_quit.h"
#include "vxlib/vx_stream.h"

namespace lighting {

using vxlib::Point2i;
using vxlib::Point3f;
using vxlib::Point3i;
using vxlib::vec2i;
using vxlib::vec3f;

namespace SurfFace {

const char* const strs[11] = {"bottom",  "top",     "east",     "west",     "south", "north",
                              "midEast", "midWest", "midSouth", "midNorth", "sprite"};
const e all[11] = {bottom, top, east, west, south, north, midEast, midWest, midSouth, midNorth, sprite};

static Point3i p3i(int x, int y, int z)
{
    Point3i p;
    p.v[0] = x;
    p.v[1] = y;
    p.v[2] = z;
    return p;
}

// Normals point into the open tile, so the east wall faces west. They must agree with the quads of
// buildFaceTable.
Point3i normal(e face)
{
    switch (face) {
    case bottom: return p3i(0, 0, 1);
    case top: return p3i(0, 0, -1);
    case east:
    case midEast: return p3i(-1, 0, 0);
    case west:
    case midWest: return p3i(1, 0, 0);
    case south:
    case midSouth: return p3i(0, -1, 0);
    case north:
    case midNorth: return p3i(0, 1, 0);
    default: return Point3i();
    }
}

// The step to the neighbour whose solidity makes this wall; y grows southwards, so north is -1.
// Floor, ceiling and sprite stay on the tile.
Point2i move(e face)
{
    switch (face) {
    case east:
    case midEast: return vec2i(1, 0);
    case west:
    case midWest: return vec2i(-1, 0);
    case south:
    case midSouth: return vec2i(0, 1);
    case north:
    case midNorth: return vec2i(0, -1);
    default: return vec2i(0, 0);
    }
}

} // namespace SurfFace

namespace Dir {

const e all[9] = {northWest, north, northEast, west, none, east, southWest, south, southEast};

static int indexOf(e d)
{
    for (int i = 0; i < 9; i++)
        if (all[i] == d)
            return i;
    throw "out of range";
}

bool hasNext(e d, int c)
{
    return indexOf(d) + c < 9;
}

e next(e d, int c)
{
    const int i = indexOf(d) + c;
    if (i >= 9 || i < 0)
        throw "out of range";
    return all[i];
}

} // namespace Dir

static std::vector<unsigned char> makeBoard()
{
    std::vector<unsigned char> b(64);
    // The shift picks the 4-wide square: (0, 0) sums to 0 and gives 95, (4, 0) sums to 1 and gives
    // 191, (4, 4) sums to 2 and gives 95 again.
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++)
            b[luxelPosToIndex(u, v, 3)] = (((u >> 2) + (v >> 2)) & 1) ? 191 : 95;
    return b;
}

// Filled during static initialisation and copied by each FinalSurf constructor, so surfaces should
// be created only once the program is running.
const std::vector<unsigned char> FinalSurf::boardShades = makeBoard();

FinalSurf::FinalSurf() : shades(boardShades) {}

void FinalSurf::nextLod()
{
    VX_ASSERT(lodRes < SurfConstants::res);
    std::vector<unsigned char> finer(size_t(4 * lodRes * lodRes));
    // luxelAt still reads with the old resolution here, so lodRes and lodResLog2 may change only
    // after the loop. From 8 to 16, luxel (5, 3) takes the shade of (2, 1).
    for (int u = 0; u < 2 * lodRes; u++)
        for (int v = 0; v < 2 * lodRes; v++)
            finer[size_t(luxelPosToIndex(u, v, lodResLog2 + 1))] = luxelAt(u >> 1, v >> 1);
    shades.swap(finer);
    lodRes *= 2;
    lodResLog2++;
}

void FinalSurf::prevLod()
{
    // A surface of 8 may still be halved, which makes 4 the smallest result.
    VX_ASSERT(lodRes >= SurfConstants::shadeRes);
    const int res = lodRes / 2;
    std::vector<unsigned char> coarser(size_t(res * res));
    for (int u = 0; u < res; u++)
        for (int v = 0; v < res; v++)
            coarser[size_t(luxelPosToIndex(u, v, lodResLog2 - 1))] = luxelAt(2 * u, 2 * v);
    shades.swap(coarser);
    lodRes = res;
    lodResLog2--;
}

void FinalSurf::clear()
{
    // Swapping with an empty temporary releases the storage, where vector::clear would keep the
    // capacity. No luxel may be read afterwards.
    std::vector<unsigned char>().swap(shades);
    lodRes = 0;
    lodResLog2 = 0;
}

// The handle points into shadeFrids, so it must not be kept across nextLod, which refills the
// vector and may move it.
LightLuxel LightSurf::luxelAt(int u, int v)
{
    VX_ASSERT(u >= 0 && u < lodRes && v >= 0 && v < lodRes);
    LightLuxel l;
    l.shadeFrid = &shadeFrids[size_t(luxelPosToIndex(u, v, lodResLog2))];
    l.u = u;
    l.v = v;
    l.lodRes = lodRes;
    return l;
}

void LightSurf::nextLod()
{
    // A capped layer keeps its luxels and its count, so it stays complete while the surface around
    // it grows finer.
    if (lodRes >= maxLodRes)
        return;
    computeCount = 0;
    lodRes *= 2;
    lodResLog2++;
    // Zero bytes also clear the computed bit, which has to go together with the count reset above.
    shadeFrids.assign(size_t(lodRes * lodRes), 0);
}

void Surf::luxelAt(int u, int v, Luxel& luxel)
{
    VX_ASSERT(lightSurfs.size() <= size_t(SurfConstants::maxLightsPerSurf));
    luxel.numLights = int(lightSurfs.size());
    for (int i = 0; i < luxel.numLights; i++) {
        LightSurf& layer = lightSurfs[size_t(i)];
        // The shift maps a surface luxel to the coarser layer: surface 64 and layer 4 give 6 - 2 =
        // 4, so u = 37 reads layer luxel 2. A layer must not be finer than its surface, or the
        // shift would be negative.
        const int s = lodResLog2 - layer.lodResLog2;
        luxel.lightLuxel[i] = layer.luxelAt(u >> s, v >> s);
    }
}

// A surface that no light reaches has no layers and counts as complete.
bool Surf::lightSurfsComplete() const
{
    for (const LightSurf& layer : lightSurfs)
        if (layer.computeCount < layer.lodRes * layer.lodRes)
            return false;
    return true;
}

void Surf::prevLod()
{
    // The layers are dropped, not halved: the step back ends refinement, and only the final shades
    // are still wanted.
    std::vector<LightSurf>().swap(lightSurfs);
    finalSurf.prevLod();
    lodRes /= 2;
    lodResLog2--;
}

// Each finer step is judged after it was taken. A face at 8 goes to 16 even when lodNeeded is
// false; if 16 then proves unneeded, it drops back to 8 and is finished. The step-back test must
// come first, so that an unneeded 64 is halved instead of kept. Because it asks for more than 8,
// this path does not go below 8.
bool Surf::updateLod(bool isSprite, bool lodNeeded)
{
    if (lodRes > SurfConstants::shadeRes && !lodNeeded) {
        prevLod();
        return true;
    }
    if (lodRes >= SurfConstants::res || isSprite) {
        std::vector<LightSurf>().swap(lightSurfs);
        return true;
    }
    nextLod();
    return false;
}

FrameCost::FrameCost(uint32_t lim_) : t0(Clock_GetTicks()), lim(lim_) {}

void FrameCost::reset() { t0 = Clock_GetTicks(); }

bool FrameCost::exceeded() const
{
    if (lim == unlimited)
        return false;
    // Elapsed time, so a clock that wraps during a pass still ends it.
    return Clock_GetTicks() - t0 >= lim;
}

uint32_t FrameCost::sdlTicsLeft() const
{
    // The clock is read once, so the test and the result agree. With t0 = 100, lim = 10 and now =
    // 104 the answer is 6; unsigned arithmetic keeps it right across a clock wrap.
    const uint32_t now = Clock_GetTicks();
    if (now - t0 > lim)
        return 0;
    return lim + t0 - now;
}

// The final shades are only enlarged here, so the surface can still be drawn while its uncapped
// layers are computed again.
void Surf::nextLod()
{
    for (LightSurf& layer : lightSurfs)
        layer.nextLod();
    finalSurf.nextLod();
    lodRes *= 2;
    lodResLog2++;
}

World::World(bool full3DMode, Persistence::DualFile* df, ForceCache::e forceCache_, SunkFloor::e sunkFloor,
             double sunkDepth, MoonLight::e /*moonLight*/)
    : tileMap(MapConstants::tiles), file(df), forceCache(forceCache_)
{
    // Gives each distance slot a valid tile and face before the first request is filed.
    for (auto& loc : surfLocMap)
        loc = {0, SurfFace::bottom};
    buildFaceTable(full3DMode, sunkFloor == SunkFloor::on ? sunkDepth : 0.0);
    buildFacePotentialBlockMask();
    readLightDefs();
}

void World::readLightDefs()
{
    const std::string name = std::string("lights.") + WorldConstants::fileExtension;
    vxlib::Stream stream(name.c_str(), vxlib::StreamDirection::in, vxlib::StreamFormat::text, nullptr);
    if (!stream.fp)
        return;  // no file: the level has no static lights
    stream & vxlib::makenvp("lights", lightDefs);
    stream & vxlib::makenvp("areaLights", areaLights);
    for (Light& light : lightDefs) {
        if (light.directional) {
            // A zero direction stays zero: it lights nothing, where a division
            // would give a direction of NaN that shades as full light.
            if (vxlib::vec_length_sq(light.pos) == 0)
                std::printf("%s: directional light \"%s\" has no direction\n", name.c_str(), light.label.c_str());
            light.pos = vxlib::vec_normalize(light.pos);
        } else {
            // The conversion drops the fraction, so a light at (12.5, 30.2) belongs to tile (12,
            // 30).
            light.tilePos = vec2i(int(light.pos.v[0]), int(light.pos.v[1]));
        }
    }
}

bool World::spawnLight(double x, double y, int tilex, int tiley, int actor, bool allowStatActors)
{
    if (actor == 0)
        return false;
    // The first matching definition wins, so their order in the light file matters when several
    // name the same actor.
    for (const Light& def : lightDefs) {
        const auto& bound = def.autoBindStatActors;
        if (def.actor != actor && !(allowStatActors && std::find(bound.begin(), bound.end(), actor) != bound.end()))
            continue;
        Light light = def;
        if (!light.directional) {
            light.tilePos = vec2i(tilex, tiley);
            // A positional definition stores an offset from its object: tile 10, x 0.5 and offset
            // 0.25 give 10.75. A directional light holds its direction in pos and must not be
            // moved.
            light.pos += vec3f(tilex + x, tiley + y, 0);
        }
        // Faces hold 1-based indices into this list, so lights may be appended, but removing or
        // reordering them would break those ids.
        lights.push_back(light);
        return true;
    }
    return false;
}

// Holds at most one carried light; a second call returns false and leaves the first in place.
// Actor 0 is refused, so it cannot match a definition whose actor is 0.
bool World::spawnPlayerLight(int actor)
{
    if (actor == 0 || !playerLights.empty())
        return false;
    for (const Light& def : lightDefs)
        if (def.actor == actor) {
            playerLights.push_back(def);
            return true;
        }
    return false;
}

bool World::getPlayerLight(Light& light) const
{
    if (playerLights.empty())
        return false;
    light = playerLights.back();
    return true;
}

void World::spawnAreaLights()
{
    // A single area light in the list counts as the whole set being spawned, which makes repeated
    // calls harmless.
    for (const Light& light : lights)
        if (light.area)
            return;
    for (const Light& def : lightDefs)
        if (def.area)
            lights.push_back(def);
}

void World::buildFaceTable(bool full3DMode, double fz)
{
    // Walls span from the floor height to the ceiling at 1: a floor at 0.3 leaves a wall height of
    // 0.7.
    const double h = 1 - fz;
    const Point3f zero;
    auto quad = [&](Point3f q0, Point3f n, Point3f e0, Point3f e1) {
        return BlockSurf(q0, n, e0, e1, zero, true, nullptr, false);
    };
    using SF = SurfFace::e;
    BlockSurf* t = blockSurfByFace;

    // The floor and ceiling share one parametrisation; the polygon renderer
    // reads the floor with v running north.
    t[SF::bottom] = full3DMode ? quad(vec3f(0, 1, fz), vec3f(0, 0, 1), vec3f(1, 0, 0), vec3f(0, -1, 0))
                               : quad(vec3f(0, 0, fz), vec3f(0, 0, 1), vec3f(1, 0, 0), vec3f(0, 1, 0));
    t[SF::top] = quad(vec3f(0, 0, 1), vec3f(0, 0, -1), vec3f(1, 0, 0), vec3f(0, 1, 0));

    // Walls: v runs from the ceiling down. Each wall is the north wall turned
    // a quarter about the tile's centre.
    const BlockSurf north = quad(vec3f(0, 0, 1), vec3f(0, 1, 0), vec3f(1, 0, 0), vec3f(0, 0, -h));
    auto turn = [&](const BlockSurf& s) {
        // A quarter turn about the tile centre: (x, y) -> (1 - y, x).
        auto rp = [](Point3f p) { return vec3f(1 - p.v[1], p.v[0], p.v[2]); };
        // Directions turn without the offset that points need. The north wall's normal (0, 1, 0)
        // becomes (-1, 0, 0), the east wall's, while its corner (0, 0, 1) moves to (1, 0, 1).
        auto rv = [](Point3f p) { return vec3f(-p.v[1], p.v[0], p.v[2]); };
        return quad(rp(s.q0), rv(s.n), rv(s.e0), rv(s.e1));
    };
    t[SF::north] = north;
    t[SF::east] = turn(north);
    t[SF::south] = turn(t[SF::east]);
    t[SF::west] = turn(t[SF::south]);

    // The mid faces are the walls moved half a tile into the tile.
    t[SF::midEast] = t[SF::east].movedToTile(-0.5, 0);
    // East at x = 1 moved by -0.5 and west at x = 0 moved by 0.5 meet in the plane x = 0.5, with
    // opposite normals.
    t[SF::midWest] = t[SF::west].movedToTile(0.5, 0);
    t[SF::midSouth] = t[SF::south].movedToTile(0, -0.5);
    t[SF::midNorth] = t[SF::north].movedToTile(0, 0.5);

    // Sprite u stands for the viewing angle; v runs from the floor up.
    t[SF::sprite] = quad(vec3f(0.5, 0.5, fz), zero, zero, vec3f(0, 0, h));
}

// Bit t of an entry says that face t of a tile lying in direction d can stand before face m. One
// step in each direction represents every tile on that side, since look-ups use only the sign of
// the tile difference. The masks depend on geometry alone, so map changes do not touch them.
void World::buildFacePotentialBlockMask()
{
    for (int d = 0; d < Dir::max; d++) {
        const vxlib::Point2f s = Dir::move2f(Dir::e(d));
        for (int m = 0; m < SurfFace::max; m++) {
            const BlockSurf& bm = blockSurfByFace[m];
            uint16_t mask = 0;
            // Stops before the sprite face, so sprites are not blockers and their bit stays 0.
            for (int t = 0; t < SurfFace::sprite; t++) {
                const BlockSurf bt = blockSurfByFace[t].movedToTile(s);
                // A sprite has no flat extent to test, so one point half a unit above its base
                // stands for it. Other faces must pass the plane test both ways.
                const bool blocks = m == SurfFace::sprite ? bt.planeTest(bm.q0 + vec3f(0, 0, 0.5))
                                                          : bm.planeTest(bt) && bt.planeTest(bm);
                if (blocks)
                    mask |= uint16_t(1u << t);
            }
            facePotentialBlockMask[d][m] = mask;
        }
    }
}

void World::setMapData(const Point2i& playerTilePos_, const uint16_t* floorceilmap_, const int* statshapemap_,
                       const int* dirstatshapemap_, const unsigned char* tilemap_,
                       const unsigned char* allowvismap_, const bool* doorhorz_, unsigned char* const* pmpagearr_,
                       const unsigned char* pmpageflagsarr_, unsigned char* const* pmspritearr_, int numTexPages_,
                       int numSpritePages_)
{
    playerTilePos = playerTilePos_;
    floorceilmap = floorceilmap_;
    statshapemap = statshapemap_;
    dirstatshapemap = dirstatshapemap_;
    tilemap = tilemap_;
    doorhorz = doorhorz_;
    pmpagearr = pmpagearr_;
    pmpageflagsarr = pmpageflagsarr_;
    pmspritearr = pmspritearr_;
    numTexPages = numTexPages_;
    numSpritePages = numSpritePages_;
    // The tracer keeps its own copies of the pointers and must get the same arrays, or sweeps and
    // tile queries would disagree.
    tileTracer.setMapData(floorceilmap_, tilemap_, pmpageflagsarr_, allowvismap_);
}

unsigned char* World::getCeilTex(int tileNum) const
{
    const int t = floorceilmap[tileNum] >> 8;
    // The flag table covers pages 0..255; a code past the wall pages has no texture.
    if (!pmpagearr || !pmpageflagsarr || t >= numTexPages)
        return nullptr;
    return (pmpageflagsarr[t] & 1) ? pmpagearr[t] : nullptr;
}

static unsigned char* spriteAt(unsigned char* const* sprites, int count, int s)
{
    // Sprite numbers are 1-based and 0 means none. Negative numbers are refused too, which
    // getDirStatTex relies on.
    if (s < 1 || !sprites || s - 1 >= count)
        return nullptr;
    return sprites[s - 1];
}

unsigned char* World::getStatTex(int tileNum) const
{
    return spriteAt(pmspritearr, numSpritePages, statshapemap[reverseTileNum(tileNum)]);
}

unsigned char* World::getDirStatTex(int tileNum, bool horz) const
{
    // The sign carries the orientation: -5 gives sprite 5, at index 4, when horz is false, and
    // null when it is true.
    int s = dirstatshapemap[reverseTileNum(tileNum)];
    if (!horz)
        s = -s;
    return spriteAt(pmspritearr, numSpritePages, s);
}

bool World::getDoor(int tileNum, bool horz) const
{
    const unsigned char c = tilemap[reverseTileNum(tileNum)];
    if (!(c & 0x80) || !doorhorz)
        return false;
    // The low seven bits are the door number, so code 0x83 is door 3.
    const int door = c & 0x7F;
    if (door >= 64)  // a door code past the door table holds no door
        return false;
    return horz ? doorhorz[door] : !doorhorz[door];
}

unsigned short World::getShadeNearestTex(SurfFace::e face, int tileNum) const
{
    // 256 lies outside the byte range and so cannot equal a floor code.
    return face == SurfFace::bottom ? (floorceilmap[tileNum] & 0xFF) : 256;
}

// tilePos must lie in the map. ceilTex is written only for the ceiling and the mid faces, and may
// be null on a true result, as for a door without a sprite; for other faces the caller's value
// remains.
bool World::foundFaceOnTile(const Point2i& tilePos, SurfFace::e face, unsigned char*& ceilTex) const
{
    if (tileIsSolid(tilePos))
        return false;
    switch (face) {
    case SurfFace::bottom: return true;
    case SurfFace::top:
        if (!tileHasCeil(tilePos))
            return false;
        ceilTex = getCeilTex(tilePos);
        return true;
    case SurfFace::east:
    case SurfFace::west:
    case SurfFace::south:
    case SurfFace::north: {
        const Point2i q = tilePos + SurfFace::move(face);
        // The bounds test must come first, because the solidity test indexes the map directly.
        return tilePosInMap(q) && tileIsSolid(q);
    }
    case SurfFace::midEast:
    case SurfFace::midWest:
        ceilTex = getDirStatTex(tilePos, false);
        return ceilTex != nullptr || getDoor(tilePos, false);
    case SurfFace::midSouth:
    case SurfFace::midNorth:
        ceilTex = getDirStatTex(tilePos, true);
        return ceilTex != nullptr || getDoor(tilePos, true);
    default: return false;
    }
}

// --- The current surface and the shade queries ---

Surf* World::updateCurSurf(LuxelPos& luxelPos)
{
    if (luxelPos.tileNum != lastTileNum || luxelPos.face != lastFace) {
        lastTileNum = luxelPos.tileNum;
        lastFace = luxelPos.face;
        handleNextTile(luxelPos.tileNum, luxelPos.face);
    }
    // NOTE: every position, not only the first of a new face: a request is
    // filed by its distance, and a fresh position of the current face would
    // otherwise go in as the nearest.
    luxelPos.updateDist(playerTilePos);
    // The pointer is borrowed from curSurf and holds no reference of its own.
    return curSurf.getImpl();
}

void World::getSurfLodRes(LuxelPos& luxelPos)
{
    if (file.getSurfResLog2(luxelPos))
        return;
    // The luxel's own surface, not whichever face happened to be current.
    const Surf* surf = updateCurSurf(luxelPos);
    luxelPos.lodRes = surf->lodRes;
    luxelPos.lodResLog2 = surf->lodResLog2;
}

unsigned char World::getShade(LuxelPos& luxelPos)
{
    unsigned char shade = 0;
    // A stored surface returns here, before any request is filed.
    if (file.getShade(luxelPos, shade))
        return shade;
    Surf* surf = updateCurSurf(luxelPos);
    if (surf->lodRes == SurfConstants::shadeRes && forceCache == ForceCache::on)
        shade = cacheShade(luxelPos);
    else
        shade = surf->finalSurf.luxelAt(luxelPos.u, luxelPos.v);
    // A coarser surface pulls refinement back to its resolution.
    if (surf->lodRes <= curLodRes) {
        // updateCurSurf has just set dist, at most 63 on the map, which fits the 64 slots. A later
        // surface at the same distance replaces the earlier one. With curLodRes at 16, a surface
        // at 32 is not filed, while one at 8 is and lowers curLodRes to 8.
        surfLocMap[luxelPos.dist] = {luxelPos.tileNum, luxelPos.face};
        curLodRes = surf->lodRes;
    }
    return shade;
}

LightmapTex& World::getLightmapTex(LuxelPos& luxelPos)
{
    Surf* surf = updateCurSurf(luxelPos);
    // luxelPos.lodRes must already be set, as getSurfLodRes does; it sizes the buffer, not the
    // surface's own resolution.
    surf->lightmaptex.bytes.resize(size_t(luxelPos.lodRes * luxelPos.lodRes));
    return surf->lightmaptex;
}

void World::luxelAt(LuxelPos& luxelPos, Luxel& luxel)
{
    // Reads whichever surface is current without checking the tile or face, so updateCurSurf must
    // have run for this position first.
    curSurf->luxelAt(luxelPos.u, luxelPos.v, luxel);
}

} // namespace lighting
