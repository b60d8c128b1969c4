// The saved-game body. Writing goes section by section with a checkpoint of
// the running sum after each. Reading takes every section into scratch and
// checks it (checkpoint, then ranges and the links between tables) before
// anything of it is used: sections 1 to 3 go in together before the level is
// rebuilt, the rest only when the whole body is sound.
#include "engine/tq_savegame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "actors/tq_portal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_vh.h"
#include "engine/tq_checksum.h"
#include "engine/tq_filecrc.h"
#include "engine/tq_saverecord.h"
#include "engine/tq_sprites.h"
#include "lighting/lt_lights.h"
#include "menus/tq_inter.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

namespace savegameseam {
// When set, receives the file offset, size and kind of each block. The writer's own blocks are
// reported just before they are written, those of the lights, health meters and extra state once
// their bytes are out.
std::function<void(const Block&)> onBlock;
std::function<void(const char*)> onFailure;
}

namespace {

constexpr int kTiles = MAPSIZE * MAPSIZE;
constexpr int kPushWallCode = 98;
constexpr int kAmbushTile = 106;
constexpr int kLastFloorCode = 166;
// Tells the two kinds of occupancy cell apart in the file: object slot 5 is stored as 0x8005,
// while a marker is stored as its plain value with this bit clear.
constexpr uint16_t kObjectBit = 0x8000;
constexpr int64_t kNoSpot = -1;
constexpr int kHealthMeterBars = 4;
// Tics per 100 ms (0: the default). No faster rate is one the game could
// keep, and the tic clock's arithmetic stays in range below it.
constexpr int32_t kMaxTicRate = 70;

// Pointers are saved as slot numbers, with -1 for null. The object must lie in objlist, since the
// subtraction has no meaning for any other address.
int IndexOf(const objtype* ob) { return ob ? int(ob - objlist) : -1; }

// Where a record keeps a pointer field, so that its slot in the image can
// carry the encoded value.
template <typename R, typename M>
size_t SlotOf(const R& rec, const M& member)
{
    // The distance in bytes from the start of the record to the member. The member must belong to
    // that same record, not to a copy of it.
    return size_t(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&rec));
}

// ---- Writing ----------------------------------------------------------------

class BodyWriter {
public:
    // The position is only handed on to DiskFlopAnim; passing 0, 0 saves without the disk picture.
    BodyWriter(FILE* file, int x, int y) : file(file), x(x), y(y) {}

    // One block, summed by one call.
    void block(const void* data, size_t size)
    {
        // The report comes before the write, while ftell still gives the block's start.
        tell(size, savegameseam::Block::summed);
        // Each block continues from the sum of the blocks before it, so a checkpoint vouches for
        // the whole body up to that point and not just for its own section.
        sum = DoChecksum(static_cast<const byte*>(data), int(size), sum);
        write(data, size);
    }
    void u8(uint8_t v) { block(&v, 1); }
    void u16(uint16_t v) { scalar(v, 2); }
    // The cast keeps the bit pattern, so -1, used for a missing link, comes back as -1 from the
    // reader's i32.
    void i32(int32_t v) { scalar(uint32_t(v), 4); }
    void checkpoint()
    {
        tell(4, savegameseam::Block::checkpoint);
        // The save stands left of `&& ok`, so it is attempted even after an earlier failure, and
        // an earlier failure is never overwritten by a later success.
        ok = FileCrc::save(file, sum) && ok;
    }
    // A section another module wrote and summed from `start`: `after` is
    // the running sum behind it.
    void foreign(long start, int32_t after)
    {
        // The section's size is only known afterwards, as the distance from `start` to the present
        // file position.
        if (savegameseam::onBlock)
            savegameseam::onBlock({start, size_t(std::ftell(file) - start), savegameseam::Block::section});
        sum = after;
    }
    // Writes without summing. Called directly it is for bytes that no checkpoint covers, the
    // description and the music offset; block() adds the sum itself.
    void write(const void* data, size_t size) { ok = std::fwrite(data, 1, size, file) == size && ok; }
    void anim() { DiskFlopAnim(x, y); }

    FILE* file;
    int32_t sum = 0;
    bool ok = true;

private:
    void scalar(uint32_t v, size_t size)
    {
        // Four bytes hold the widest caller, i32; for u16 only the first two are filled and
        // written.
        byte bytes[4];
        saverecord::PutLE(bytes, v, size);
        block(bytes, size);
    }
    void tell(size_t size, savegameseam::Block::Kind kind)
    {
        if (savegameseam::onBlock)
            savegameseam::onBlock({std::ftell(file), size, kind});
    }

    int x, y;
};

// The extra state's sink, reporting each block to the seam as the stream
// sums it (the bytes are written by then).
class TellingSink : public FileCrc::Obj {
public:
    // Starts from the body's running sum, so the extra state continues the same chain; SaveTheGame
    // takes the result back with cur().
    TellingSink(FILE* file, int32_t sum) : FileCrc::Obj(sum), file(file) {}
    void update(void* data, size_t size) override
    {
        if (savegameseam::onBlock)
            savegameseam::onBlock({std::ftell(file) - long(size), size, savegameseam::Block::summed});
        FileCrc::Obj::update(data, size);
    }

private:
    FILE* file;
};

template <typename R>
std::vector<byte> Image(const R& rec)
{
    // The image is as large as the struct in memory, which makes sizeof(R) the block size that the
    // matching read must use.
    std::vector<byte> image(sizeof(R));
    saverecord::Encode(rec, image.data());
    return image;
}

