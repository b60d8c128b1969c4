// The lightmap world of one level: eleven possible lit faces per tile, each
// with its own surface, the lights that reach it and the geometry to trace.
//
// Lighting tile numbers are x + 64 y; the engine's map arrays are indexed
// 64 x + y and are reached through reverseTileNum.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "lighting/lt_blocksurf.h"
#include "lighting/lt_light.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_persist.h"
#include "lighting/lt_tilevis.h"
#include "vxlib/vx_model.h"
#include "vxlib/vx_vec.h"

namespace lighting {

namespace MapConstants {
enum e { sizeLog2 = 6, size = 64, tiles = 4096, horizonWallTile = 85, pushWallTile = 127 };
}

namespace WorldConstants {
enum e { sizeLog2 = 6, size = 64, tiles = 4096, maxLightsPerTile = 16 };
inline constexpr const char* fileExtension = "qvd";  // of the light-definitions file
} // namespace WorldConstants

namespace SurfConstants {
enum e { resLog2 = 6, res = 64, luxels = 4096, maxLightsPerSurf = 16, shadeResLog2 = 3, shadeRes = 8 };
}

namespace TexConstants {
enum e { resLog2 = 6, res = 64, pixels = 4096 };
}

namespace ForceCache {
enum e { off = 0, on = 1 };
}

namespace SunkFloor {
enum e { off = 0, on = 1 };
inline constexpr double deep = 0.3;  // floor height of a flooded level
} // namespace SunkFloor

namespace MoonLight {
enum e { off = 0, on = 1 };
}

namespace SurfFace {
enum e {
    bottom = 0,
    top = 1,
    east = 2,
    west = 3,
    south = 4,
    north = 5,
    midEast = 6,
    midWest = 7,
    midSouth = 8,
    midNorth = 9,
    sprite = 10,
    max = 11,
    first = 0,
    last = 10,
};
extern const char* const strs[11];
extern const e all[11];

inline int count() { return 11; }
inline bool hasNext(e f) { return f != sprite; }
inline e next(e f)
{
    if (f < first || f >= sprite)
        throw "out of range";
    return e(f + 1);
}
vxlib::Point3i normal(e face);
vxlib::Point2i move(e face);
} // namespace SurfFace

namespace Dir {
enum e {
    northWest = 0,
    north = 1,
    northEast = 2,
    west = 3,
    none = 4,
    east = 5,
    southWest = 6,
    south = 7,
    southEast = 8,
    max = 9,
    first = 0,
    last = 8,
};
extern const e all[9];

inline int count() { return 9; }
bool hasNext(e d, int c);
e next(e d, int c);
inline vxlib::Point2f move2f(e d) { return vxlib::vec2f(double(d % 3 - 1), double(d / 3 - 1)); }
// Direction from tile a to tile b: the sign of b - a on each axis.
inline e between(const vxlib::Point2i& a, const vxlib::Point2i& b)
{
    const vxlib::Point2i s = vxlib::vec_sign(b - a);
    return e((s.v[0] + 1) + 3 * (s.v[1] + 1));
}
} // namespace Dir

// --- Map helpers (header functions, one implementation) -------------------

inline int tilePosToNum(const vxlib::Point2i& p) { return p.v[0] + 64 * p.v[1]; }
inline vxlib::Point2i tileNumToPos(int tileNum) { return vxlib::vec2i(tileNum & 63, tileNum >> 6); }
inline int reverseTileNum(int tileNum) { return ((tileNum & 63) << 6) | (tileNum >> 6); }
inline bool tilePosInMap(const vxlib::Point2i& p)
{
    return p.v[0] >= 0 && p.v[0] < 64 && p.v[1] >= 0 && p.v[1] < 64;
}
// Walls only: doors have bit 7 set and the push-wall code 127 is open.
inline bool tileIsSolid(const unsigned char* tilemap, int tileNum)
{
    const signed char c = static_cast<signed char>(tilemap[reverseTileNum(tileNum)]);
    return c != 0 && c >= 0 && c != MapConstants::pushWallTile;
}
inline bool tileIsSolid(const unsigned char* tilemap, const vxlib::Point2i& p)
{
    return tileIsSolid(tilemap, tilePosToNum(p));
}
inline unsigned char getTile(const unsigned char* tilemap, const vxlib::Point2i& p)
{
    return tilemap[p.v[0] * 64 + p.v[1]];
}
// Plane 2 is read as plane[y * 64 + x]; its high byte is the ceiling.
inline bool isOpenCeil(const uint16_t* plane2, const vxlib::Point2i& p)
{
    return (plane2[tilePosToNum(p)] >> 8) == 0;
}
inline int luxelPosToIndex(int u, int v, int resLog2) { return (u << resLog2) + v; }
// The block searched towards a directional light. One wider than the map
// lists the same tiles as one as wide as it, and keeps the tracer's count of
// diagonals in range whatever size a light file stores.
inline int lightBoxSize(int range) { return range < MapConstants::size ? range : int(MapConstants::size); }

// --- Shades: bytes 0..255, 255 full light --------------------------------

inline unsigned char shade_max() { return 255; }
inline unsigned char shade_rconst(double x)
{
    if (x < 0)
        return 0;
    if (x <= 1)
        return static_cast<unsigned char>(x * 255);
    return 255;
}
inline int shade_tofp(unsigned char shade) { return int(shade) << 8; }
inline unsigned char shade_fromfp(int fp) { return fp >= 0x10000 ? 255 : static_cast<unsigned char>((fp >> 8) & 0xFF); }
inline unsigned char shade_add(unsigned char a, unsigned char b)
{
    const int s = int(a) + int(b);
    return static_cast<unsigned char>(s > 255 ? 255 : s);
}

// --- Records -------------------------------------------------------------

// The combined shades of a surface, luxel (u, v) at (u << lodResLog2) + v.
struct FinalSurf {
    std::vector<unsigned char> shades;
    int lodRes = SurfConstants::shadeRes;
    int lodResLog2 = SurfConstants::shadeResLog2;

