// Actor movement on the tile grid and the fixed-point particle. Runs in the
// actor pass every frame: nothing here allocates.
#include "play/tq_physics.h"

#include <cstdlib>
#include <utility>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/qe_rnd.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_maptables.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

// ---- Particle ---------------------------------------------------------------

Phys_Vec3_t Phys_Vec3(fixed x, fixed y, fixed z)
{
    return Phys_Vec3_t{{x, y, z}};
}

Phys_Vec3_t Phys_Vec3Zero()
{
    return Phys_Vec3(0, 0, 0);
}

Phys_Vec3_t Phys_Vec3Add(const Phys_Vec3_t& a, const Phys_Vec3_t& b)
{
    return Phys_Vec3(a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2]);
}

Phys_Vec3_t Phys_Vec3Rot2D(const Phys_Vec3_t& v, int angle)
{
    // The remainder keeps the sign of the angle, so -10 stays -10 and needs one full turn added
    // before it can index the tables.
    angle %= ANGLES;
    if (angle < 0)
        angle += ANGLES;
    const fixed c = costable[angle], s = sintable[angle];
    return Phys_Vec3(fixedpt_mul(v.v[0], c) - fixedpt_mul(v.v[1], s),
                     fixedpt_mul(v.v[0], s) + fixedpt_mul(v.v[1], c), v.v[2]);
}

void Phys_ParticleReset(Phys_Particle_t& p)
{
    // All zeros means no generators and a zero inv_mass, so forces cannot change the velocity
    // until the caller sets both.
    std::memset(static_cast<void*>(&p), 0, sizeof p);
}

namespace {

// Milliseconds covered by `n` tics at the current tic rate.
int64_t TicsToMs(int64_t n)
{
    // Multiplies before dividing to keep precision: at a rate of 7, one tic gives 14 ms and seven
    // give exactly 100.
    return n * 100 / GetBrakTicRate();
}

// Seconds as 16.16 for `ms` milliseconds, held inside 32 bits.
fixed MsToSeconds(int64_t ms)
{
    // 500 ms becomes 32768, which is 0.5 in 16.16.
    const int64_t secs = (ms << 16) / 1000;
    return secs > 0x7FFFFFFF ? 0x7FFFFFFF : fixed(secs);
}

} // namespace

void Phys_ParticleProcessSpringForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen)
{
    // Pulls each axis back toward the origin in proportion to its offset. The result is added, so
    // several generators can act on one particle.
    for (int i = 0; i < 3; ++i)
        p.force.v[i] += fixedpt_mul(p.pos.v[i], -gen.spring.constant.v[i]);
}

void Phys_ParticleProcessDampingForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen)
{
    for (int i = 0; i < 3; ++i)
        p.force.v[i] += fixedpt_mul(p.vel.v[i], -gen.damping.constant.v[i]);
}

void Phys_ParticleProcessJitterForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen)
{
    const int32_t idle = gen.jitter.idleTics;
    // A generator without an idle time would count for ever: it stays still.
    if (idle <= 0)
        return;
    // 64 bits: an idle time near the top of the range must not wrap the sum.
    const int64_t total = int64_t(p.jitterTics) + tics;
    // Counts the whole idle periods that have passed and carries the rest over. With idle 10, 7
    // tics carried and 5 new ones, total is 12: count is 1 and 2 tics remain.
    const int64_t count = total / idle;
    p.jitterTics = int32_t(total - count * idle);
    if (count <= 0)
        return;
    // The amplitude falls by the time of the completed periods only; the carried tics are charged
    // when their own period completes.
    const fixed secs = MsToSeconds(TicsToMs(count * idle));
    for (int i = 0; i < 3; ++i) {
        p.jitterAmplitude.v[i] -= fixedpt_mul(gen.jitter.amplitudeFallRate.v[i], secs);
        if (p.jitterAmplitude.v[i] < 0)
            p.jitterAmplitude.v[i] = 0;
    }
    // Only a request: Phys_ParticleMove draws the new offset and clears the flag.
    p.rejitter = true;
}

void Phys_ParticleProcessConstantForce(Phys_Particle_t& p, Phys_ForceGenerator_t& gen)
{
    p.force = Phys_Vec3Add(p.force, gen.constant.force);
}

void Phys_ParticleProcessForceGenerator(Phys_Particle_t& p, Phys_ForceGenerator_t& gen)
{
    switch (gen.id) {
    case PHYS_FORCEGENID_SPRING: Phys_ParticleProcessSpringForce(p, gen); break;
    case PHYS_FORCEGENID_DAMPING: Phys_ParticleProcessDampingForce(p, gen); break;
    case PHYS_FORCEGENID_JITTER: Phys_ParticleProcessJitterForce(p, gen); break;
    case PHYS_FORCEGENID_CONSTANT: Phys_ParticleProcessConstantForce(p, gen); break;
    }
}