void WriteObjects(BodyWriter& w)
{
    // Writes all slots of objlist, used or not, so the section has a fixed length. The state and
    // the two list links follow each image as numbers, because addresses do not survive into
    // another run. Loader::objects reads the same values in the same order.
    w.i32(objcount);
    w.i32(lastobjindex);
    std::vector<byte> image(sizeof(objstruct));
    for (const objstruct& ob : objlist) {
        saverecord::Encode(ob, image.data());
        w.block(image.data(), image.size());
        // Number 0 stands for no state; the loader accepts it without looking it up.
        w.i32(ob.state ? ob.state->id : 0);
        w.i32(IndexOf(ob.next));
        w.i32(IndexOf(ob.prev));
    }
    w.i32(IndexOf(camobj));
}

void WriteStatics(BodyWriter& w)
{
    // Stored as an index one past the last static in use, so it is also the number of slots that
    // may be in use.
    w.u16(uint16_t(laststatobj - statobjlist));
    std::vector<byte> image(sizeof(statstruct));
    for (const statstruct& s : statobjlist) {
        saverecord::Encode(s, image.data());
        // A static's visibility pointer becomes its offset into spotvis: tile x 2, y 3 is stored
        // as 2 * MAPSIZE + 3, and a null pointer as -1.
        const int64_t spot = s.visspot ? s.visspot - &spotvis[0][0] : kNoSpot;
        // Must follow Encode, which fills the whole image; the offset then replaces whatever the
        // pointer's slot held.
        saverecord::PutLE(image.data() + SlotOf(s, s.visspot), uint64_t(spot), sizeof s.visspot);
        // kept: no static think is stored yet; the slot holds routine number 0.
        w.block(image.data(), image.size());
    }
}

// ---- Reading ----------------------------------------------------------------

class BodyReader {
public:
    BodyReader(FILE* file, int x, int y) : file(file), x(x), y(y) {}

    // A block summed by one call; a short read fails the section.
    void block(void* data, size_t size)
    {
        // Once a read has failed nothing more is taken from the file, and `ok` stays false for the
        // rest of the load.
        if (ok)
            ok = std::fread(data, 1, size, file) == size;
        // Sections go on decoding and looping before they reach their checkpoint, so after a
        // failure they are given zeros instead of leftover bytes. The checkpoint then refuses the
        // section whatever the sum says.
        if (!ok)
            std::memset(data, 0, size);
        sum = DoChecksum(static_cast<const byte*>(data), int(size), sum);
    }
    uint8_t u8()
    {
        byte v;
        block(&v, 1);
        return v;
    }
    uint16_t u16() { return uint16_t(scalar(2)); }
    int32_t i32() { return int32_t(scalar(4)); }
    // True when the section was whole and its checkpoint matches.
    bool checkpoint() { return ok && FileCrc::load(file, sum); }
    // Reads bytes that are not part of the running sum. Using it for a summed block would make the
    // next checkpoint fail.
    bool raw(void* data, size_t size)
    {
        ok = ok && std::fread(data, 1, size, file) == size;
        return ok;
    }
    void anim() { DiskFlopAnim(x, y); }

    FILE* file;
    int32_t sum = 0;
    bool ok = true;

private:
    uint32_t scalar(size_t size)
    {
        byte bytes[4];
        block(bytes, size);
        return uint32_t(saverecord::GetLE(bytes, size));
    }

    int x, y;
};

// Everything a body holds, read before any of it is used.
struct Body {
    // The names below follow the globals that LoadTheGame and Commit copy them into. Lights and
    // health meters have no field here, because their own modules hold what they read until Commit
    // calls them.
    int32_t brakticrate;
    gametype game;
    LevelRatio ratios[NUMLEVELRATIOS];
    byte tilemap[MAPSIZE][MAPSIZE];
    // Cells as they stand in the file, with kObjectBit marking an object's slot number; Commit
    // turns them into ActorCell values.
    uint16_t actorat[MAPSIZE][MAPSIZE];
    int32_t statat[MAPSIZE][MAPSIZE];  // static number + 1
    int32_t statshapemap[MAPSIZE][MAPSIZE];
    int32_t dirstatshapemap[MAPSIZE][MAPSIZE];
    int32_t wallactormap[MAPSIZE][MAPSIZE];  // object number + 1
    uint8_t areaconnect[NUMAREAS][NUMAREAS];
    bool areabyplayer[NUMAREAS];
    int32_t objcount, lastobjindex;
    objstruct objs[MAXACTORS];
    // Kept beside the records because the pointers in objs mean nothing until Commit rebuilds
    // them. A state of 0 and a link of -1 mean none.
    int32_t stateId[MAXACTORS], next[MAXACTORS], prev[MAXACTORS];
    int32_t camobj;
    uint16_t laststatobj;
    statstruct statics[MAXSTATS];
    // Offset into spotvis, or kNoSpot for a null pointer.
    int64_t visspot[MAXSTATS];
    uint16_t doorposition[MAXDOORS];
    bool doorhorz[MAXDOORS];
    doorstruct doors[MAXDOORS];
    uint16_t pwallstate, pwallx, pwally, pwallpos;
    uint8_t pwalltile, pwallpatch, pwalldir;
    byte wallpatch[MAPSIZE][MAPSIZE];
    ExtraState::World world;
    int32_t musicOffset;
    byte allowvismap[MAPSIZE][MAPSIZE];
};

template <typename T>
bool InRange(T v, T lo, T hi)
{
    return v >= lo && v <= hi;
}