    FinalSurf();
    // The 8x8 placeholder board of 4x4 squares, shades 191 and 95.
    static const std::vector<unsigned char> boardShades;

    unsigned char luxelAt(int u, int v) const { return shades[size_t(luxelPosToIndex(u, v, lodResLog2))]; }
    void setLuxelAt(int u, int v, unsigned char shade) { shades[size_t(luxelPosToIndex(u, v, lodResLog2))] = shade; }
    // Twice the resolution, each shade filling its 2x2 block.
    void nextLod();
    // Half the resolution, keeping the shade at (2u, 2v).
    void prevLod();
    // Frees the shades once the surface is stored.
    void clear();
};

// One packed luxel of a light layer: bit 7 computed, bits 0..6 shade / 2.
struct LightLuxel {
    unsigned char* shadeFrid = nullptr;
    int u = 0, v = 0;
    int lodRes = 0;

    bool computed() const { return (*shadeFrid & 0x80) != 0; }
    void setComputed() { *shadeFrid |= 0x80; }
    unsigned char shadeLit() const { return static_cast<unsigned char>((*shadeFrid & 0x7F) * 2); }
    void setShadeLit(unsigned char s) { *shadeFrid = static_cast<unsigned char>((*shadeFrid & 0x80) | ((s >> 1) & 0x7F)); }
};

// One light's contribution to a surface.
struct LightSurf {
    std::vector<unsigned char> shadeFrids = std::vector<unsigned char>(64, 0);
    int lodRes = 8;
    int lodResLog2 = 3;
    int computeCount = 0;  // luxels computed at this resolution
    int maxLodRes = 64;    // sky layers stop at 4

    LightLuxel luxelAt(int u, int v);
    // Twice the resolution, every luxel to be computed again; nothing at maxLodRes.
    void nextLod();
};

struct Luxel {
    LightLuxel lightLuxel[SurfConstants::maxLightsPerSurf];
    int numLights = 0;
};

// The shades a face is drawn with this frame, and, when they are stored
// shades with the light near the camera added, what they were made from:
// the same stored bytes (by address and stamp) with the same adds find them
// made. Whoever writes the bytes otherwise sets made.n to 0.
struct LightmapTex {
    struct Made {
        const unsigned char* from = nullptr;  // the stored shades
        uint64_t fromStamp = 0;               // Persistence::StoredBytesStamp() then
        int n = 0;                            // the face's size; 0: nothing known
        unsigned char adds[64] = {};          // the 8x8 cells' shades added
        uint64_t stamp = 0;                   // handed out with the bytes
    };
    std::vector<unsigned char> bytes;
    Made made;
};

// The lightmap of one face at its current level of detail.
struct Surf {
    std::vector<LightSurf> lightSurfs;
    FinalSurf finalSurf;
    int lodRes = 8;
    int lodResLog2 = 3;
    LightmapTex lightmaptex;

