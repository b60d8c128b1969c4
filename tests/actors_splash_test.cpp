// Area damage: who a blast reaches and how hard, what shields from it, the
// shooter spared and the player not, the missile's harmless burst, and a
// body burning to death that sets its neighbours alight.
#include <gtest/gtest.h>

#include <vector>

#include "actors/tq_act2.h"
#include "actors/tq_splash.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"

namespace {

using arrowtest::Actor;
using arrowtest::Bare;
using arrowtest::DrawTiles;
using arrowtest::Sounds;

class Splash : public arrowtest::SoundLevel {
protected:
    void SetUp() override
    {
        Begin(2, 2, {EXPLODESND, FLAMEDEATHSND}, 500);
    }

    static objtype* Blast(double x, double y, classtype cls = skelbinobj) { return Bare(x, y, cls); }
    static int Lost(const objtype* ob) { return ob->starthitpoints - ob->hitpoints; }
};

TEST_F(Splash, DamageFallsWithTheDistanceAndDoublesOnTheUnaware)
{
    struct Case {
        const char* what;
        double dx, dy;
        int alerted, unaware;
    } cases[] = {
        {"half a tile", 0.5, 0, 100, 200},
        {"a tile", 1, 0, 100, 200},
        {"two tiles", 2, 0, 50, 100},
        {"two tiles on both axes: 2.83 away", 2, 2, 35, 70},
        {"three tiles: outside the square", 3, 0, 0, 0},
        {"its own tile, straight below", 0, 0, 100, 200},
    };
    for (const Case& c : cases) {
        for (bool alerted : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (alerted ? ", alerted" : ", unaware"));
            playtest::ResetLevel(2, 2);
            objtype* blast = Blast(20.5, 20.5);
            objtype* guard = Actor(20.5 + c.dx, 20.5 + c.dy);
            if (c.dx == 0 && c.dy == 0)
                guard->heightoff = -0x10000;  // on the floor under a blast at mid-height
            if (alerted)
                guard->flags |= FL_ATTACKMODE;
            SplashDamage(blast, 100, dmg_explode, 2);
            EXPECT_EQ(Lost(guard), alerted ? c.alerted : c.unaware);
        }
    }
}

TEST_F(Splash, WallsShieldActorsAndTheCamera)
{
    // Rock east of the blast: the guard two tiles east and the player just
    // north of him are out of its line; the guard south is in the open.
    DrawTiles(21, 20, {"#"});
    objtype* blast = Blast(20.5, 20.5);
    objtype* shielded = Actor(22.5, 20.5);
    objtype* open = Actor(20.5, 22.5);
    playtest::PlacePlayer(22, 20);
    player->y = arrowtest::Tiles(20.2);
    SplashDamage(blast, 100, dmg_explode, 2);
    EXPECT_EQ(Lost(shielded), 0);
    EXPECT_EQ(Lost(open), 100);  // two tiles, unaware
    EXPECT_EQ(gamestate.health, 500);

    // In the open a tile off on both axes: 1.41 away.
    playtest::PlacePlayer(19, 21);
    SplashDamage(blast, 100, dmg_explode, 2);
    EXPECT_EQ(gamestate.health, 430);
    // Three tiles away the square ends for the camera as well.
    playtest::PlacePlayer(17, 20);
    SplashDamage(blast, 100, dmg_explode, 2);
    EXPECT_EQ(gamestate.health, 430);
}

TEST_F(Splash, BlastsAtTheMapsEdgeLookOnlyInsideIt)
{
    for (auto [bx, by, gx, gy] : {std::tuple{0.5, 0.5, 1.5, 0.5}, {63.5, 63.5, 63.5, 62.5}, {0.5, 63.5, 2.5, 61.5}}) {
        SCOPED_TRACE(testing::Message() << bx << ", " << by);
        playtest::ResetLevel(32, 32);
        objtype* guard = Actor(gx, gy);
        guard->flags |= FL_ATTACKMODE;
        SplashDamage(Blast(bx, by), 100, dmg_explode, 2);
        EXPECT_GT(Lost(guard), 0);
    }
}

TEST_F(Splash, TheShooterIsSparedHisKindAndThePlayerAreNot)
{
    objtype* shooter = Actor(21.5, 20.5);
    objtype* comrade = Actor(19.5, 20.5);
    objtype* arrow = Blast(20.5, 20.5);
    arrow->projShooter = shooter->id;
    A_Explode(arrow);
    EXPECT_EQ(Lost(shooter), 0);
    EXPECT_EQ(Lost(comrade), 200);

    // The player's own rose arrow a tile away.
    playtest::PlacePlayer(22, 20);
    objtype* own = Blast(21.5, 20.5);
    own->projShooter = player->id;
    A_Explode(own);
    EXPECT_EQ(gamestate.health, 400);
}

TEST_F(Splash, AMissilesBurstIsLightAndNoiseOnly)
{
    objtype* guard = Actor(21.5, 20.5);
    playtest::PlacePlayer(20, 21);
    objtype* missile = Blast(20.5, 20.5, missileobj);
    const int lights = playtest::LiveLights();
    A_Explode(missile);
    EXPECT_EQ(Lost(guard), 0);
    EXPECT_EQ(gamestate.health, 500);
    EXPECT_EQ(playtest::LiveLights(), lights + 1);
    EXPECT_TRUE(Sounds::PlaysAt(EXPLODESND, missile->x, missile->y, missile->id));
}

TEST_F(Splash, ABurningBodyHurtsItsNeighboursEveryHalfSecondWhileItBurns)
{
    objtype* burning = Actor(20.5, 20.5);
    objtype* neighbour = Actor(21.5, 20.5);
    neighbour->flags |= FL_ATTACKMODE;
    DamageActor(burning, 5000, dmg_flame);
    ASSERT_EQ(burning->state, &s_flamedeath1);
    ASSERT_NE(burning->lightId, 0);

    std::vector<int> hurtAt;
    int lost = 0, tic = 0;
    for (; tic < 200; ++tic) {
        DoActor(burning);
        if (Lost(neighbour) != lost) {
            hurtAt.push_back(tic + 1);
            EXPECT_EQ(Lost(neighbour) - lost, 25);
            lost = Lost(neighbour);
        }
        if (tic + 1 == 6) {
            EXPECT_TRUE(Sounds::PlaysAt(FLAMEDEATHSND, burning->x, burning->y, burning->id));
        }
        if (tic + 1 == 131) {
            EXPECT_NE(burning->lightId, 0);
        }
        if (tic + 1 == 132) {
            EXPECT_EQ(burning->state, &s_flamedeath23);
            EXPECT_EQ(burning->lightId, 0);
        }
    }
    EXPECT_EQ(hurtAt, (std::vector<int>{35, 70, 105}));
    EXPECT_EQ(burning->state, &s_flamedeath23);
}

} // namespace