bool IsMapInFile(int mapon, int episode)
{
    // Ten map numbers are set apart for each episode: episode 2 with mapon 3 is map 23. The map
    // must also have a header loaded, or there would be no level to rebuild.
    const int map = mapon + 10 * episode;
    return mapon >= 0 && episode >= 0 && map < NUMMAPS && mapheaderseg[map];
}

bool QueuesSound(const gametype& g)
{
    for (const MsgQ_t& q : g.msgQs) {
        // `first` is an index into four places and stops at 3, while `size` is a count and may be
        // 4.
        if (!InRange(q.first, 0, 3) || !InRange(q.size, 0, 4))
            return false;
        // Each text needs a terminator inside its own array, including those in places not queued
        // at present; without one, reading it as a string would run past the array.
        for (const auto& line : q.strs)
            if (!std::memchr(line, '\0', sizeof line))
                return false;
    }
    return true;
}

// wp_none is accepted as a value, so code that indexes weapinfo has to exclude it first, as
// GameSound does.
bool IsWeapon(weapontype w) { return InRange(int(w), int(wp_none), int(wp_max) - 1); }

// The game state: what is used as an index, divisor or enumeration.
bool GameSound(const gametype& g)
{
    // The map test comes first of all because this state decides which level gets rebuilt, before
    // the later sections have been read.
    if (!IsMapInFile(g.mapon, g.episode) || !InRange<int>(g.difficulty, 0, 3) || g.ticscale < 1)
        return false;
    if (!QueuesSound(g) || !IsWeapon(g.bestweapon) || !IsWeapon(g.weapon) || !IsWeapon(g.chosenweapon))
        return false;
    for (weapontype w : g.lastchosenweaps)
        if (!IsWeapon(w))
            return false;
    // The weapon overlay draws the weapon's first shape plus this frame.
    if (g.weaponframe < 0 || (g.weapon != wp_none && weapinfo[g.weapon].weaponscale + g.weaponframe >= NUMSPRITES))
        return false;
    if (g.lightTableId != LightTableId::normal && g.lightTableId != LightTableId::greenGas)
        return false;
    const skelbinpath_t& path = g.skelbinpath;
    // firstNode is an index and ends at 63; numNodes is a count and may reach 64.
    if (!InRange(path.firstNode, 0, 63) || !InRange(path.numNodes, 0, 64) || !InRange(g.skelbinatk_numoids, 0, 4))
        return false;
    const Phys_Particle_t& shudder = g.weaponshudder.particle;
    if (!InRange(shudder.numForceGenerators, 0, 5))
        return false;
    // Checks all generator slots, not just the first numForceGenerators, so a slot that comes into
    // use later holds a known kind too.
    for (const Phys_ForceGenerator_t& gen : shudder.forceGenerators)
        if (!InRange(int(gen.id), int(PHYS_FORCEGENID_SPRING), int(PHYS_FORCEGENID_CONSTANT)))
            return false;
    return true;
}

// The victory screen sums all seventeen: no entry may take the sum past 32 bits.
bool RatiosSound(const LevelRatio (&ratios)[NUMLEVELRATIOS])
{
    // With seventeen entries the limit is 2147483647 / 17 = 126322567, and seventeen times that is
    // 2147483639, which still fits.
    constexpr int32_t limit = INT32_MAX / NUMLEVELRATIOS;
    for (const LevelRatio& r : ratios)
        if (!InRange(r.kill, 0, limit) || !InRange(r.secret, 0, limit) || !InRange(r.treasure, 0, limit) ||
            !InRange(r.time, 0, limit))
            return false;
    return true;
}

// The low seven bits are the door number: 0x83 is door 3 and needs a doornum of at least 4.
// doornum is not in the body, so this is meaningful only once the level has been rebuilt.
bool IsDoorOfLevel(unsigned code) { return int(code & 0x7F) < doornum; }

// The range is tested before the slot is looked at, so a raw number from the file may be passed
// in. An id of 0 marks a free slot.
bool ObjectInUse(const Body& b, int index) { return InRange(index, 0, MAXACTORS - 1) && b.objs[index].id != 0; }

// One object's own fields.
bool ObjectSound(const Body& b, int index)
{
    const objstruct& ob = b.objs[index];
    // Links are checked even in free slots, because Commit turns the links of all slots into
    // pointers.
    if (!InRange(b.next[index], -1, MAXACTORS - 1) || !InRange(b.prev[index], -1, MAXACTORS - 1))
        return false;
    if (ob.id == 0)
        return true;
    // An object's id is its slot number plus one, so slot 4 must hold id 5. A state of 0 is
    // allowed here; any other number must be one GetStatePtr knows.
    if (ob.id != index + 1 || (b.stateId[index] != 0 && !GetStatePtr(b.stateId[index])))
        return false;
    if (!InRange(int(ob.active), int(ac_no), int(ac_allways)) || !InRange(int(ob.obclass), 0, int(maxobj) - 1) ||
        !InRange(int(ob.dir), int(east), int(nodir)) || !InRange(int(ob.killdmgtype), 0, int(dmg_max) - 1) ||
        !InRange(int(ob.onRemove), 0, int(RH_COUNT) - 1) || ob.ticscale < 1)
        return false;
    // The renderer steps an object's box in from its position by this much.
    if (!InRange(ob.actorsize, fixed(0), fixed(1) << TILESHIFT))
        return false;
    // The first coordinate beyond the map in fixed-point units, so the largest one accepted is
    // mapEnd - 1.
    constexpr fixed mapEnd = MAPSIZE << TILESHIFT;
    if (ob.tilex >= MAPSIZE || ob.tiley >= MAPSIZE || !InRange(ob.x, 0, mapEnd - 1) ||
        !InRange(ob.y, 0, mapEnd - 1) || ob.areanumber > NUMAREAS)
        return false;
    if (!InRange(ob.healthMeterBarId, 0, kHealthMeterBars))
        return false;
    // Both members are checked whatever the object's class is, so a record passes only if its
    // bytes are in range under either reading.
    return InRange(int(ob.u.guardtruck.dir), int(east), int(nodir)) &&
           InRange(int(ob.u.corvanevoice.dmgtype), 0, int(dmg_max) - 1);
}