    // Each layer's handle on surface luxel (u, v); a coarser layer answers
    // with the luxel that covers it.
    void luxelAt(int u, int v, Luxel& luxel);
    // Every layer has computed each of its luxels at its resolution.
    bool lightSurfsComplete() const;
    void nextLod();
    void prevLod();
    // One step of the level-of-detail policy; true when the surface is
    // finished (its final shades are the ones to store).
    bool updateLod(bool isSprite, bool lodNeeded);
};

// A refinement budget on the game's millisecond clock.
struct FrameCost {
    static constexpr uint32_t unlimited = 0xFFFFFFFF;
    uint32_t t0 = 0;
    uint32_t lim = 0;

    explicit FrameCost(uint32_t lim_);
    void reset();
    bool exceeded() const;
    uint32_t sdlTicsLeft() const;
};

// A shared reference to a surface: a face and the world's current-surface
// slot hold the same one, freed with the last reference.
class PSurf {
public:
    PSurf() = default;
    explicit PSurf(Surf* surf) : impl(surf) {}
    Surf* getImpl() const { return impl.get(); }
    Surf* operator->() const { return impl.get(); }
    long useCount() const { return impl.use_count(); }

private:
    std::shared_ptr<Surf> impl;
};

struct TileFace {
    PSurf surf;
    uint16_t lightIds[WorldConstants::maxLightsPerTile] = {};  // 1-based into World::lights
    int8_t numLightIds = -1;                                   // -1: not gathered yet
};

struct Tile {
    TileFace faces[SurfFace::max];
};

// The address of one luxel and the scratch of its computation.
struct LuxelPos {
    int tileNum = -1;
    SurfFace::e face = SurfFace::bottom;
    int u = 0, v = 0;
    vxlib::Point3f p;
    vxlib::Point3f n;
    int dist = 0;
    int lodRes = 0, lodResLog2 = 0;
    uint32_t fileOffset = 0;               // 0: not stored
    unsigned char* fileSurf = nullptr;     // the stored shades, valid until the next store

    LuxelPos() = default;
    LuxelPos(const vxlib::Point2i& tilePos, SurfFace::e face_) : tileNum(tilePosToNum(tilePos)), face(face_) {}
    LuxelPos(int tileNum_, SurfFace::e face_) : tileNum(tileNum_), face(face_) {}

    // A sprite face's u is the viewing angle: its normal turns with u.
    void updateSpriteNormal();

    void updateDist(const vxlib::Point2i& playerTilePos)
    {
        const vxlib::Point2i t = tileNumToPos(tileNum);
        const int dx = std::abs(t.v[0] - playerTilePos.v[0]), dy = std::abs(t.v[1] - playerTilePos.v[1]);
        dist = dx > dy ? dx : dy;
    }
};

// The blockers of one light slot, valid for (lastTileNum, lastFace).
struct TileLight {
    BlockSurfSet blockSurfSet;
    int lightId = 0;
    int lastTileNum = -1;
    SurfFace::e lastFace = SurfFace::max;
    bool area = false;
    std::vector<vxlib::Model> models;  // one occluder model per sky opening
};

// The 32x32 occluder raster of area shading: sky colours where sky is seen,
// 0 where something blocks it.
struct AreaShading {
    enum { res = 32 };
    std::vector<unsigned char> pix;
    std::vector<unsigned char> debugpix;

    // Mean raster value of the model seen from viewPoint.
    double computeShade(const vxlib::Point4f& viewPoint, const Light& light, vxlib::Model& model);
    void drawModel(const vxlib::Point4f& viewPoint, const Light& light, vxlib::Model& model);
};

class World {
public:
    // Reads "lights.qvd" from the working directory, if there is one.
    // moonLight is kept for the level set-up's call; it has no effect.
    World(bool full3DMode, Persistence::DualFile* df, ForceCache::e forceCache_, SunkFloor::e sunkFloor,
          double sunkDepth, MoonLight::e moonLight = MoonLight::off);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The level's arrays, re-given every frame; the world owns none of them.
    // numTexPages and numSpritePages bound the texture and sprite look-ups.
    void setMapData(const vxlib::Point2i& playerTilePos_, const uint16_t* floorceilmap_,
                    const int* statshapemap_, const int* dirstatshapemap_, const unsigned char* tilemap_,
                    const unsigned char* allowvismap_, const bool* doorhorz_, unsigned char* const* pmpagearr_,
                    const unsigned char* pmpageflagsarr_, unsigned char* const* pmspritearr_, int numTexPages_,
                    int numSpritePages_);