void Phys_ParticleUpdateForce(Phys_Particle_t& p)
{
    // Starts from zero because the generators add to the force. Call this once a frame, before
    // Phys_ParticleMove: a jitter generator also advances jitterTics here, so a second call would
    // count the same tics twice.
    p.force = Phys_Vec3Zero();
    // Held to the five slots of forceGenerators, so a bad count cannot index outside the array.
    const int n = p.numForceGenerators < 0 ? 0 : (p.numForceGenerators > 5 ? 5 : p.numForceGenerators);
    for (int i = 0; i < n; ++i)
        Phys_ParticleProcessForceGenerator(p, p.forceGenerators[i]);
}

void Phys_ParticleMove(Phys_Particle_t& p)
{
    // Whole milliseconds first, then 16.16 seconds: at a rate of 7, 4 tics give 57 ms and a dt of
    // 3735.
    const unsigned dtMs = unsigned(tics) * 100u / unsigned(GetBrakTicRate());
    const fixed dt = fixed((int64_t(dtMs) << 16) / 1000);
    for (int i = 0; i < 3; ++i) {
        p.pos.v[i] += fixedpt_mul(p.vel.v[i], dt);
        p.vel.v[i] += fixedpt_mul(fixedpt_mul(p.force.v[i], p.inv_mass), dt);
    }
    if (p.rejitter) {
        for (int i = 0; i < 3; ++i) {
            // 64 bits: 510 times an amplitude above 64 units overflows 32.
            const int64_t amp = p.jitterAmplitude.v[i];
            // Spreads the draw evenly about zero: 0 gives -amp and 255 gives +amp. The offset goes
            // to jitterPos, apart from pos, so it never feeds the spring force.
            p.jitterPos.v[i] = fixed(int64_t(US_RndT()) * 2 * amp / 255 - amp);
        }
        p.rejitter = false;
    }
}

// ---- Direction tables -------------------------------------------------------

const dirtype opposite[9] = {west, southwest, south, southeast, east, northeast, north, northwest, nodir};

// Only two straight directions at right angles have an entry, and their order does not matter:
// [east][north] and [north][east] both give northeast.
const dirtype diagonal[9][9] = {
    {nodir, nodir, northeast, nodir, nodir, nodir, southeast, nodir, nodir},  // east
    {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},  // northeast
    {northeast, nodir, nodir, nodir, northwest, nodir, nodir, nodir, nodir},  // north
    {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},  // northwest
    {nodir, nodir, northwest, nodir, nodir, nodir, southwest, nodir, nodir},  // west
    {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},  // southwest
    {southeast, nodir, nodir, nodir, southwest, nodir, nodir, nodir, nodir},  // south
    {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},  // southeast
    {nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir, nodir},  // nodir
};

// ---- Walking ------------------------------------------------------------------

namespace {

// Tile steps indexed by dirtype, in the order of the rows above; y grows to the south, and nodir
// steps nowhere.
constexpr int kStepX[9] = {1, 1, 0, -1, -1, -1, 0, 1, 0};
constexpr int kStepY[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};

// With `diagonal` any marker blocks, doors included; `openDoors` lets a door marker through.
// Straight steps of classes that never open doors use `diagonal` too.
enum class TileTest { diagonal, openDoors };

struct TileVerdict {
    bool free;
    int door;  // >= 0: a door to open and wait for
};

// Free and marked cells yield no object and so do not block here; an actor with neither flag can
// be walked through.
bool BlocksWalkers(const ActorCell& cell)
{
    const objstruct* other = cell.object();
    return other && (other->flags & (FL_SHOOTABLE | FL_BLOCKING));
}

// The tile test; tiles outside the map are blocked.
TileVerdict TestTile(const objstruct* ob, int x, int y, TileTest kind)
{
    constexpr TileVerdict blocked{false, -1}, open{true, -1};
    if (!TileInMap(x, y))
        return blocked;
    // Only a chopper in flight is stopped by a non-zero high byte in plane 2; other actors ignore
    // it.
    if ((ob->flags & FL_CHOPPERINFLIGHT) && (MapCode(2, x, y) >> 8) != 0)
        return blocked;
    const word info = MapCode(1, x, y);
    if (info == 341 || info == 342)
        return blocked;
    const ActorCell cell = actorat[x][y];
    if (cell.isMarker()) {
        const unsigned m = cell.marker();
        // Door markers carry bit 0x80, so 128 to 255 are doors and all other markers are solid.
        // Marker 130 is door 2.
        if (kind == TileTest::diagonal || m < 128 || m > 255)
            return blocked;
        const int door = int(m & 0x7F);
        if ((ob->flags & (FL_CHOPPERINFLIGHT | FL_CANNOTOPENDOORS)) || door >= MAXDOORS ||
            doorobjlist[door].switchoperated)
            return blocked;
        return TileVerdict{true, door};
    }
    return BlocksWalkers(cell) ? blocked : open;
}

bool NeverOpensDoors(classtype c)
{
    switch (c) {
    case dogobj: case pigobj: case fakeobj: case ghostobj: case spectreobj: case ninjaobj: case veltranesoldierobj:
        return true;
    default:
        return false;
    }
}

} // namespace