// The list runs from the player through every object in use and nothing
// else, each link answered by the one back, ending at lastobjindex.
bool ListSound(const Body& b)
{
    // Slot 0 is the player and must head the list. The camera may be on any object, as long as its
    // slot is in use.
    if (!ObjectInUse(b, 0) || b.prev[0] != -1 || !ObjectInUse(b, b.camobj))
        return false;
    // The player is never removed: it needs a state, and one it cannot run
    // out of when its time is counting.
    const statetype* own = GetStatePtr(b.stateId[0]);
    if (!own || (b.objs[0].ticcount != 0 && !own->next))
        return false;
    // Marks the slots already visited. A list that loops back meets a marked slot and fails, so
    // the walk ends after at most MAXACTORS steps.
    std::vector<bool> seen(MAXACTORS);
    int count = 0, tail = -1;
    // For a list of slots 0, 3, 1 the links are next[0] = 3, next[3] = 1, next[1] = -1 and prev[3]
    // = 0, prev[1] = 3. The walk ends with count 3 and tail 1, which objcount and lastobjindex
    // must equal.
    for (int i = 0; i != -1; i = b.next[i]) {
        if (!ObjectInUse(b, i) || seen[i] || b.prev[i] != tail)
            return false;
        seen[i] = true;
        ++count;
        tail = i;
    }
    // A used slot that the walk did not reach would be lost to the list, though tile tables could
    // still point at it.
    for (int i = 0; i < MAXACTORS; ++i)
        if (b.objs[i].id != 0 && !seen[i])
            return false;
    return count == b.objcount && tail == b.lastobjindex;
}

bool StaticSound(const Body& b, int index)
{
    const statstruct& s = b.statics[index];
    // Checked for free slots as well, since Commit forms a pointer from each entry that is not
    // kNoSpot.
    if (b.visspot[index] != kNoSpot && !InRange<int64_t>(b.visspot[index], 0, kTiles - 1))
        return false;
    // Slots past laststatobj and those with shape -1 are not in use, and their other fields are
    // not judged.
    if (index >= b.laststatobj || s.shapenum == -1)
        return true;
    // A static in use must have the visibility spot of its own tile, so kNoSpot is refused here.
    if (s.tilex >= MAPSIZE || s.tiley >= MAPSIZE || b.visspot[index] != s.tilex * MAPSIZE + s.tiley)
        return false;
    return InRange(s.type, 0, NUMSTATINFO - 2) && InRange<int>(s.shapenum, 0, NUMSPRITES - 1) &&
           InRange<int>(s.hitmaskpicnum, 0, NUMSPRITES - 1) && s.damagedpicnum < NUMSPRITES &&
           InRange(int(s.damagedsnd), 0, int(LASTSOUND) - 1) && s.areanumber <= NUMAREAS &&
           s.itemnumber <= bo_dronearrowammo;
}

// ---- The sections -----------------------------------------------------------

struct Loader {
    // Each method below reads one section into the body, compares the checkpoint, and only then
    // judges the values. They share this reader's file position and running sum, so they must be
    // called once each, in the order SaveTheGame writes the sections.
    BodyReader r;
    Body& b;

    bool tickRate()
    {
        b.brakticrate = r.i32();
        return r.checkpoint() && InRange(b.brakticrate, 0, kMaxTicRate);
    }

    bool gameState()
    {
        std::vector<byte> image(sizeof(gametype));
        r.block(image.data(), image.size());
        // The order of the tests matters: bytes that fail the checkpoint are never decoded, and
        // values that fail to decode are never judged.
        return r.checkpoint() && saverecord::Decode(image.data(), b.game) && GameSound(b.game);
    }

    bool levelRatios()
    {
        byte image[sizeof b.ratios];
        r.block(image, sizeof image);
        const byte* p = image;
        for (LevelRatio& ratio : b.ratios)
            for (int32_t* field : {&ratio.kill, &ratio.secret, &ratio.treasure, &ratio.time}) {
                *field = int32_t(saverecord::GetLE(p, 4));
                p += 4;
            }
        // Four fields of four bytes make 16 per entry. This holds the struct to the file's layout,
        // since the buffer is sized from the struct but parsed field by field.
        static_assert(sizeof image == NUMLEVELRATIOS * 16);
        return r.checkpoint() && RatiosSound(b.ratios);
    }

    bool tileMap()
    {
        r.block(b.tilemap, sizeof b.tilemap);
        if (!r.checkpoint())
            return false;
        // A code with the high bit set names a door: 0x85 is door 5 and is refused if the level
        // has five doors or fewer.
        for (const auto& column : b.tilemap)
            for (byte code : column)
                if ((code & 0x80) && !IsDoorOfLevel(code))
                    return false;
        return true;
    }

