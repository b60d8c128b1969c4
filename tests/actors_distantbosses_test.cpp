// Druvek, Tillock, Ravelle and the angel as the state machine runs them: the
// snap and its cinematic, the arrow kinds, the throws and the chase that
// keeps its distance. The mixer runs paused with silent samples, so what
// plays is what a player would hear begin; the random table is set where a
// case needs known draws.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>

#include "actors/tq_act2.h"
#include "actors/tq_bosses.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "player/tq_healthmeter.h"
#include "tests/digi_fixture.h"
#include "tests/play_fixture.h"
#include "tests/render_scene.h"
#include "tests/support/sample_graphics.h"
#include "tests/yard_fixture.h"

namespace {

using Pred = std::function<bool(int)>;

class DistantBosses : public testing::Test {
protected:
    digitest::PausedMixer mixer;

    void SetUp() override
    {
        ASSERT_TRUE(mixer.StartWith(kSounds));
        Level();
    }
    void TearDown() override
    {
        ingame = false;
        playstate = ex_stillplaying;
        viewsize = 21;
        mixer.Stop();
    }
    static void Level()
    {
        playtest::ResetActorLevel(10, 30);
        rndindex = 0;
    }
    static constexpr soundnames kSounds[] = {DRUVEKSIGHTSND, DRUVEKSNAPARROWSND, DRUVEKTAUNT1SND, DRUVEKTAUNT2SND,
                                             DRUVEKDEATHSND, TILLOCKSIGHTSND, TILLOCKDEATHSND, RAVELLETHROWSND,
                                             RAVELLESIGHTSND, ANGELSIGHTSND};
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    static objtype* Sighted(int code, int x, int y)
    {
        objtype* ob = Spawn(code, x, y);
        FirstSighting(ob);
        return ob;
    }
    // Sets the random index so that the next draws pass `preds` in order.
    static void Draws(std::initializer_list<Pred> preds)
    {
        for (int i = 0; i < 256; ++i) {
            rndindex = i;
            bool ok = true;
            for (const Pred& p : preds)
                ok = ok && p(US_RndT());
            if (ok) {
                rndindex = i;
                return;
            }
        }
        ADD_FAILURE() << "no such run of random bytes";
    }
    static void Run(objtype* ob, int n) { yardtest::Frames(ob, n); }
    static Pred Below(int n) { return [n](int r) { return r < n; }; }
    static Pred AtLeast(int n) { return [n](int r) { return r >= n; }; }
};

constexpr int kDruvek = 214, kTillock = 394, kRavelle = 196, kAngel = 107;

// ---- Druvek's snap ---------------------------------------------------------------

TEST_F(DistantBosses, SnapChanceRisesAsDruvekWeakensOnlyInTheChase)
{
    objtype* dr = Sighted(kDruvek, 10, 20);
    const int start = dr->starthitpoints;
    const struct {
        int hp;
        statetype* state;
        bool attackMode;
        int chance;  // of 256; 0: never
    } cases[] = {
        {start, &s_druvekchase1, true, 76},
        {1, &s_druvekchase3s, true, 152},  // (153 * (start - 1) + 76) / start
        {start / 2, &s_druvekchase4, true, (153 * (start - start / 2) + 76 * (start / 2)) / start},
        {start, &s_druvekchase2, false, 0},
        {1, &s_druvekshoot1, true, 0},
        {1, &s_druvekshoot2, true, 0},
        {1, &s_druvekdie1, true, 0},
        {1, &s_druveksnaparrow2, true, 0},
        {1, &s_druveksnaparrowcin5, true, 0},
        {1, &s_druvekstand, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " state " << c.state->id);
        for (int r = 0; r < 256; ++r) {
            dr->hitpoints = int16_t(c.hp);
            dr->state = c.state;
            dr->flags = c.attackMode ? dr->flags | FL_ATTACKMODE : dr->flags & ~FL_ATTACKMODE;
            rndindex = r;
            const int draw = US_RndT();
            rndindex = r;
            ASSERT_EQ(Druvek_SnapArrow(dr), draw < c.chance) << "draw " << draw;
        }
    }
    // A damaged saved game's zero starting hit points: read as one, no division by zero.
    dr->starthitpoints = 0;
    dr->hitpoints = 1;
    dr->state = &s_druvekchase1;
    dr->flags |= FL_ATTACKMODE;
    Draws({Below(76)});
    EXPECT_TRUE(Druvek_SnapArrow(dr));
}

TEST_F(DistantBosses, TheFirstSnapIsFilmedUnlessTheCameraWouldStandInAWall)
{
    // The player due south: the camera point is 1.2 tiles south of Druvek.
    objtype* dr = Sighted(kDruvek, 10, 20);
    playtest::PlacePlayer(10, 30);
    EXPECT_NEAR(Druvek_CameraPos(dr).v[0], 10.5, 1e-9);
    EXPECT_NEAR(Druvek_CameraPos(dr).v[1], 21.7, 1e-9);

    Draws({Below(76)});
    EXPECT_TRUE(Druvek_SnapArrow(dr));
    EXPECT_EQ(dr->state, &s_druveksnaparrowcin);
    EXPECT_TRUE(dr->u.druvek.cinPlayed);

    // Later snaps: one in four.
    dr->state = &s_druvekchase1;
    Draws({Below(76), Below(64)});
    EXPECT_TRUE(Druvek_SnapArrow(dr));
    EXPECT_EQ(dr->state, &s_druveksnaparrowcin);
    dr->state = &s_druvekchase1;
    Draws({Below(76), AtLeast(64)});
    EXPECT_TRUE(Druvek_SnapArrow(dr));
    EXPECT_EQ(dr->state, &s_druveksnaparrow);

    // A wall on the camera's tile, or the point off the map: never filmed.
    const struct {
        int wx, wy;   // wall tile
        int dx, dy;   // Druvek's tile
        int px, py;   // the player's
    } walls[] = {{10, 21, 10, 20, 10, 30}, {0, 0, 0, 1, 0, 0}};
    for (const auto& w : walls) {
        SCOPED_TRACE(testing::Message() << w.wx << "," << w.wy);
        Level();
        objtype* d = Sighted(kDruvek, w.dx, w.dy);
        playtest::PlacePlayer(w.px, w.py);
        tilemap[w.wx][w.wy] = 1;
        EXPECT_TRUE(Druvek_CameraInWall(d));
        Draws({Below(76)});
        EXPECT_TRUE(Druvek_SnapArrow(d));
        EXPECT_EQ(d->state, &s_druveksnaparrow);
        EXPECT_FALSE(d->u.druvek.cinPlayed);
    }
    // Player and Druvek on one spot: the camera stands on Druvek, not in a wall.
    Level();
    objtype* d = Sighted(kDruvek, 10, 20);
    playtest::PlacePlayer(10, 20);
    EXPECT_FALSE(Druvek_CameraInWall(d));
}

TEST_F(DistantBosses, OnlyArrowsAndFlameHurtDruvekAndACaughtArrowNotAtAll)
{
    objtype* dr = Sighted(kDruvek, 10, 20);
    const int16_t hp = dr->hitpoints;
    for (damagetype t : {dmg_gas, dmg_sticky, dmg_normal, dmg_explode}) {
        DamageActor(dr, 50, t);
        EXPECT_EQ(dr->hitpoints, hp) << "damage type " << t;
    }
    dr->state = &s_druvekchase1;
    Draws({Below(76)});
    DamageActor(dr, 50, dmg_arrow);
    EXPECT_EQ(dr->hitpoints, hp) << "caught";
    dr->state = &s_druvekchase1;
    Draws({AtLeast(153)});
    DamageActor(dr, 50, dmg_arrow);
    EXPECT_LT(dr->hitpoints, hp);
    const int16_t left = dr->hitpoints;
    DamageActor(dr, 50, dmg_flame);
    EXPECT_LT(dr->hitpoints, left);
}

TEST_F(DistantBosses, ArrowKindsGrowNastierWithEachQuarterOfHealthLost)
{
    objtype* dr = Spawn(kDruvek, 10, 20);
    const int start = dr->starthitpoints;
    using V = SkelbinProjVariant::e;
    const struct {
        int hp;
        std::set<V> kinds;
    } cases[] = {
        {start, {SkelbinProjVariant::arrow}},
        {start * 3 / 4, {SkelbinProjVariant::arrow}},
        {start * 3 / 4 - 1, {SkelbinProjVariant::arrow, SkelbinProjVariant::tripleArrow, SkelbinProjVariant::fireArrow}},
        {start / 2 - 1,
         {SkelbinProjVariant::arrow, SkelbinProjVariant::tripleArrow, SkelbinProjVariant::fireArrow,
          SkelbinProjVariant::dart, SkelbinProjVariant::roseArrow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        std::set<V> seen;
        dr->hitpoints = int16_t(c.hp);
        for (int r = 0; r < 256; ++r) {
            rndindex = r;
            Druvek_ChooseArrow(dr);
            seen.insert(dr->u.druvek.skelbinProjVariant);
        }
        EXPECT_EQ(seen, c.kinds);
    }
    // At full health no draw is spent on the kinds he does not have yet.
    dr->hitpoints = int16_t(start);
    rndindex = 7;
    Druvek_ChooseArrow(dr);
    EXPECT_EQ(rndindex, 8);
}

// The cinematic redraws the play screen: the window and its pictures are open.
class DruvekFilm : public testenv::SampleGraphics {
protected:
    digitest::PausedMixer mixer;
    void SetUp() override
    {
        SampleGraphics::SetUp();
        rendertest::OpenScreen(640, 400);
        static constexpr soundnames kSounds[] = {DRUVEKSNAPARROWSND, DRUVEKTAUNT1SND, DRUVEKTAUNT2SND};
        ASSERT_TRUE(mixer.StartWith(kSounds));
        playtest::ResetLevel(10, 30);
        HealthMeter_Reset();
        ingame = true;
        NewViewSize(20);
    }
    void TearDown() override
    {
        ingame = false;
        mixer.Stop();
        SampleGraphics::TearDown();
    }
};

TEST_F(DruvekFilm, TheCinematicFilmsFromTheCameraAndGivesTheViewBack)
{
    playtest::SetCode(1, 10, 20, kDruvek);
    SpawnActorTile(10, 20, kDruvek);
    objtype* dr = newobj;
    FirstSighting(dr);
    const int oldSize = viewsize;
    auto Run = [](objtype* ob, int n) {
        tics = 1;
        for (int i = 0; i < n && ob->id; ++i)
            DoActor(ob);
    };
    NewState(dr, &s_druveksnaparrowcin);
    dr->ticcount = 1;
    Run(dr, 1);
    ASSERT_EQ(viewsize, 22);
    ASSERT_NE(camobj, player);
    objtype* cam = camobj;
    EXPECT_EQ(cam->obclass, inertobj);
    EXPECT_EQ(cam->flags, uint32_t(FL_NEVERMARK));
    EXPECT_EQ(cam->x, fixed(10.5 * 65536));
    EXPECT_NEAR(cam->y / 65536.0, 21.7, 1e-4);
    EXPECT_EQ(cam->angle, 90) << "looking north from the player's side";
    EXPECT_EQ(cam->fineangle, 900);

    // Druvek keeps acting in the cinematic; the scene lasts 181 tics.
    int tics_run = 1;
    while (camobj != player && tics_run < 400) {
        Run(dr, 1);
        ++tics_run;
    }
    EXPECT_EQ(tics_run, 181);
    EXPECT_EQ(viewsize, oldSize);
    EXPECT_EQ(dr->state, &s_druvekchase1);
    EXPECT_EQ(cam->state, &s_removeobj);
}

TEST_F(DistantBosses, DruvekStandsAFrameInEightAndRunsFromAPlayerClose)
{
    // In line of fire with tics = 4: the chance of standing still is 32/256.
    objtype* dr = Sighted(kDruvek, 10, 20);
    playtest::PlacePlayer(10, 28);
    tics = 4;
    dr->dir = east;
    dr->distance = 0x10000;
    const fixed x = dr->x;
    Draws({Below(32)});
    T_Druvek(dr);
    EXPECT_EQ(dr->x, x);
    Draws({AtLeast(32)});
    T_Druvek(dr);
    EXPECT_GT(dr->x, x);

    // Within 3 tiles, each of them turns away from the player at a tile centre.
    for (int code : {kDruvek, kTillock, kRavelle, kAngel}) {
        SCOPED_TRACE(code);
        Level();
        objtype* b = Sighted(code, 10, 20);
        playtest::PlacePlayer(12, 20);
        b->dir = north;
        b->distance = 0;
        tics = 1;
        // Druvek: no standing still, then at the centre no shot.
        if (code == kDruvek)
            Draws({AtLeast(8), AtLeast(128)});
        else
            Draws({AtLeast(8)});
        b->state->think(b);
        EXPECT_TRUE(b->dir == west || b->dir == northwest || b->dir == southwest) << b->dir;
    }
}

// A chase that passes tile centres in one frame covers exactly its move: the
// way to each centre is used up, not the next tile's length.
TEST_F(DistantBosses, AFastChaseCoversItsWholeMoveAcrossTileCentres)
{
    for (int x = 5; x < 40; ++x)
        for (int y : {19, 21}) {
            tilemap[x][y] = 1;
            actorat[x][y] = ActorCell::Marker(1);
        }
    playtest::PlacePlayer(36, 20);
    objtype* t = Sighted(kTillock, 10, 20);
    t->speed = 0x18000;  // a tile and a half a tic
    t->dir = east;
    t->tilex = 11;       // a quarter of a tile short of the next centre
    t->x = (11 << 16) + 0x4000;
    t->distance = 0x4000;
    const fixed x0 = t->x, y0 = t->y;
    tics = 1;
    Draws({AtLeast(8)});
    T_Tillock(t);
    EXPECT_EQ(t->x - x0, 0x18000);
    EXPECT_EQ(t->y, y0);
}

TEST_F(DistantBosses, DruvekDiesIntoVictory)
{
    objtype* dr = Sighted(kDruvek, 10, 20);
    KillActor(dr, dmg_arrow);
    EXPECT_EQ(dr->state, &s_druvekdie1);
    int n = 0;
    while (playstate == ex_stillplaying && n < 400) {
        Run(dr, 1);
        ++n;
    }
    EXPECT_EQ(playstate, ex_victorious);
    EXPECT_EQ(n, 10 + s_druvekdie2.tictime + 30 + 20);
}

// ---- Tillock, Ravelle, the angel ---------------------------------------------------

TEST_F(DistantBosses, ThrowersAttackBeforeTheyMoveAndOnlyInSight)
{
    const struct {
        int code;
        statetype* attack;
    } kinds[] = {{kTillock, &s_tillockshoot1}, {kRavelle, &s_ravelleshoot1}, {kAngel, &s_angelshoot1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.code);
        Level();
        objtype* b = Sighted(k.code, 10, 20);
        b->speed = 0x40000;  // four tiles a tic: the attack still comes first
        tics = 2;
        statetype* chase = b->state;
        Draws({Below(16)});
        b->state->think(b);
        EXPECT_EQ(b->state, k.attack);
        b->state = chase;
        Draws({AtLeast(16)});
        b->state->think(b);
        EXPECT_EQ(b->state, chase);
        // A wall between: never.
        Level();
        b = Sighted(k.code, 10, 20);
        for (int x = 0; x < 64; ++x)
            tilemap[x][25] = 1;
        chase = b->state;
        Draws({Below(16)});
        b->state->think(b);
        EXPECT_EQ(b->state, chase);
        EXPECT_EQ(b->hidden, 1);
    }
}

TEST_F(DistantBosses, TillocksFanOfThreeGasBalls)
{
    objtype* t = Sighted(kTillock, 10, 20);
    playtest::PlacePlayer(20, 20);  // due east, ten tiles
    Mix_HaltChannel(-1);
    const int before = objcount;
    T_TillockThrow(t);
    ASSERT_EQ(objcount, before + 3);
    const int angles[] = {0, 350, 9};
    int i = 0;
    for (objtype* ob = t->next; ob; ob = ob->next) {
        if (ob->obclass != gasballobj)
            continue;
        SCOPED_TRACE(i);
        ASSERT_LT(i, 3);
        EXPECT_EQ(ob->angle, angles[i]);
        EXPECT_EQ(ob->state, &s_gasball);
        EXPECT_EQ(ob->speed, 0x2000);
        EXPECT_EQ(ob->dir, nodir);
        EXPECT_EQ(ob->flags, uint32_t(FL_NEVERMARK));
        EXPECT_EQ(ob->active, ac_yes);
        EXPECT_EQ(ob->x, t->x);
        EXPECT_EQ(ob->u.gasProjectile.targetDist, 10 << 16);
        EXPECT_EQ(ob->u.gasProjectile.targetHeight, 0xCCCC);
        ++i;
    }
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(digitest::PlayingFor(RAVELLETHROWSND, t->id));
}

TEST_F(DistantBosses, DyingScenesAndTheirSpeech)
{
    const struct {
        int code;
        statetype* last;
        int tics;  // from the first dying state into the last
    } cases[] = {
        {kTillock, &s_tillockdie6, 10 + 30},  // and the speech, set by the spawn
        {kRavelle, &s_ravelledie7, 10 + 10 + 30 + 200},
        {kAngel, &s_angeldie8, 1 + 1 + 50 + 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Level();
        objtype* b = Sighted(c.code, 10, 20);
        if (c.code == kTillock) {
            EXPECT_EQ(s_tillockdie2.tictime, DigiMode != sds_Off ? 140 : 5);
        }
        KillActor(b, dmg_arrow);
        int n = 0;
        while (b->state != c.last && n < 600) {
            Run(b, 1);
            ++n;
        }
        EXPECT_EQ(n, c.tics + (c.code == kTillock ? s_tillockdie2.tictime : 0));
    }
}

} // namespace