    bool tileHasCeil(int tileNum) const { return floorceilmap[tileNum] > 255; }
    bool tileHasCeil(const vxlib::Point2i& p) const { return tileHasCeil(tilePosToNum(p)); }
    bool tileIsSolid(int tileNum) const { return lighting::tileIsSolid(tilemap, tileNum); }
    bool tileIsSolid(const vxlib::Point2i& p) const { return lighting::tileIsSolid(tilemap, p); }
    static int reverseTileNum(int tileNum) { return lighting::reverseTileNum(tileNum); }

    unsigned char* getCeilTex(int tileNum) const;
    unsigned char* getCeilTex(const vxlib::Point2i& p) const { return getCeilTex(tilePosToNum(p)); }
    unsigned char* getStatTex(int tileNum) const;
    unsigned char* getStatTex(const vxlib::Point2i& p) const { return getStatTex(tilePosToNum(p)); }
    unsigned char* getDirStatTex(int tileNum, bool horz) const;
    unsigned char* getDirStatTex(const vxlib::Point2i& p, bool horz) const { return getDirStatTex(tilePosToNum(p), horz); }
    bool getDoor(int tileNum, bool horz) const;
    bool getDoor(const vxlib::Point2i& p, bool horz) const { return getDoor(tilePosToNum(p), horz); }
    unsigned short getShadeNearestTex(SurfFace::e face, int tileNum) const;
    bool foundFaceOnTile(const vxlib::Point2i& tilePos, SurfFace::e face, unsigned char*& ceilTex) const;

    vxlib::Point3f computePointFromUV(int u, int v, SurfFace::e face, double ex) const
    {
        return blockSurfByFace[face].computePointFromUV(u, v, ex);
    }

    // --- Light definitions and instances ---
    // Instances a definition of `actor` (or, with allowStatActors, one that
    // binds it) at (tilex + x, tiley + y); false when none matches.
    bool spawnLight(double x, double y, int tilex, int tiley, int actor, bool allowStatActors);
    bool spawnPlayerLight(int actor);
    bool getPlayerLight(Light& light) const;
    // The sky definitions, once per world.
    void spawnAreaLights();

    // --- Gathering and blockers ---
    void handleNextTile(int tileNum, SurfFace::e face);
    void addModelFacesAt(vxlib::Model& model, const vxlib::Point2i& tilePos, const vxlib::Point2i& startTilePos,
                         SurfFace::e startFace, const Light& light);
    void addModelFace(const vxlib::Point3f& tileMove, SurfFace::e face, unsigned char* ceilTex, unsigned char color,
                      vxlib::Model& model);
    void addBlockSurfsAt(BlockSurfSet& set, const vxlib::Point2i& tilePos, const vxlib::Point2i& startTilePos,
                         SurfFace::e startFace, const Light& light);
    // The shade of the first lit surface the segment crosses.
    bool checkSegment(const vxlib::Point3f& startPos, const vxlib::Point3f& endPos, unsigned char& shade);
    bool facePotentiallyLit(SurfFace::e face, const Light& areaLight) const;

    // --- Luxel shading ---
    bool computeLuxelLit(const LuxelPos& luxelPos, int lightIndex);
    unsigned char computeShadeLit(const LuxelPos& luxelPos, int lightIndex);
    unsigned char cacheShade(LuxelPos& luxelPos);

    // --- Current surface and shade queries ---
    Surf* updateCurSurf(LuxelPos& luxelPos);
    void getSurfLodRes(LuxelPos& luxelPos);
    unsigned char getShade(LuxelPos& luxelPos);
    // The luxel's own surface's texture buffer, lodRes x lodRes bytes.
    LightmapTex& getLightmapTex(LuxelPos& luxelPos);
    void luxelAt(LuxelPos& luxelPos, Luxel& luxel);

    // --- Refinement ---
    // One pass over the requests, nearest first, within sdlTics milliseconds;
    // returns the milliseconds left.
    unsigned int cacheSurfs(unsigned int sdlTics);
    // One resolution step of one surface, without a budget.
    void cacheSurf(LuxelPos& luxelPos);
    // Whether the lightmap file holds the surface.
    bool surfStored(const LuxelPos& luxelPos);
    // Empties the refinement requests and starts again at the coarsest resolution.
    void clearRequests();