// On success the actor owns the destination tile at once, while x and y stay behind; MoveObj then
// covers `distance` step by step. On a door, tile and area stay as they were.
boolean TryWalk(objstruct* ob)
{
    const int d = int(ob->dir);
    // Inert actors take the step without any test of the tile.
    if (ob->obclass == inertobj) {
        if (d >= 0 && d < 8) {
            ob->tilex = word(ob->tilex + kStepX[d]);
            ob->tiley = word(ob->tiley + kStepY[d]);
        }
    } else {
        if (d == nodir)
            return false;
        if (d < 0 || d > nodir)
            Quit("Walk: Bad dir");
        const int x = ob->tilex, y = ob->tiley;
        const int nx = x + kStepX[d], ny = y + kStepY[d];
        if (kStepX[d] == 0 || kStepY[d] == 0) {
            const TileTest kind = NeverOpensDoors(ob->obclass) ? TileTest::diagonal : TileTest::openDoors;
            const TileVerdict v = TestTile(ob, nx, ny, kind);
            if (!v.free)
                return false;
            if (v.door >= 0) {
                OpenDoor(v.door);
                // The complement keeps door 0 apart from a distance of zero: door 0 is stored as
                // -1 and door 3 as -4. Applying ~ again gives the door back.
                ob->distance = ~v.door;
                return true;
            }
        } else {
            // Never cut a corner: the diagonal tile and both tiles beside it.
            if (!TestTile(ob, nx, ny, TileTest::diagonal).free || !TestTile(ob, nx, y, TileTest::diagonal).free ||
                !TestTile(ob, x, ny, TileTest::diagonal).free)
                return false;
        }
        ob->tilex = word(nx);
        ob->tiley = word(ny);
    }
    // kept: the area is stored as a byte, so a tile without an area code
    // reads as a number above 36 (no area).
    ob->areanumber = byte(MapCode(0, ob->tilex, ob->tiley) - AREATILE);
    ob->distance = TILEGLOBAL;
    return true;
}

// Changes the position and the remaining distance only; the tile was already set by TryWalk.
void MoveObj(objstruct* ob, int32_t move)
{
    int dx = 0, dy = 0;
    switch (ob->dir) {
    case east: dx = 1; break;
    case northeast: dx = 1; dy = -1; break;
    case north: dy = -1; break;
    case northwest: dx = -1; dy = -1; break;
    case west: dx = -1; break;
    case southwest: dx = -1; dy = 1; break;
    case south: dy = 1; break;
    case southeast: dx = 1; dy = 1; break;
    case nodir: return;
    default: Quit("MoveObj: bad dir!");
    }
    ob->x += dx * move;
    ob->y += dy * move;

    if (AreaConnectedToPlayer(ob->areanumber) && ob->hidden == 0) {
        // 64 bits, so that the difference of two positions cannot overflow.
        const int64_t ddx = int64_t(ob->x) - player->x, ddy = int64_t(ob->y) - player->y;
        // A square of one tile to each side of the player, edges included, measured after the
        // step.
        if (ddx >= -TILEGLOBAL && ddx <= TILEGLOBAL && ddy >= -TILEGLOBAL && ddy <= TILEGLOBAL) {
            // Contact with these two classes hurts in proportion to time: 3 tics cost 6 points.
            if (ob->obclass == ghostobj || ob->obclass == spectreobj)
                TakeDamage(int(2 * tics), ob, dmg_normal);
            // Takes the step back and leaves `distance` alone, so the actor still has the same way
            // to go on its next move.
            ob->x -= dx * move;
            ob->y -= dy * move;
            return;
        }
    }
    ob->distance -= move;
}