    bool occupancy()
    {
        for (auto& column : b.actorat)
            for (uint16_t& cell : column)
                cell = r.u16();
        if (!r.checkpoint())
            return false;
        for (const auto& column : b.actorat)
            for (uint16_t cell : column) {
                // Only the slot's range can be tested yet; objects() tests that the slot is in use
                // once the objects have been read.
                if ((cell & kObjectBit) && (cell & ~kObjectBit) >= MAXACTORS)
                    return false;
                // A marker from 0x80 to 0xFF names a door, so 0x83 is door 3. A marker with higher
                // bits set, such as 0x183, is not taken for one.
                if (!(cell & kObjectBit) && (cell & 0xFF80) == 0x80 && !IsDoorOfLevel(cell))
                    return false;
            }
        return true;
    }

    bool staticsByTile()
    {
        for (int x = 0; x < MAPSIZE; ++x)
            for (int y = 0; y < MAPSIZE; ++y) {
                // The four tables are interleaved tile by tile in the file, so the reads must keep
                // this order.
                b.statat[x][y] = r.i32();
                b.statshapemap[x][y] = r.i32();
                b.dirstatshapemap[x][y] = r.i32();
                b.wallactormap[x][y] = r.i32();
            }
        if (!r.checkpoint())
            return false;
        // statat and wallactormap hold a number plus one, with 0 for none, so MAXSTATS and
        // MAXACTORS are themselves valid and mean the last slot.
        for (int x = 0; x < MAPSIZE; ++x)
            for (int y = 0; y < MAPSIZE; ++y)
                if (!InRange(b.statat[x][y], 0, MAXSTATS) || !InRange(b.statshapemap[x][y], 0, NUMSPRITES) ||
                    !InRange(b.dirstatshapemap[x][y], -NUMSPRITES, NUMSPRITES) ||
                    !InRange(b.wallactormap[x][y], 0, MAXACTORS))
                    return false;
        return true;
    }

    bool areaLinks()
    {
        r.block(b.areaconnect, sizeof b.areaconnect);
        return r.checkpoint();
    }

    bool playerAreas()
    {
        // Read as bytes first, because a bool that holds anything but 0 or 1 is undefined
        // behaviour; other values make the section fail.
        byte image[NUMAREAS];
        r.block(image, sizeof image);
        for (int i = 0; i < NUMAREAS; ++i)
            b.areabyplayer[i] = image[i] == 1;
        return r.checkpoint() && std::all_of(image, image + NUMAREAS, [](byte v) { return v <= 1; });
    }

    bool objects()
    {
        b.objcount = r.i32();
        b.lastobjindex = r.i32();
        std::vector<byte> image(sizeof(objstruct));
        bool decoded = true;
        for (int i = 0; i < MAXACTORS; ++i) {
            r.block(image.data(), image.size());
            // A record that fails to decode does not stop the loop; the result is remembered and
            // judged after the checkpoint, when the whole section has been read and summed.
            decoded = saverecord::Decode(image.data(), b.objs[i]) && decoded;
            b.stateId[i] = r.i32();
            b.next[i] = r.i32();
            b.prev[i] = r.i32();
        }
        b.camobj = r.i32();
        if (!r.checkpoint() || !decoded)
            return false;
        for (int i = 0; i < MAXACTORS; ++i)
            if (!ObjectSound(b, i))
                return false;
        if (!ListSound(b))
            return false;
        // What the tile tables of sections 5 and 6 point at must be there.
        for (int x = 0; x < MAPSIZE; ++x)
            for (int y = 0; y < MAPSIZE; ++y) {
                const uint16_t cell = b.actorat[x][y];
                if ((cell & kObjectBit) && !ObjectInUse(b, cell & ~kObjectBit))
                    return false;
                if (b.wallactormap[x][y] != 0 && !ObjectInUse(b, b.wallactormap[x][y] - 1))
                    return false;
            }
        return true;
    }

    bool statics()
    {
        // May equal MAXSTATS, which means that all slots are taken.
        b.laststatobj = r.u16();
        std::vector<byte> image(sizeof(statstruct));
        bool decoded = true;
        for (int i = 0; i < MAXSTATS; ++i) {
            r.block(image.data(), image.size());
            statstruct& s = b.statics[i];
            decoded = saverecord::Decode(image.data(), s) && decoded;
            // The slot carries a tile offset, not an address, so it is taken from the raw image.
            // Commit replaces the pointer in the decoded record.
            b.visspot[i] = int64_t(saverecord::GetLE(image.data() + SlotOf(s, s.visspot), sizeof s.visspot));
            // The writer leaves routine number 0 in this slot, so any other value is refused.
            decoded = decoded && saverecord::GetLE(image.data() + SlotOf(s, s.think_deprecated),
                                                   sizeof s.think_deprecated) == 0;
        }
        if (!r.checkpoint() || !decoded || b.laststatobj > MAXSTATS)
            return false;
        for (int i = 0; i < MAXSTATS; ++i)
            if (!StaticSound(b, i))
                return false;
        // Each tile's static is one in use, standing on that tile.
        for (int x = 0; x < MAPSIZE; ++x)
            for (int y = 0; y < MAPSIZE; ++y) {
                // Takes the stored number back to a slot number; an empty tile's 0 becomes -1 and
                // is passed over.
                const int n = b.statat[x][y] - 1;
                if (n < 0)
                    continue;
                const statstruct& s = b.statics[n];
                if (n >= b.laststatobj || s.shapenum == -1 || s.tilex != x || s.tiley != y)
                    return false;
            }
        return true;
    }