    int lastTileNum = -1;
    SurfFace::e lastFace = SurfFace::bottom;
    std::vector<Tile> tileMap;  // 4096 tiles by tile number
    BlockSurf blockSurfByFace[SurfFace::max];
    PSurf curSurf;
    const uint16_t* floorceilmap = nullptr;
    const int* statshapemap = nullptr;  // the play grids, 64 x + y
    const int* dirstatshapemap = nullptr;
    unsigned char* const* pmpagearr = nullptr;
    const unsigned char* pmpageflagsarr = nullptr;
    unsigned char* const* pmspritearr = nullptr;
    TileTracer tileTracer;
    uint16_t facePotentialBlockMask[Dir::max][SurfFace::max] = {};
    std::vector<Light> lightDefs, lights, areaLights, playerLights;
    TileLight tileLights[SurfConstants::maxLightsPerSurf];
    const unsigned char* tilemap = nullptr;
    const bool* doorhorz = nullptr;
    std::pair<int, SurfFace::e> surfLocMap[64];
    vxlib::Point2i playerTilePos;
    int curLodRes = 8;
    AreaShading areaShading;
    Persistence::File file;
    ForceCache::e forceCache;
    uint64_t luxelsComputed = 0;  // surface luxels cacheShade had to compute, for measuring
    int numTexPages = 0;     // wall pages of pmpagearr
    int numSpritePages = 0;  // images of pmspritearr

private:
    // Calls fn for each face of tilePos that can stand between face
    // startFace of startTilePos and a light.
    template <typename Fn>
    void forEachPotentialBlocker(const vxlib::Point2i& tilePos, const vxlib::Point2i& startTilePos,
                                 SurfFace::e startFace, Fn&& fn) const
    {
        const uint16_t mask = facePotentialBlockMask[Dir::between(startTilePos, tilePos)][startFace];
        for (int f = SurfFace::first; f <= SurfFace::last; f++)
            if (mask & (1u << f))
                fn(SurfFace::e(f));
    }
    void buildFaceTable(bool full3DMode, double fz);
    void buildFacePotentialBlockMask();
    void readLightDefs();
    void rebuildTileLight(TileLight& tl, const LuxelPos& luxelPos);
    // Compares the complete layers' shades with the surface's final ones and
    // takes one level-of-detail step; a finished surface is stored.
    void finishLod(Surf& surf, LuxelPos& luxelPos);
};

} // namespace lighting

// The lighting world of the current level: built on first use (never at
// program start, where a bad "lights.qvd" could not reach Quit) and rebuilt by
// LT_ResetWorld. Never null.
struct LT_WorldHandle {
    lighting::World* get();
    lighting::World* operator->() { return get(); }
    lighting::World& operator*() { return *get(); }
};
extern LT_WorldHandle LT_world;

// Closes and frees the level's lightmap file; the world stays, without it.
void LT_Shutdown();
// Rebuilds the lightmap file and the lighting world of the current map
// (level set-up): a stored "lightdata/<map>.qvd" is read, never written; with
// --writelightmaps a missing one is written as surfaces finish; else the
// lightmaps last for the level.
void LT_ResetWorld();
// Hands this frame's map data to the lighting world.
void LT_PrepareWorldForFrame();
// The sky lights of the level, once.
void LT_SpawnAreaLights();
// Refines lightmaps for up to `ms` milliseconds; returns the time left over.
int LT_CacheSurfs(int ms);
// Once per frame: sums the ambient light of the live dynamic lights.
void LT_InitFrame();

// Shade queries of columns and pixels. Each remembers its last luxel key and
// shade and answers again without looking when the key repeats. The
// intensity is 16.16, added to the static shade times 256; results 0..255.
int LT_GetShadeWall(lighting::LuxelPos& luxelPos, int intensity);
int LT_GetShadeSprite(lighting::LuxelPos& luxelPos, int intensity);
int LT_GetShadeFast(lighting::LuxelPos& luxelPos, int gu, int gv, int intensity);
// The player's carried light at a distance (16.16), or the plain fall-off
// by projected scale without one.
int LT_PrecomputeIntensity(int scale, int dist);
// The light level (0..255) at the camera object as object `objIndex` sees it.
int LT_GetShadePlayer(int objIndex);

// The debug key that computes and stores every lightmap of the level.
namespace LightingMode {
void run();
}