namespace {

// A failed try leaves the refused direction in ob->dir, which is why the selectors below set nodir
// when every choice has failed.
bool Try(objstruct* ob, dirtype d)
{
    ob->dir = d;
    return TryWalk(ob);
}

// The sweep that ends every choice: north, northwest, west or the reverse.
bool RandomSweep(objstruct* ob, dirtype skip)
{
    static constexpr dirtype kNorthFirst[3] = {north, northwest, west};
    static constexpr dirtype kWestFirst[3] = {west, northwest, north};
    // Draws above 128 start with north. A `skip` of nodir leaves out none of the three.
    const dirtype* order = US_RndT() > 128 ? kNorthFirst : kWestFirst;
    for (int i = 0; i < 3; ++i)
        if (order[i] != skip && Try(ob, order[i]))
            return true;
    return false;
}

} // namespace

// Tries the axis with the larger gap first, then the other axis, the old direction and the random
// sweep. Turning round comes last, which keeps the actor from pacing to and fro.
void SelectChaseDir(objstruct* ob)
{
    const dirtype olddir = ob->dir;
    // Anything beyond nodir is treated as nodir, to stay inside the table.
    const dirtype turnaround = opposite[olddir <= nodir ? olddir : nodir];
    const int dx = int(camobj->tilex) - int(ob->tilex);
    const int dy = int(camobj->tiley) - int(ob->tiley);
    dirtype d1 = dx > 0 ? east : dx < 0 ? west : nodir;
    dirtype d2 = dy > 0 ? south : dy < 0 ? north : nodir;
    // With dx 3 and dy -5 the pair is east, north; the vertical gap is larger, so north is tried
    // first.
    if (std::abs(dy) > std::abs(dx))
        std::swap(d1, d2);
    if (d1 == turnaround)
        d1 = nodir;
    if (d2 == turnaround)
        d2 = nodir;

    for (dirtype d : {d1, d2, olddir})
        if (d != nodir && Try(ob, d))
            return;
    if (RandomSweep(ob, turnaround))
        return;
    if (turnaround != nodir && Try(ob, turnaround))
        return;
    // No way out: TryWalk refuses nodir for all but inert actors, so a later call has to choose
    // again.
    ob->dir = nodir;
}

void SelectDodgeDir(objstruct* ob)
{
    dirtype turnaround;
    if (ob->flags & FL_FIRSTATTACK) {
        // The first attack may reverse freely, as no direction is held back; clearing the flag
        // limits this to one choice.
        turnaround = nodir;
        ob->flags &= ~FL_FIRSTATTACK;
    } else {
        turnaround = opposite[ob->dir <= nodir ? ob->dir : nodir];
    }
    int dx = int(camobj->tilex) - int(ob->tilex);
    int dy = int(camobj->tiley) - int(ob->tiley);
    if (ob->flags & FL_DODGEFLEE) {
        // Mirrors the target's offset, so the same choice below leads away from it.
        dx = -dx;
        dy = -dy;
    }
    dirtype tries[5];
    // An offset of zero counts as west or north, so both axes always supply a direction and its
    // reverse.
    tries[1] = dx > 0 ? east : west;
    tries[3] = opposite[tries[1]];
    tries[2] = dy > 0 ? south : north;
    tries[4] = opposite[tries[2]];
    auto swapPairs = [&] {
        std::swap(tries[1], tries[2]);
        std::swap(tries[3], tries[4]);
    };
    // Puts the axis with the smaller gap first, which leads sideways to the target. With dx 5 and
    // dy 2 the order becomes south, east, north, west.
    if (std::abs(dx) > std::abs(dy))
        swapPairs();
    // About half the time the order is turned over, so the dodge is hard to predict.
    if (US_RndT() < 128)
        swapPairs();
    // The diagonal between the two preferred directions is tried before either of them; in the
    // example above it is southeast.
    tries[0] = diagonal[tries[1]][tries[2]];

    for (dirtype d : tries)
        if (d != nodir && d != turnaround && Try(ob, d))
            return;
    if (turnaround != nodir && Try(ob, turnaround))
        return;
    ob->dir = nodir;
}

// Measures from the player, not camobj, and bars no direction, so the actor may turn round at
// once. With the player 4 tiles west and 1 south, it tries east, then north, then the sweep.
void SelectRunDir(objstruct* ob)
{
    const int dx = int(player->tilex) - int(ob->tilex);
    const int dy = int(player->tiley) - int(ob->tiley);
    dirtype d1 = dx < 0 ? east : west;
    dirtype d2 = dy < 0 ? south : north;
    if (std::abs(dy) > std::abs(dx))
        std::swap(d1, d2);
    if (Try(ob, d1) || Try(ob, d2))
        return;
    if (RandomSweep(ob, nodir))
        return;
    ob->dir = nodir;
}
