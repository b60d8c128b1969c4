// The watch rooms started as a player would, with --tedlevel 3, through the
// whole start-up on the test clock: the walker comes into the view of the
// guard in the alcove, who shouts and turns to the chase within his reaction
// time while the level's song plays; the guard asleep further along the hall
// wakes only once the walker is within three tiles.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/qe_ca_audio.h"
#include "engine/qe_sd.h"
#include "actors/tq_act2.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_dataset.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "tests/audio_fixture.h"
#include "tests/digi_fixture.h"
#include "tests/pilot.h"
#include "tests/play_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kSong = 22;  // the watch rooms' entry of the song table

// The music hook, run against a recorder, starts with the song's first entry.
bool SongStartsPlaying(int song)
{
    const byte* p = audiosegs[STARTMUSIC + song];
    if (!SD_MusicPlaying() || !p)
        return false;
    const byte* first = (p[0] | p[1] << 8) ? p + 2 : p;
    audiotest::Recorder rec;
    sdseam::SetSynth(&rec);
    audiotest::RunHook(4000);
    sdseam::SetSynth(nullptr);
    return !rec.writes.empty() && rec.writes[0].reg == first[0] && rec.writes[0].value == first[1];
}

TEST(WatchRooms, TheWalkerIsSeenAndTheSleeperWakesOnlyCloseBy)
{
    testenv::ScratchDir dir;
    pilottest::StartGame({"--tedlevel", "3", "--nowait", "--windowed"});
    ASSERT_TRUE(SD_Started && DigiMode == sds_SoundBlaster && MusicMode == smm_AdLib);
    // Nothing finishes playing, and the song stays where it is, unless the test runs it.
    SDL_PauseAudio(1);

    struct {
        objtype* alcove = nullptr;  // standing, facing south over the hall
        objtype* sleeper = nullptr;
        int32_t noticedAt = -1, reaction = 0, attackAt = -1;
        double noticedFromX = 0;
        bool shout = false, song = false;
        statetype* attackState = nullptr;
        bool sleeperNoticed = false, sleeperWoke = false;
        double sleeperDx = 99, sleeperDy = 99;
        double closestWhileAsleep = 99;
    } w;
    pilottest::Pilot* pilot = nullptr;
    const std::vector<pilottest::Waypoint> route = {{12.5, 9.5}, {27.5, 9.5}};
    auto look = [&] {
        if (!ingame || gamestate.mapon != 3)
            return;
        if (!w.alcove) {
            w.alcove = playtest::ActorAt(guardobj, 8, 6);
            w.sleeper = playtest::ActorAt(guardobj, 24, 10);
        }
        if (!w.alcove || !w.sleeper)
            Quit("the watch rooms' guards are missing");
        objtype* g = w.alcove;
        if (w.noticedAt < 0 && g->temp2 > 0) {
            w.noticedAt = gamestate.TimeCount;
            w.reaction = g->temp2;
            w.noticedFromX = player->x / 65536.0;
        }
        if (w.attackAt < 0 && (g->flags & FL_ATTACKMODE)) {
            w.attackAt = gamestate.TimeCount;
            w.attackState = g->state;
            w.shout = digitest::PlaysAt(HALTSND, g->x, g->y, g->id);
            w.song = lastmusicchunk == kSong && SongStartsPlaying(kSong);
        }
        objtype* s = w.sleeper;
        const double dx = std::fabs(player->x - s->x) / 65536.0, dy = std::fabs(player->y - s->y) / 65536.0;
        if (!w.sleeperNoticed && (s->temp2 > 0 || (s->flags & FL_ATTACKMODE))) {
            w.sleeperNoticed = true;
            w.sleeperDx = dx;
            w.sleeperDy = dy;
        }
        if (!w.sleeperNoticed)
            w.closestWhileAsleep = std::min(w.closestWhileAsleep, std::max(dx, dy));
        if (!w.sleeperWoke && (s->flags & FL_ATTACKMODE))
            w.sleeperWoke = s->state == &s_grdwake1 && (s->flags & FL_SHOOTABLE);
        if (pilot->reached() == route.size() || pilot->looks() > 15000)
            Quit("walked");
    };
    pilottest::Pilot walker(route, look);
    pilot = &walker;
    const auto end = pilottest::Fly(walker);

    EXPECT_EQ(end.message, "walked");
    EXPECT_EQ(walker.reached(), route.size());
    // Seen from the alcove's mouth, not through its walls.
    ASSERT_GE(w.noticedAt, 0);
    EXPECT_NEAR(w.noticedFromX, 8.5, 1.0);
    ASSERT_GE(w.attackAt, 0);
    EXPECT_GE(w.reaction, 1);
    EXPECT_LE(w.reaction, 64);
    EXPECT_GE(w.attackAt - w.noticedAt, w.reaction);
    EXPECT_LT(w.attackAt - w.noticedAt, w.reaction + 10);
    EXPECT_TRUE(w.shout) << "HALTSND at the guard";
    EXPECT_TRUE(w.song) << "song 22";
    EXPECT_EQ(w.attackState, &s_grdchase1);
    // The sleeper: asleep while the walker was farther, awake once close.
    EXPECT_TRUE(w.sleeperNoticed);
    EXPECT_LT(w.sleeperDx, 3.0);
    EXPECT_LT(w.sleeperDy, 3.0);
    EXPECT_GE(w.closestWhileAsleep, 3.0) << "it slept while the walker came up to three tiles";
    EXPECT_TRUE(w.sleeperWoke);
    playstate = ex_stillplaying;
    param_tedlevel = -1;
}

} // namespace
