// The level's presentation settings chosen by map codes, and animated walls.
#pragma once

#include <map>
#include <vector>

namespace Roll {
enum e { none, sky, world };
}

class LevelSpec {
public:
    LevelSpec();
    // The one instance, made on first use; level set-up assigns a fresh
    // LevelSpec to it at the start of each plane-1 scan.
    static LevelSpec* singleton();

    void setDayTime();
    void setNightTime();
    // `angle` when `mode` is the level's roll mode, else 0.
    double getRollAngle(double angle, Roll::e mode) const;

    int scrollSkyCeilingSecs = 0;
    int flipSkyFloorTics = 0;
    int floorSkyTile = 0;
    int ceilingSkyTile = 0;
    int animSkyCeilingTics = 0;
    int skyBoxId = 0;  // one sky-box number a byte: segment s uses (id >> 8s) & 255
    Roll::e roll = Roll::none;
    int extraWallTile = 394;
};

namespace AnimWall {

enum e { water1 = 194, water2 = 195, water3 = 196 };

struct Anim {
    Anim() = default;
    // Frames start, start + 1 ... end (none when end < start).
    Anim(int start, int end, int tics);
    int curFrame() const;

    std::vector<int> frames;
    int tics = 0;
};

// First picture of an animation to the animation.
extern std::map<int, Anim> anims;

void init();
// The picture to show now for a wall picture.
int apply(int wallpic);

} // namespace AnimWall
