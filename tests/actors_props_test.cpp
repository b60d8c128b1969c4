// Breakable props, metal blocks and toxic pools as the state machine runs
// them, spawned from their map codes on a small empty level; the random
// table is set where a case needs a known draw.
#include <gtest/gtest.h>

#include <functional>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_props.h"
#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "lighting/lt_lights.h"
#include "play/tq_game.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "tests/play_fixture.h"
#include "tests/yard_fixture.h"
#include "tests/support/test_env.h"

namespace {

class Props : public testing::Test {
protected:
    void SetUp() override
    {
        AnyActor_Init();
        Level(32, 32);
    }
    // An empty level; the player stands still and is not drawn for.
    static void Level(int x, int y)
    {
        playtest::ResetActorLevel(x, y);
        player->state = &s_dummyobj;
        gamestate.difficulty = 2;
        tics = 1;
        rndindex = 0;
    }
    void TearDown() override
    {
        ingame = false;
        playstate = ex_stillplaying;
    }
    static objtype* Spawn(int code, int x, int y) { return yardtest::Spawn(code, x, y); }
    static void Run(objtype* ob, int n) { yardtest::Frames(ob, n); }
    // Every object, one tic at a time, as the play loop's pass does.
    static void RunAll(int n)
    {
        tics = 1;
        for (int i = 0; i < n; ++i)
            DoActors();
    }
    static int Offset(const objtype* ob) { return ob->state->id - TrashCan_States(ob->tile)->id; }
    static void NextRnd(const std::function<bool(int)>& ok)
    {
        if (!playtest::NextRnd(ok))
            ADD_FAILURE() << "no such random byte";
    }
    // The bonus kind lying on the tile, or -1.
    static int ItemAt(int x, int y)
    {
        for (statobj_t* s = statobjlist; s < laststatobj; ++s)
            if (s->shapenum != -1 && s->tilex == x && s->tiley == y && (s->flags & FL_BONUS))
                return s->itemnumber;
        return -1;
    }
    static int Count(statetype* state)
    {
        int n = 0;
        for (objtype* ob = player; ob; ob = ob->next)
            n += ob->state == state;
        return n;
    }
};

// ---- Props --------------------------------------------------------------------

TEST_F(Props, AHitBreaksEachKindOnlyOnceItStandsIdle)
{
    const struct {
        int code, breakOffset;
    } kinds[] = {{228, 2}, {230, 2}, {231, 2}, {232, 2}, {492, 2}, {493, 2}, {498, 2}, {499, 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.code);
        Level(32, 32);
        objtype* prop = Spawn(k.code, 34, 32);
        EXPECT_EQ(actorat[34][32], ActorCell::Object(prop));
        EXPECT_EQ(prop->actorsize, 0x2000);
        EXPECT_TRUE(prop->flags & FL_PROJHITSHAPE);

        // Its first 3 tics: no hit counts.
        DamageActor(prop, 50, dmg_normal);
        EXPECT_EQ(Offset(prop), 0);
        Run(prop, 3);
        ASSERT_EQ(Offset(prop), 1);
        EXPECT_TRUE(prop->flags & FL_ATTACKMODE);

        // Gas and a hit of nothing leave it; a point of anything else breaks it.
        DamageActor(prop, 30, dmg_gas);
        DamageActor(prop, 0, dmg_normal);
        EXPECT_EQ(Offset(prop), 1);
        DamageActor(prop, 1, dmg_arrow);
        EXPECT_EQ(Offset(prop), k.breakOffset);
        EXPECT_FALSE(prop->flags & FL_SHOOTABLE);
        // Breaking already: another hit changes nothing.
        DamageActor(prop, 10, dmg_normal);
        EXPECT_EQ(Offset(prop), k.breakOffset);
    }
}

TEST_F(Props, TheBurningCanTakesTwoHitsAndItsLightBrightensThenGoes)
{
    objtype* can = Spawn(229, 34, 32);
    Run(can, 3);
    ASSERT_EQ(Offset(can), 1);
    ASSERT_NE(can->lightId, 0);
    EXPECT_EQ(LT_GetLightById(can->lightId)->state.predef, LT_LIGHT_PREDEF_MEDIUM);

    DamageActor(can, 5, dmg_normal);
    EXPECT_EQ(Offset(can), 3);
    EXPECT_TRUE(can->flags & FL_SHOOTABLE);
    ASSERT_NE(can->lightId, 0);
    EXPECT_EQ(playtest::LiveLights(), 1);  // swapped, not added to
    EXPECT_EQ(LT_GetLightById(can->lightId)->state.predef, LT_LIGHT_PREDEF_HIGH);

    Run(can, 8);  // the damaged frames loop: offsets 3 and 4 both take the second hit
    EXPECT_EQ(Offset(can), 4);
    const int lights = playtest::LiveLights();
    DamageActor(can, 5, dmg_normal);
    EXPECT_EQ(Offset(can), 5);
    EXPECT_EQ(can->lightId, 0);
    EXPECT_FALSE(can->flags & FL_SHOOTABLE);
    EXPECT_EQ(playtest::LiveLights(), lights);  // its own went, the flash of the break came
}

TEST_F(Props, TheDropOfACanAndOfTheSideTrolleyFollowsTheDraw)
{
    // r = draw * 100 / 256, in steps of twenty.
    const struct {
        int lo, hi;  // the draws of one step
        int can, trolley;
    } steps[] = {
        {0, 51, -1, -1},
        {52, 102, bo_clip2, bo_cross},
        {103, 153, bo_fexo, bo_clip2},
        {154, 204, bo_waterbottle, bo_ammobelt},
        {205, 255, bo_trashcanlid, bo_waterbottle},
    };
    for (const auto& s : steps)
        for (bool high : {false, true})
            for (int code : {228, 499}) {
                SCOPED_TRACE(testing::Message() << code << " draws " << s.lo << "-" << s.hi);
                Level(32, 32);
                objtype* prop = Spawn(code, 34, 32);
                Run(prop, 3);
                // The lowest and the highest draw of the step the table holds.
                NextRnd([&](int r) { return high ? r <= s.hi && r >= s.hi - 12 : r >= s.lo && r <= s.lo + 12; });
                DamageActor(prop, 1, dmg_normal);
                EXPECT_EQ(ItemAt(34, 32), code == 228 ? s.can : s.trolley);
                EXPECT_EQ(gamestate.treasuretotal, code == 499 && s.trolley == bo_cross ? 1 : 0);
            }
    // The second trolley always holds the key.
    Level(32, 32);
    objtype* trolley = Spawn(493, 34, 32);
    Run(trolley, 3);
    DamageActor(trolley, 1, dmg_normal);
    EXPECT_EQ(ItemAt(34, 32), bo_key1);
}

TEST_F(Props, AfterItsBreakingFramesAPropFreesItsTileAndTheToxicBarrelLeavesAPool)
{
    objtype* can = Spawn(228, 34, 32);
    objtype* barrel = Spawn(231, 36, 32);
    Run(can, 3);
    Run(barrel, 3);
    DamageActor(can, 1, dmg_normal);
    DamageActor(barrel, 1, dmg_normal);
    RunAll(5 * 8 + 1);
    EXPECT_EQ(Offset(can), 7);
    EXPECT_TRUE(can->flags & FL_NEVERMARK);
    EXPECT_TRUE(actorat[34][32].isFree());
    EXPECT_EQ(Offset(barrel), 5);
    EXPECT_TRUE(actorat[36][32].object() != barrel);
    EXPECT_EQ(Count(&s_toxicpool), 1);
    EXPECT_EQ(testenv::ExpectQuit([] { TrashCan_States(233); }).message, "Invalid trashcan tile!");
}

// An explosive barrel's blast: 70-99 points scaled by distance out to 5
// tiles; other props only within about 1.41 tiles; a barrel close by chains.
TEST_F(Props, TheBlastReachesFiveTilesAndBreaksOnlyNearProps)
{
    struct Case {
        double playerDist;
        int least, most;  // health lost over the draws of the blast
    } cases[] = {{4.0, 14, 19}, {5.0, 0, 0}, {6.0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerDist);
        int least = 100, most = 0;
        for (bool high : {false, true}) {  // D = 70 and 99
            Level(20, 32);
            gamestate.health = 100;
            objtype* barrel = Spawn(232, 30, 32);
            playtest::Place(player, 30.5 - c.playerDist, 32.5);
            Run(barrel, 3);
            NextRnd([&](int r) { return high ? r >= 248 : r < 9; });
            TrashCan_ActionSplashDamage(barrel);
            least = std::min(least, 100 - gamestate.health);
            most = std::max(most, 100 - gamestate.health);
        }
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(most, c.most);
    }

    Level(20, 20);
    objtype* barrel = Spawn(232, 30, 32);
    objtype* beside = Spawn(228, 31, 32);     // 1 tile
    objtype* diagonal = Spawn(230, 29, 33);   // 1.41 tiles
    objtype* twoOff = Spawn(492, 30, 34);     // 2 tiles
    objtype* chained = Spawn(232, 29, 31);    // 1.41 tiles: it explodes in turn
    RunAll(3);
    DamageActor(barrel, 1, dmg_arrow);
    RunAll(3 * 8);  // its three exploding frames
    EXPECT_EQ(Offset(beside), 2);
    EXPECT_EQ(Offset(diagonal), 2);
    EXPECT_EQ(Offset(twoOff), 1);
    EXPECT_EQ(Offset(chained), 2);
    // The chained one blows after its own frames and takes the one 2 tiles from the first.
    objtype* next = Spawn(493, 28, 30);
    RunAll(3);
    RunAll(3 * 8);
    EXPECT_GE(Offset(next), 2);
    EXPECT_FALSE(next->flags & FL_SHOOTABLE);
}

TEST_F(Props, TheBlastHurtsAnActorTwoTilesOffThatAPropThereIgnores)
{
    objtype* barrel = Spawn(232, 30, 32);
    objtype* prop = Spawn(228, 32, 32);
    objtype* rolling = Spawn(338, 30, 34);  // a free barrel breaks at any hit
    Run(barrel, 3);
    Run(prop, 3);
    TrashCan_ActionSplashDamage(barrel);
    EXPECT_EQ(Offset(prop), 1);
    EXPECT_EQ(rolling->state, &s_tinbarrelbreak1);
}

// ---- Metal blocks --------------------------------------------------------------

class Blocks : public Props {};

TEST_F(Blocks, ABlockRisesAfterTwoHundredTicsUnlessAnotherActorHoldsItsTile)
{
    for (bool enemyFirst : {true, false}) {
        SCOPED_TRACE(enemyFirst);
        Level(20, 20);
        // A guard standing still on the block's tile, before or after it in the list.
        objtype* enemy = enemyFirst ? Spawn(108, 30, 31) : nullptr;
        objtype* block = Spawn(233, 30, 30);
        EXPECT_TRUE(block->flags & FL_ALWAYSPROJHITSHAPE);
        EXPECT_FALSE(block->flags & FL_SHOOTABLE);
        if (!enemyFirst)
            enemy = Spawn(108, 30, 31);
        enemy->state = &s_dummyobj;
        playtest::Place(enemy, 30.5, 30.5);
        actorat[30][31] = ActorCell();
        actorat[30][30] = ActorCell::Object(enemy);
        RunAll(400);
        EXPECT_EQ(block->state, &s_metalblock1);
        // Once it steps off, the block comes up.
        playtest::Place(enemy, 30.5, 31.5);
        actorat[30][30] = ActorCell();
        actorat[30][31] = ActorCell::Object(enemy);
        RunAll(4);
        EXPECT_NE(block->state, &s_metalblock1);
        EXPECT_TRUE(block->flags & FL_SHOOTABLE);
        EXPECT_EQ(actorat[30][30], ActorCell::Object(block));
    }
}

TEST_F(Blocks, TheRisingBlockCrushesThePlayerAndAHostageButNoEnemy)
{
    Level(30, 30);  // the player on the block's tile: he holds no tile
    gamestate.health = 10000;
    objtype* block = Spawn(233, 30, 30);
    objtype* hostage = Spawn(108, 30, 31);
    hostage->state = &s_dummyobj;
    playtest::Place(hostage, 30.5, 30.6);
    hostage->flags |= FL_HOSTAGE | FL_ATTACKMODE;
    hostage->hitpoints = 10000;
    objtype* enemy = Spawn(108, 31, 31);
    enemy->state = &s_dummyobj;
    playtest::Place(enemy, 30.4, 30.5);
    enemy->flags |= FL_ATTACKMODE;
    const int enemyHp = enemy->hitpoints;
    // Both stay put: only the block runs.
    Run(block, 200);
    EXPECT_EQ(block->state, &s_metalblock1);
    int ticsUp = 0;
    const int health = gamestate.health, hostageHp = hostage->hitpoints;
    while (block->state == &s_metalblock1)
        Run(block, 1);
    while (block->state != &s_metalblock1) {
        Run(block, 1);
        ++ticsUp;
    }
    EXPECT_EQ(ticsUp, 104);
    EXPECT_EQ(health - gamestate.health, 5 * 104);
    EXPECT_EQ(hostageHp - hostage->hitpoints, 5 * 104);
    EXPECT_EQ(enemy->hitpoints, enemyHp);
    // Down again: passable, not shootable.
    EXPECT_FALSE(block->flags & FL_SHOOTABLE);
    EXPECT_TRUE(actorat[30][30].isFree() || actorat[30][30] == ActorCell::Object(block));
}

// ---- Toxic pools and the camera's body -------------------------------------------

TEST_F(Props, APoolPoisonsOnlyWithinOneTile)
{
    const struct {
        double dx, dy;
        bool hurts;
    } cases[] = {{1.0, 0.0, true}, {0.0, -1.0, true}, {0.707, 0.707, true}, {0.72, 0.72, false}, {1.01, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Level(20, 20);
        gamestate.health = 100;
        objtype* pool = Spawn(512, 30, 30);
        playtest::Place(player, 30.5 + c.dx, 30.5 + c.dy);
        Run(pool, 3);
        if (c.hurts) {
            EXPECT_GE(100 - gamestate.health, 20);
            EXPECT_LE(100 - gamestate.health, 29);
            EXPECT_EQ(gamestate.gasattack_shadegen, 64);
            EXPECT_EQ(gamestate.gasattack_tics, 10);
            EXPECT_EQ(pool->id, 0);  // gone
        } else {
            EXPECT_EQ(gamestate.health, 100);
            EXPECT_NE(pool->id, 0);
        }
    }
}

TEST_F(Props, ACameraThatLeftNoBodyRemovesNothing)
{
    GetNewActor();
    objtype* camera = newobj;
    camera->state = &s_dummyobj;
    camobj = camera;
    camera->u.remoteCamera.corvaneObjNum = 0;  // the player's index
    RemoveObj(camera);
    EXPECT_EQ(camobj, player);
    EXPECT_NE(player->state, &s_removeobj);

    // A live body is sent off; an index naming something else is left alone.
    Corvane_Spawn(player);
    objtype* body = newobj;
    GetNewActor();
    objtype* other = newobj;
    other->state = &s_dummyobj;
    for (auto [index, removed] : {std::pair{int(other - objlist), false}, std::pair{int(body - objlist), true}}) {
        GetNewActor();
        camera = newobj;
        camera->state = &s_dummyobj;
        camobj = camera;
        camera->u.remoteCamera.corvaneObjNum = index;
        RemoveObj(camera);
        EXPECT_EQ(objlist[index].state == &s_removeobj, removed);
    }
}

} // namespace
