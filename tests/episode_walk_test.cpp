// The sample episode played through as the game runs it (--tedlevel 0 on the
// built data set): on each level the test puts the player a few steps from
// the level's way out, found in the map as it was set up, and a pilot walks
// him through the lift door onto the exit tile; where the level ends
// otherwise (the serum containers, the boss whose death ends it) those are
// killed. The game loop must go on to each next map of the run, through the
// secret levels, and end in victory: no map the data set lacks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "menus/tq_inter.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "tests/game_fixture.h"
#include "tests/pilot.h"
#include "tests/screen_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kExitCode = 105;
constexpr int kVictoryCode = 99;

struct Tile {
    int x, y;
};

bool Passable(int x, int y)
{
    if (!TileInMap(x, y))
        return false;
    if (tilemap[x][y] & 0x80)
        return true;  // a door
    return tilemap[x][y] == 0 && !actorat[x][y].isMarker();
}

// A way to a tile of `code` on the object plane: from a free floor tile a
// few steps away, the tiles to walk, the goal last. With `secret` only an
// exit over the first room's floor (the secret way out) is taken, without it
// only the others. Empty when the map has none.
std::vector<Tile> WayTo(int code, std::optional<bool> secret)
{
    for (int gy = 0; gy < MAPSIZE; ++gy)
        for (int gx = 0; gx < MAPSIZE; ++gx) {
            if (MapCode(1, gx, gy) != code)
                continue;
            if (secret && (MapCode(0, gx, gy) == AREATILE) != *secret)
                continue;
            // Outward from the goal: the nearest free floor two or more steps off.
            std::map<std::pair<int, int>, std::pair<int, int>> from;
            std::deque<std::pair<Tile, int>> queue{{{gx, gy}, 0}};
            from[{gx, gy}] = {gx, gy};
            while (!queue.empty()) {
                const auto [t, d] = queue.front();
                queue.pop_front();
                const bool door = tilemap[t.x][t.y] & 0x80;
                if (d >= 2 && !door && actorat[t.x][t.y].isFree() && !statat[t.x][t.y]) {
                    std::vector<Tile> way;
                    for (Tile at = t; !(at.x == gx && at.y == gy);) {
                        const auto next = from[{at.x, at.y}];
                        at = {next.first, next.second};
                        way.push_back(at);
                    }
                    way.insert(way.begin(), t);
                    return way;
                }
                if (d > 6)
                    continue;
                for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                    const int nx = t.x + dx, ny = t.y + dy;
                    if (Passable(nx, ny) && !from.count({nx, ny})) {
                        from[{nx, ny}] = {t.x, t.y};
                        queue.push_back({{nx, ny}, d + 1});
                    }
                }
            }
        }
    return {};
}

// What ends each level, found in the level as set up: the serum containers,
// Druvek, Grendahl, else its way out. A test's walk of one level.
struct LevelEnd {
    enum { walk, kill } how = walk;
    std::vector<objtype*> targets;
    std::vector<Tile> way;
};

std::vector<objtype*> ActorsWhere(bool (*pick)(objtype*))
{
    std::vector<objtype*> found;
    for (objtype* ob = player->next; ob; ob = ob->next)
        if (pick(ob) && (ob->flags & FL_SHOOTABLE))
            found.push_back(ob);
    return found;
}

LevelEnd FindLevelEnd(int map, bool wantSecret)
{
    LevelEnd end;
    end.targets = ActorsWhere([](objtype* ob) { return ob->obclass == veltranecontobj; });
    if (end.targets.empty())
        end.targets = ActorsWhere([](objtype* ob) { return ob->obclass == druvekobj; });
    if (end.targets.empty())
        end.targets = ActorsWhere(
            [](objtype* ob) { return ob->obclass == anyactorobj && ob->tile == ANYACTOR_TILE_GRENDAHL; });
    if (!end.targets.empty()) {
        end.how = LevelEnd::kill;
        return end;
    }
    end.way = WayTo(kExitCode, wantSecret);
    if (end.way.empty() && !wantSecret)
        end.way = WayTo(kExitCode, std::nullopt);
    if (end.way.empty())
        end.way = WayTo(kVictoryCode, std::nullopt);
    if (end.way.empty())
        ADD_FAILURE() << "map " << map << " has no way out";
    return end;
}

// Whoever stands on the way is killed: only the level's end is under test.
void ClearTheWay(const std::vector<Tile>& way)
{
    for (const Tile& t : way)
        for (objtype* ob = player->next; ob; ob = ob->next)
            if ((ob->flags & FL_SHOOTABLE) && ob->tilex == t.x && ob->tiley == t.y)
                KillActor(ob, dmg_normal);
}