    bool doors()
    {
        // Three blocks, in the sizes SaveTheGame writes: two bytes of position per door, one byte
        // of orientation per door, then the door records.
        byte positions[sizeof b.doorposition];
        r.block(positions, sizeof positions);
        for (int i = 0; i < MAXDOORS; ++i)
            b.doorposition[i] = uint16_t(saverecord::GetLE(positions + 2 * i, 2));
        byte horizontal[MAXDOORS];
        r.block(horizontal, sizeof horizontal);
        std::vector<byte> images(MAXDOORS * sizeof(doorstruct));
        r.block(images.data(), images.size());
        if (!r.checkpoint())
            return false;
        for (int i = 0; i < MAXDOORS; ++i) {
            doorstruct& d = b.doors[i];
            // The orientation byte is tested before it becomes a bool, so 2 or more is refused
            // instead of being read as true.
            if (horizontal[i] > 1 || !saverecord::Decode(images.data() + i * sizeof(doorstruct), d))
                return false;
            b.doorhorz[i] = horizontal[i] == 1;
            if (d.lock >= dr_max || d.action > dr_closing)
                return false;
            // Only the doors the level has need a tile on the map; the records after doornum are
            // unused.
            if (i < doornum && (d.tilex >= MAPSIZE || d.tiley >= MAPSIZE))
                return false;
        }
        return true;
    }

    bool pushWall()
    {
        b.pwallstate = r.u16();
        b.pwalltile = r.u8();
        b.pwallpatch = r.u8();
        b.pwallx = r.u16();
        b.pwally = r.u16();
        b.pwalldir = r.u8();
        b.pwallpos = r.u16();
        // pwalltile stays below 0x80 because a tile code with that bit set stands for a door.
        return r.checkpoint() && b.pwallx < MAPSIZE && b.pwally < MAPSIZE && b.pwalldir <= di_west &&
               b.pwallpos < 64 && b.pwalltile < 0x80;
    }

    bool lights()
    {
        // The lights module reads its own part of the stream, starting from the sum so far, and
        // returns the sum behind it. What it read takes effect in Commit through LT_CommitLoad, so
        // a later failure does not apply it.
        r.sum = LT_LoadTheGame(r.file, r.sum);
        return r.checkpoint();
    }

    bool healthMeters()
    {
        r.sum = HealthMeter_LoadTheGame(r.file, r.sum);
        return r.checkpoint();
    }

    bool wallPatches()
    {
        r.block(b.wallpatch, sizeof b.wallpatch);
        return r.checkpoint();
    }

    bool extraState()
    {
        // Seeded with the sum so far and fed by the load, so that cur() gives the value the next
        // checkpoint was written with.
        FileCrc::Obj sink(r.sum);
        const bool loaded = b.world.load(r.file, sink);
        r.sum = sink.cur();
        return r.checkpoint() && loaded;
    }

    bool visibility()
    {
        byte offset[4];
        // The music offset lies outside the sum, matching the writer, so the checkpoint cannot
        // vouch for it; LoadTheGame therefore turns a negative one into 0.
        r.raw(offset, sizeof offset);
        b.musicOffset = int32_t(saverecord::GetLE(offset, 4));
        r.block(b.allowvismap, sizeof b.allowvismap);
        return r.checkpoint();
    }
};

