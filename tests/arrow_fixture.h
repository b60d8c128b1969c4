// Shared by the projectile, arrow and bow tests: a small drawn level, the
// mixer paused with silent samples for the sounds they listen for, and
// helpers to place actors and to hear where a sound plays.
#pragma once

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_sprites.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"

namespace arrowtest {

constexpr fixed Tiles(double t) { return fixed(std::lround(t * 65536)); }

inline objtype* Place(objtype* ob, double x, double y)
{
    ob->x = Tiles(x);
    ob->y = Tiles(y);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
    ob->areanumber = byte(TileArea(ob->tilex, ob->tiley));
    return ob;
}

// A standing actor of `cls`, shootable and seen, marked on its tile.
inline objtype* Actor(double x, double y, classtype cls = guardobj)
{
    SpawnNewObj(unsigned(x), unsigned(y), &s_dummyobj);
    newobj->obclass = cls;
    newobj->flags |= FL_SHOOTABLE | FL_VISABLE;
    newobj->hitpoints = newobj->starthitpoints = 1000;
    return Place(newobj, x, y);
}

// A bare object that only carries data (a projectile before its launch).
inline objtype* Bare(double x, double y, classtype cls)
{
    GetNewActor();
    newobj->obclass = cls;
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
    newobj->active = ac_yes;
    return Place(newobj, x, y);
}

// Draws rows of tiles from (x0, y0): '#' wall, '|' a door passed east-west,
// '-' one passed north-south (both at `doorPos`); anything else is floor.
inline void Draw(int x0, int y0, const std::vector<std::string>& rows, uint16_t doorPos = 0)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int x = x0 + int(c), y = y0 + int(r);
            const char ch = rows[r][c];
            if (ch == '#') {
                tilemap[x][y] = 1;
                actorat[x][y] = ActorCell::Marker(1);
            } else if (ch == '|' || ch == '-') {
                SpawnDoor(x, y, ch == '|', dr_normal);
                doorposition[doornum - 1] = doorPos;
            }
        }
}

// The mixer open and paused, with a silent sample for each sound listed.
class Sounds {
public:
    bool Start(std::initializer_list<soundnames> sounds)
    {
        if (!mixer_.Start())
            return false;
        for (soundnames s : sounds)
            if (DigiMap[s] >= 0)
                mixer_.Give(DigiMap[s]);
        return true;
    }
    void Stop() { mixer_.Stop(); }

    // The channel playing `sound`, or -1.
    static int ChannelOf(soundnames sound)
    {
        if (DigiMap[sound] < 0)
            return -1;
        for (int c = 0; c < NUMMIXCHANNELS; ++c)
            if (Mix_Playing(c) && Mix_GetChunk(c) == SoundChunks[DigiMap[sound]])
                return c;
        return -1;
    }
    // `sound` plays from (x, y), following object `objId`.
    static bool PlaysAt(soundnames sound, fixed x, fixed y, int objId)
    {
        const int c = ChannelOf(sound);
        if (c < 0)
            return false;
        const channelSoundPos_t& pos = channelSoundPos[c];
        return pos.valid && pos.objId == objId && pos.globalsoundx == x && pos.globalsoundy == y;
    }
    static void HaltAll() { Mix_HaltChannel(-1); }

private:
    digitest::PausedMixer mixer_;
};

} // namespace arrowtest