void PutPlayerAt(const Tile& t, const Tile& facing)
{
    player->x = (t.x << TILESHIFT) + TILEGLOBAL / 2;
    player->y = (t.y << TILESHIFT) + TILEGLOBAL / 2;
    player->tilex = word(t.x);
    player->tiley = word(t.y);
    player->areanumber = byte(TileArea(t.x, t.y));
    pilottest::Face(facing.x + 0.5, facing.y + 0.5);
    Thrust(0, 0);
}

// Plays from `first` with the clock and reader of the game-loop tests; on
// each level's first frame it sets the level's end going. Returns the maps
// in the order played and what ended the game.
struct EpisodeRun {
    std::vector<int> maps;
    std::string end;
    bool victory = false;
    int victoryMap = -1;
    uint16_t completed = 0;  // what the high-score table was handed
};

EpisodeRun Play(int first)
{
    EpisodeRun run;
    gametest::ScriptedClock clock;
    gametest::Reader reader;
    gametest::FirstFrame firstFrame;
    std::optional<pilottest::Pilot> pilot;
    LevelEnd end;
    uint32_t levelStart = 0;
    bool pending = false;

    clock.onWait = [&] {
        if (ingame && pilot && playstate == ex_stillplaying)
            pilot->delay(0);
        reader.Read(clock.now);
    };
    clock.onRead = [&] {
        if (playstate == ex_victorious && run.victoryMap < 0) {
            run.victory = true;
            run.victoryMap = gamestate.mapon;
        }
        // A level is drawn once before its play loop starts: its end is set
        // going once play has started.
        pending = firstFrame() || pending;
        if (!ingame || !player)
            return;
        if (pending && playstate == ex_stillplaying) {
            pending = false;
            levelStart = clock.now;
            run.maps.push_back(gamestate.mapon);
            // The secret ways out: from map 4 to 15 and from 12 to 16.
            end = FindLevelEnd(gamestate.mapon, gamestate.mapon == 4 || gamestate.mapon == 12);
            pilot.reset();
            // A level begun again (its play given up) has not been left.
            if (std::count(run.maps.begin(), run.maps.end(), gamestate.mapon) > 1)
                Quit("map %d started again", int(gamestate.mapon));
            if (end.how == LevelEnd::walk && !end.way.empty()) {
                ClearTheWay(end.way);
                PutPlayerAt(end.way[0], end.way[1]);
                std::vector<pilottest::Waypoint> route;
                for (size_t i = 1; i < end.way.size(); ++i)
                    route.push_back({end.way[i].x + 0.5, end.way[i].y + 0.5});
                // Keys the last level's pilot held must not steer this one.
                IN_ClearKeysDown();
                pilot.emplace(route);
            }
            if (end.how == LevelEnd::kill)
                for (objtype* ob : end.targets) {
                    KillActor(ob, dmg_normal);
                    ob->active = ac_yes;  // its death plays out unseen too
                }
        }
        if (playstate == ex_stillplaying && !pending && !run.maps.empty() && run.maps.back() == gamestate.mapon) {
            // Only the level's end is under test: nothing hurts the player.
            gamestate.health = 100;
            if (clock.now - levelStart > 120000)
                Quit("stuck on map %d", int(gamestate.mapon));
        }
    };

    testenv::ScratchDir dir;
    pilottest::StartGame({"--tedlevel", std::to_string(first), "--hard", "--nowait", "--windowed"});
    notargetmode = 1;
    for (HighScore& s : Scores)
        s = {"Someone", 0, 1, 0};
    vclock::SetSource(&clock);
    const quitseam::QuitEvent quit = testenv::ExpectQuit([] { DemoLoop(); });
    vclock::SetSource(&testenv::Clock());
    notargetmode = 0;
    run.end = quit.message;
    run.completed = Scores[0].completed;
    return run;
}

TEST(Episode, EveryLevelEndLeadsOnThroughTheSecretLevelsToVictory)
{
    const EpisodeRun run = Play(0);
    EXPECT_EQ(run.end, "") << "the game ended with a message";
    EXPECT_EQ(run.maps, (std::vector<int>{0, 1, 2, 3, 4, 15, 5, 6, 7, 8, 9, 10, 11, 12, 16, 13, 14}));
    EXPECT_TRUE(run.victory);
    EXPECT_EQ(run.victoryMap, 14);
    EXPECT_EQ(run.completed, 15) << "the high-score table holds the last map";
}

TEST(Episode, TheRelicVaultsDaisWinsTheGameWithTheRelic)
{
    const EpisodeRun run = Play(20);
    EXPECT_EQ(run.end, "");
    EXPECT_EQ(run.maps, std::vector<int>{20});
    EXPECT_TRUE(run.victory);
    // Level 21 in the table is shown as the relic's medal.
    EXPECT_EQ(run.completed, 21);
}

} // namespace