// Where push walls have moved, the map planes get back the area codes the
// level rebuilt from the map file lacks.
void MendPushWallPlanes()
{
    // Relies on the restored gamestate and tilemap, so it must run after Commit.
    if (gamestate.secretcount == 0)
        return;
    static constexpr int kNeighbours[4][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    for (int y = 0; y < MAPSIZE; ++y)
        for (int x = 0; x < MAPSIZE; ++x) {
            const word code = MapCode(0, x, y);
            // A cell is mended when plane 1 marks a push wall, the saved tilemap is open there,
            // and plane 0 does not already hold an area code, that is a value from 107 to 166.
            if (MapCode(1, x, y) != kPushWallCode || tilemap[x][y] != 0 ||
                (code > kAmbushTile && code <= kLastFloorCode))
                continue;
            // The last matching neighbour wins: with 110 to the right and 112 to the left the cell
            // gets 112, because left comes last in the table. With no match the cell keeps its own
            // code.
            word mended = code;
            // Cells off the plane have no code to give.
            for (const auto& d : kNeighbours) {
                const int nx = x + d[0], ny = y + d[1];
                if (TileInMap(nx, ny) && MapCode(0, nx, ny) > kAmbushTile)
                    mended = MapCode(0, nx, ny);
            }
            SetMapCode(0, x, y, mended);
            // Clears the push wall mark on the open cell, so it no longer passes for one standing
            // there.
            SetMapCode(1, x, y, 0);
        }
}

objtype* ObjectAt(int index) { return index >= 0 ? &objlist[index] : nullptr; }

// Sections 4 to 17 replace the rebuilt level.
void Commit(const Body& b)
{
    // Nothing from here on can be refused: the numbers turned into pointers below were checked by
    // the sections. An unchecked one would index outside objlist, statobjlist or spotvis.
    std::memcpy(tilemap, b.tilemap, sizeof tilemap);
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y) {
            const uint16_t cell = b.actorat[x][y];
            actorat[x][y] = (cell & kObjectBit) ? ActorCell::Object(&objlist[cell & ~kObjectBit])
                                                : ActorCell::Marker(cell);
            statat[x][y] = b.statat[x][y] ? &statobjlist[b.statat[x][y] - 1] : nullptr;
            statshapemap[x][y] = b.statshapemap[x][y];
            dirstatshapemap[x][y] = b.dirstatshapemap[x][y];
            wallactormap[x][y] = b.wallactormap[x][y] ? &objlist[b.wallactormap[x][y] - 1] : nullptr;
        }
    std::memcpy(areaconnect, b.areaconnect, sizeof areaconnect);
    std::memcpy(areabyplayer, b.areabyplayer, sizeof areabyplayer);

    InitActorList();
    for (int i = 0; i < MAXACTORS; ++i) {
        // The copy brings along pointer fields that mean nothing in this run, so the state and
        // both links are replaced straight after it.
        objlist[i] = b.objs[i];
        objlist[i].state = GetStatePtr(b.stateId[i]);
        objlist[i].next = ObjectAt(b.next[i]);
        objlist[i].prev = ObjectAt(b.prev[i]);
    }
    // Set after InitActorList, so that the saved values are the ones that stand.
    objcount = b.objcount;
    lastobjindex = b.lastobjindex;
    player = &objlist[0];
    camobj = &objlist[b.camobj];
    // A transport queued before the load would land on the loaded level.
    Portal_ResetTransport();

    for (int i = 0; i < MAXSTATS; ++i) {
        statobjlist[i] = b.statics[i];
        // The reverse of WriteStatics: the offset is added to the first cell of spotvis.
        statobjlist[i].visspot = b.visspot[i] == kNoSpot ? nullptr : &spotvis[0][0] + b.visspot[i];
    }
    laststatobj = statobjlist + b.laststatobj;

    std::memcpy(doorposition, b.doorposition, sizeof doorposition);
    std::memcpy(doorhorz, b.doorhorz, sizeof doorhorz);
    std::memcpy(doorobjlist, b.doors, sizeof doorobjlist);
    pwallstate = b.pwallstate;
    pwalltile = b.pwalltile;
    pwallpatch = b.pwallpatch;
    pwallx = b.pwallx;
    pwally = b.pwally;
    pwalldir = b.pwalldir;
    pwallpos = b.pwallpos;
    std::memcpy(wallpatch, b.wallpatch, sizeof wallpatch);
    // Lights and health meters were read by their own modules and take effect only now, with the
    // rest of the level.
    LT_CommitLoad();
    esWorld = b.world;
    HealthMeter_CommitLoad();
    std::memcpy(allowvismap, b.allowvismap, sizeof allowvismap);
}

} // namespace

// ---- The body -----------------------------------------------------------------

void DiskFlopAnim(int x, int y)
{
    static int which = 0;
    // Only 0, 0 turns the picture off; a position with one coordinate at 0 still draws.
    if (!x && !y)
        return;
    const int chunk = which ? C_DISKLOADING2PIC : C_DISKLOADING1PIC;
    // Flips between 0 and 1 and is kept between calls, so successive sections show the two
    // pictures in turn.
    which ^= 1;
    CA_CacheGrChunk(chunk);
    VWB_DrawPic(x, y, chunk);
    VH_UpdateScreen();
}

// Writes the seventeen sections in the order LoadTheGame reads them. A failed write does not stop
// it; the failure is remembered and shows in the result, so a false return leaves an incomplete
// file for the caller to discard.
bool SaveTheGame(FILE* file, const char* description, int x, int y)
{
    BodyWriter w(file, x, y);
    if (description) {
        // The description takes a fixed 32 bytes: text beyond 31 characters is cut, and the zero
        // fill supplies the terminator. It is neither summed nor read by LoadTheGame, whose file
        // must already stand behind it.
        char text[32] = {};
        std::strncpy(text, description, sizeof text - 1);
        w.write(text, sizeof text);
    }

    w.anim();
    w.i32(brakticrate);
    w.checkpoint();

    w.anim();
    std::vector<byte> game = Image(gamestate);
    w.block(game.data(), game.size());
    w.checkpoint();

    w.anim();
    byte ratios[sizeof LevelRatios];
    byte* p = ratios;
    for (const LevelRatio& r : LevelRatios)
        for (int32_t field : {r.kill, r.secret, r.treasure, r.time}) {
            saverecord::PutLE(p, uint32_t(field), 4);
            p += 4;
        }
    w.block(ratios, sizeof ratios);
    w.checkpoint();

    w.anim();
    w.block(tilemap, sizeof tilemap);
    w.checkpoint();

    w.anim();
    for (const auto& column : actorat)
        for (const ActorCell& cell : column) {
            const objtype* ob = cell.object();
            // An object goes in as its slot number with the top bit set, anything else as its
            // marker value; an object in slot 0 is 0x8000 and so differs from marker 0.
            w.u16(ob ? uint16_t(kObjectBit | IndexOf(ob)) : uint16_t(cell.marker()));
        }
    w.checkpoint();

    w.anim();
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y) {
            // One is added so that 0 can mean an empty tile: the static in slot 0 is stored as 1.
            w.i32(statat[x][y] ? int32_t(statat[x][y] - statobjlist + 1) : 0);
            w.i32(statshapemap[x][y]);
            w.i32(dirstatshapemap[x][y]);
            w.i32(wallactormap[x][y] ? IndexOf(wallactormap[x][y]) + 1 : 0);
        }
    w.checkpoint();

    w.anim();
    w.block(areaconnect, sizeof areaconnect);
    w.checkpoint();

    w.anim();
    byte areas[NUMAREAS];
    // Stored as exactly 0 or 1, the only values playerAreas accepts.
    for (int i = 0; i < NUMAREAS; ++i)
        areas[i] = areabyplayer[i] ? 1 : 0;
    w.block(areas, sizeof areas);
    w.checkpoint();

    w.anim();
    WriteObjects(w);
    w.checkpoint();

    w.anim();
    WriteStatics(w);
    w.checkpoint();

    w.anim();
    byte positions[sizeof doorposition];
    for (int i = 0; i < MAXDOORS; ++i)
        saverecord::PutLE(positions + 2 * i, doorposition[i], 2);
    w.block(positions, sizeof positions);
    byte horizontal[MAXDOORS];
    for (int i = 0; i < MAXDOORS; ++i)
        horizontal[i] = doorhorz[i] ? 1 : 0;
    w.block(horizontal, sizeof horizontal);
    std::vector<byte> doors(MAXDOORS * sizeof(doorstruct));
    for (int i = 0; i < MAXDOORS; ++i)
        saverecord::Encode(doorobjlist[i], doors.data() + i * sizeof(doorstruct));
    w.block(doors.data(), doors.size());
    w.checkpoint();

    w.anim();
    w.u16(pwallstate);
    w.u8(pwalltile);
    w.u8(pwallpatch);
    w.u16(pwallx);
    w.u16(pwally);
    w.u8(pwalldir);
    w.u16(pwallpos);
    w.checkpoint();

    w.anim();
    // Taken before the module writes, because foreign() measures the section from here.
    long start = std::ftell(file);
    w.foreign(start, LT_SaveTheGame(file, w.sum));
    w.checkpoint();

    w.anim();
    start = std::ftell(file);
    w.foreign(start, HealthMeter_SaveTheGame(file, w.sum));
    w.checkpoint();

    w.anim();
    w.block(wallpatch, sizeof wallpatch);
    w.checkpoint();

    w.anim();
    TellingSink sink(file, w.sum);
    // The save call stands first so that it runs even after an earlier failure, keeping the sink's
    // sum in step with the bytes.
    w.ok = esWorld.save(file, sink) && w.ok;
    w.sum = sink.cur();
    w.checkpoint();

    w.anim();
    byte offset[4];
    saverecord::PutLE(offset, uint32_t(lastgamemusicoffset), 4);
    w.write(offset, sizeof offset);
    w.block(allowvismap, sizeof allowvismap);
    w.checkpoint();

    w.anim();
    // Covers errors seen so far. Bytes still in the stream's buffer can fail later, at the flush
    // or close, which SafeWriteFile checks.
    return w.ok && !std::ferror(file);
}

