/*
 * Holds the extra records kept per object and per level, and carries them through saved games.
 * Saving and loading pass the same member list through one stream, whose direction decides between
 * writing and reading, and then handle the dead-enemy spots as raw bytes; both parts feed the
 * caller's checksum. Loading fills a scratch world and checks sticky modes, spot bytes and object
 * indexes before it replaces the live one, so a rejected section leaves the world as it was.
 */
#include "play/tq_extrastate.h"

#include <algorithm>

#include "play/tq_state.h"
#include "vxlib/vx_stream.h"

ExtraState::World esWorld;

namespace ExtraState {

namespace StickyMode {

namespace {
int positionOf(e mode)
{
    for (int i = 0; i < count(); ++i)
        if (all[i] == mode)
            return i;
    // Loading relies on this throw to refuse a mode value that the table does not hold.
    throw ParseException();
}
} // namespace

bool hasNext(e mode, int n)
{
    return positionOf(mode) + n < count();
}

e next(e mode, int n)
{
    const int position = positionOf(mode) + n;
    if (position < 0 || position >= count())
        throw ParseException();
    return all[position];
}

e cycle(e mode)
{
    return hasNext(mode, 1) ? next(mode, 1) : timed;
}

} // namespace StickyMode

void ObjSticky::releaseOid(int oid)
{
    // Target 0 stands for no target.
    if (targetOid == oid)
        targetOid = 0;
    const auto it = std::find(oids.begin(), oids.end(), oid);
    if (it != oids.end())
        oids.erase(it);
}

vxlib::Point3f ObjNinja::calcPos(double height, double totalTime, double z0) const
{
    // From totalTime on, u stays 1 and the object rests at endPos. A totalTime of 0 also ends here
    // without a division, given a t that is not negative.
    const double u = t < totalTime ? t / totalTime : 1.0;
    // The height term is a parabola, zero at both ends and equal to height halfway: with height 2
    // and z0 1, z is 1 at the start, 2.5 at a quarter and 3 in the middle.
    return vxlib::vec3f(startPos.v[0] + (endPos.v[0] - startPos.v[0]) * u,
                        startPos.v[1] + (endPos.v[1] - startPos.v[1]) * u, z0 + 4 * height * (u - u * u));
}

void World::removeObj(int oid)
{
    // The other records let go of the index before the entry is erased, so that none goes on
    // naming a removed object.
    for (auto& [key, obj] : objs)
        obj.releaseOid(oid);
    objs.erase(oid);
}

void StickyMode::serialize(vxlib::Stream& stream, e& mode)
{
    vxlib::serializeEnum(stream, mode);
    if (stream.isIn())
        hasNext(mode, 0);  // throws for a mode not in the table
}

void serialize(vxlib::Stream& stream, ObjSticky& sticky)
{
    // The order of the fields is the saved layout for both directions; changing it makes existing
    // saves unreadable.
    stream & sticky.targetOid & sticky.oids & sticky.detonate & sticky.mode & sticky.timeElapsed;
}

void serialize(vxlib::Stream& stream, ObjNinja& ninja)
{
    stream & ninja.startPos & ninja.endPos & ninja.t;
}

void serialize(vxlib::Stream& stream, Obj& obj)
{
    stream & obj.sticky & obj.ninja & obj.drone;
}

void serialize(vxlib::Stream& stream, VeltraneContainer& container)
{
    stream & container.destroyed & container.total;
}

void serialize(vxlib::Stream& stream, BlinkingLights& lights)
{
    stream & lights.intensity & lights.lastPatternNum;
}

void serialize(vxlib::Stream& stream, CampAlert& alert)
{
    stream & alert.tripped & alert.enabled;
}

namespace {

// The members that travel through the stream, in the section's order.
void serializeMembers(vxlib::Stream& stream, World& world)
{
    stream & world.objs & world.veltraneContainer & world.blinkingLights & world.campAlert;
}

bool IsObjectIndex(int oid)
{
    return oid >= 0 && oid < MAXACTORS;
}

// Every object index the records hold names a slot of the object list.
bool IndexesInRange(const World& world)
{
    for (const auto& [key, obj] : world.objs) {
        // A target of 0, meaning none, passes as a valid index.
        if (!IsObjectIndex(key) || !IsObjectIndex(obj.sticky.targetOid))
            return false;
        if (!std::all_of(obj.sticky.oids.begin(), obj.sticky.oids.end(), IsObjectIndex))
            return false;
    }
    return true;
}

} // namespace

bool World::save(FILE* file, vxlib::StreamChecksum& sink)
{
    vxlib::Stream stream(file, vxlib::StreamDirection::out, vxlib::StreamFormat::binary, &sink);
    serializeMembers(stream, *this);
    byte spots[MAPSIZE * MAPSIZE];
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y)
            spots[x * MAPSIZE + y] = deadEnemyInSpot[x][y] ? 1 : 0;
    // This write goes past the stream, so the checksum has to be fed by hand. The ferror test also
    // catches an earlier error on the same file.
    const bool written = std::fwrite(spots, 1, sizeof spots, file) == sizeof spots;
    sink.update(spots, sizeof spots);
    return written && !std::ferror(file);
}

bool World::load(FILE* file, vxlib::StreamChecksum& sink)
{
    World scratch;
    vxlib::Stream stream(file, vxlib::StreamDirection::in, vxlib::StreamFormat::binary, &sink);
    // No list in the section can hold more entries than there are objects.
    stream.maxItems = MAXACTORS;
    try {
        // An unknown sticky mode arrives as an exception, while read errors only set the stream's
        // flag, which is tested below.
        serializeMembers(stream, scratch);
    } catch (const StickyMode::ParseException&) {
        return false;
    }
    byte spots[MAPSIZE * MAPSIZE];
    if (stream.failed() || std::fread(spots, 1, sizeof spots, file) != sizeof spots)
        return false;
    sink.update(spots, sizeof spots);
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y) {
            const byte spot = spots[x * MAPSIZE + y];
            // Saving writes nothing but 0 and 1, so a larger byte means a damaged section.
            if (spot > 1)
                return false;
            scratch.deadEnemyInSpot[x][y] = spot != 0;
        }
    if (!IndexesInRange(scratch))
        return false;
    *this = std::move(scratch);
    return true;
}

} // namespace ExtraState
