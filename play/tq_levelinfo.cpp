/*
 * Holds a level's sky settings and picks the current picture of animated walls. A new LevelSpec
 * starts with the day values, and setNightTime overwrites the same five fields. AnimWall::apply
 * fills the shared `anims` table on first use and returns a picture without an entry unchanged.
 */
#include "play/tq_levelinfo.h"

#include <cstddef>

#include "play/tq_gamestate.h"

LevelSpec::LevelSpec()
{
    setDayTime();
}

LevelSpec* LevelSpec::singleton()
{
    static LevelSpec instance;
    return &instance;
}

void LevelSpec::setDayTime()
{
    scrollSkyCeilingSecs = 360;
    flipSkyFloorTics = 36;
    floorSkyTile = 330;
    ceilingSkyTile = 314;
    animSkyCeilingTics = 0;
}

void LevelSpec::setNightTime()
{
    scrollSkyCeilingSecs = 0;
    flipSkyFloorTics = 72;
    floorSkyTile = 378;
    ceilingSkyTile = 346;
    animSkyCeilingTics = 72;
}

double LevelSpec::getRollAngle(double angle, Roll::e mode) const
{
    return mode == roll ? angle : 0.0;
}

namespace AnimWall {

std::map<int, Anim> anims;

Anim::Anim(int start, int end, int tics_) : tics(tics_)
{
    for (int f = start; f <= end; ++f)
        frames.push_back(f);
}

int Anim::curFrame() const
{
    if (frames.empty() || tics <= 0)
        return frames.empty() ? 0 : frames[0];
    // With 18 tics a frame and three frames, TimeCount 40 gives 40 / 18 = 2, picture 196.
    return frames[size_t(gamestate.TimeCount / tics) % frames.size()];
}

void init()
{
    if (!anims.empty())
        return;
    anims[water1] = Anim(water1, water3, 18);
}

int apply(int wallpic)
{
    init();
    auto it = anims.find(wallpic);
    return it == anims.end() ? wallpic : it->second.curFrame();
}

} // namespace AnimWall