// Loads in two stages. If one of the first three sections fails, the running game is untouched; if
// a later one fails, the saved game state is already in and its level stands freshly rebuilt, but
// nothing of the remaining sections has been committed.
bool LoadTheGame(FILE* file, int x, int y)
{
    // On the heap, since it holds several whole-map tables along with all actors, statics and
    // doors.
    auto body = std::make_unique<Body>();
    Loader load{BodyReader(file, x, y), *body};
    using Section = bool (Loader::*)();
    struct Step {
        Section read;
        const char* failure;
    };
    // Draws the disk picture, then reads one section. On failure the section's message goes to
    // FileCrc::bomb, and the false result ends the load.
    auto run = [&](const Step& step) {
        load.r.anim();
        if ((load.*step.read)())
            return true;
        FileCrc::bomb(step.failure);
        return false;
    };

    static constexpr Step kFirst[] = {
        {&Loader::tickRate, "brakticrate crc failed\n"},
        {&Loader::gameState, "gamestate crc failed\n"},
        {&Loader::levelRatios, "LevelRatios crc failed\n"},
    };
    for (const Step& step : kFirst)
        if (!run(step))
            return false;
    // These must be in place before SetupGameLevel, which rebuilds the level they describe.
    brakticrate = body->brakticrate;
    gamestate = body->game;
    std::memcpy(LevelRatios, body->ratios, sizeof LevelRatios);

    SetupGameLevel();
    VBufRecoverLightTable();

    // File order, which the checks also depend on: objects() looks back at the cells of
    // occupancy() and staticsByTile(), and statics() at the numbers in staticsByTile().
    static constexpr Step kRest[] = {
        {&Loader::tileMap, "tilemap crc failed\n"},
        {&Loader::occupancy, "actorat crc failed\n"},
        {&Loader::staticsByTile, "statat crc failed\n"},
        {&Loader::areaLinks, "areaconnect crc failed\n"},
        {&Loader::playerAreas, "areabyplayer crc failed\n"},
        {&Loader::objects, "objlist crc failed\n"},
        {&Loader::statics, "statobjlist crc failed\n"},
        {&Loader::doors, "door crc failed\n"},
        {&Loader::pushWall, "pwall crc failed\n"},
        {&Loader::lights, "lights crc failed\n"},
        {&Loader::healthMeters, "healthmeter crc failed\n"},
        {&Loader::wallPatches, "wallpatch crc failed\n"},
        {&Loader::extraState, "esWorld crc failed\n"},
        {&Loader::visibility, "allowvismap crc failed\n"},
    };
    for (const Step& step : kRest)
        if (!run(step)) {
            // The rebuilt level's push wall stands where the map has it,
            // whatever a loaded game's was doing.
            pwallstate = 0;
            pwallpos = 0;
            return false;
        }
    load.r.anim();

    // Reached only when all sections have passed. The planes are mended afterwards because that
    // step compares them with the tilemap just restored.
    Commit(*body);
    MendPushWallPlanes();
    Thrust(0, 0);
    lastgamemusicoffset = body->musicOffset < 0 ? 0 : body->musicOffset;
    return true;
}
