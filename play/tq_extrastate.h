// Extra per-level state kept outside the fixed actor record: what the newer
// actor kinds remember, by object index, and a few level-wide records.
#pragma once

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "actors/tq_drone.h"
#include "engine/tq_types.h"
#include "vxlib/vx_vec.h"

namespace vxlib {
class Stream;
class StreamChecksum;
}

namespace ExtraState {

namespace StickyMode {
// kept: saved games store these numbers.
enum e : int32_t { timed = 0, proximity = 1, remote = 2 };
inline constexpr e all[] = {timed, proximity, remote};
inline constexpr const char* strs[] = {"timed", "proximity", "remote"};
constexpr int count() { return 3; }

// A mode that is not one of `all`, or a step past the last.
struct ParseException : std::runtime_error {
    ParseException() : std::runtime_error("out of range") {}
};

bool hasNext(e mode, int n);
e next(e mode, int n);
// timed -> proximity -> remote -> timed.
e cycle(e mode);
// As an int; reading a mode not in `all` throws ParseException.
void serialize(vxlib::Stream& stream, e& mode);
} // namespace StickyMode

// A sticky arrow's record, the player's (mode and fired arrows) or that of
// an actor with arrows stuck to it.
struct ObjSticky {
    int targetOid = 0;          // the actor the arrow sticks to; 0 none
    std::vector<int> oids;      // arrows, by object index
    bool detonate = false;
    StickyMode::e mode = StickyMode::timed;
    double timeElapsed = 0;     // seconds stuck

    void addOid(int oid) { oids.push_back(oid); }
    // Forgets a removed object: as target, and its first place in `oids`.
    void releaseOid(int oid);
};

// A ninja's jump.
struct ObjNinja {
    vxlib::Point2f startPos, endPos;
    double t = 0;  // seconds since take-off

    // Where the flight is after `t`: a straight line on the map, a parabola
    // in height whose apex is `height` above z0 halfway.
    vxlib::Point3f calcPos(double height, double totalTime, double z0) const;
};

struct Obj {
    ObjSticky sticky;
    ObjNinja ninja;
    Drone::Persistence::Obj drone;

    void releaseOid(int oid) { sticky.releaseOid(oid); }
};

struct VeltraneContainer {
    int destroyed = 0;
    int total = 0;
};

struct BlinkingLights {
    double intensity = 1.0;
    int lastPatternNum = -1;
};

struct CampAlert {
    bool tripped = false;
    bool enabled = false;
};

class World {
public:
    std::map<int, Obj> objs;  // by objlist index, made by the actor code on demand
    VeltraneContainer veltraneContainer;
    BlinkingLights blinkingLights;
    CampAlert campAlert;
    bool deadEnemyInSpot[MAPSIZE][MAPSIZE] = {};  // [x][y]: an enemy died here

    // Every record lets go of `oid`, then its own record goes.
    void removeObj(int oid);
    void setDeadEnemyInSpot(int x, int y)
    {
        if (x >= 0 && x < MAPSIZE && y >= 0 && y < MAPSIZE)
            deadEnemyInSpot[x][y] = true;
    }
    bool queryDeadEnemyInSpot(int x, int y) const
    {
        return x >= 0 && x < MAPSIZE && y >= 0 && y < MAPSIZE && deadEnemyInSpot[x][y];
    }

    // The saved-game section, through the binary stream and `sink`. Saving
    // is true when every write went through; loading is true when the
    // section was whole and sound (counts, object indexes, modes and flags
    // in range); false leaves this world as it was.
    bool save(FILE* file, vxlib::StreamChecksum& sink);
    bool load(FILE* file, vxlib::StreamChecksum& sink);
};

// Binary forms, bare, in declaration order.
void serialize(vxlib::Stream& stream, ObjSticky& sticky);
void serialize(vxlib::Stream& stream, ObjNinja& ninja);
void serialize(vxlib::Stream& stream, Obj& obj);
void serialize(vxlib::Stream& stream, VeltraneContainer& container);
void serialize(vxlib::Stream& stream, BlinkingLights& lights);
void serialize(vxlib::Stream& stream, CampAlert& alert);

} // namespace ExtraState

// Emptied with the actor list, told of every removed object, saved with the game.
extern ExtraState::World esWorld;
