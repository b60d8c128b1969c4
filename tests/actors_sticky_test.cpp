// Sticky arrows once stuck: the fuse of a timed arrow, who sets off a
// proximity arrow, the detonator, an arrow on an actor that dies or leaves,
// and a fuse that survives the saved game's section.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_projectile.h"
#include "actors/tq_skelbin.h"
#include "engine/tq_filecrc.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "play/tq_extrastate.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"

namespace {

using arrowtest::Actor;
using arrowtest::Bare;
using arrowtest::DrawTiles;
using arrowtest::Place;
using arrowtest::Sounds;
using arrowtest::Tiles;
namespace Mode = ExtraState::StickyMode;

int Index(const objtype* ob)
{
    return int(ob - objlist);
}

ExtraState::ObjSticky& Record(const objtype* ob)
{
    return esWorld.objs[Index(ob)].sticky;
}

class Sticky : public arrowtest::SoundLevel {
protected:
    void SetUp() override
    {
        Begin(10, 20, {STICKYHITSND, EXPLODESND, SKELBINFLIGHTSND}, 100);
    }

    // The player's sticky arrow in `mode`, already stuck at (x, y): on
    // `target` when one is given, else on a wall.
    static objtype* Stuck(double x, double y, Mode::e mode, objtype* target = nullptr)
    {
        objtype* arrow = Bare(x, y, skelbinobj);
        arrow->u.skelbinProjectile.variant = SkelbinProjVariant::stickyArrow;
        arrow->projShooter = player->id;
        Record(arrow).mode = mode;
        Record(player).addOid(Index(arrow));
        if (target) {
            ProjectileSnapToObj(arrow, target);
            Record(target).addOid(Index(arrow));
            Record(arrow).targetOid = Index(target);
        }
        SkelbinProjectile_GoSticky(arrow);
        return arrow;
    }
    // Frames of `frameTics` until the arrow leaves its stuck state.
    static int FramesToBlast(objtype* arrow, int frameTics, int limit = 2000)
    {
        tics = frameTics;
        int frames = 0;
        while (arrow->state == &s_stickyarrowstuck && frames < limit) {
            DoActor(arrow);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Sticky, ATimedArrowGoesOffOnTheFirstTicAfterTenSeconds)
{
    // 14 ms a tic, 142 ms a frame of 10: 10.01 s after 715 tics, 10.08 s
    // after 71 frames; the blast comes a tic later.
    for (auto [frameTics, frames] : {std::pair{1, 716}, {10, 72}}) {
        SCOPED_TRACE(frameTics);
        playtest::ResetLevel(10, 20);
        DrawTiles(14, 18, {"#", "#", "#", "#", "#"});
        gamestate.weapon = wp_stickyarrow;
        player->fineangle = player->angle = 0;
        SkelbinProjectile_Launch(player);
        objtype* arrow = newobj;
        for (int t = 0; t < 100 && arrow->state == &s_stickyarrow; ++t)
            T_SkelbinProjectile(arrow);
        ASSERT_EQ(arrow->state, &s_stickyarrowstuck);
        EXPECT_EQ(Record(arrow).mode, Mode::timed);  // the bow's own mode

        EXPECT_EQ(FramesToBlast(arrow, frameTics), frames);
        EXPECT_EQ(arrow->state, &s_rosearrowexpl1);
        EXPECT_TRUE(Sounds::PlaysAt(EXPLODESND, arrow->x, arrow->y, arrow->id));
        EXPECT_EQ(madenoise, 2);
    }
}

TEST_F(Sticky, OnlyAShootableNeighbourInTheOpenCloserThanATileSetsOffAProximityArrow)
{
    struct Case {
        const char* what;
        classtype cls;
        double dx, dy;
        fixed arrowHeight, actorHeight;
        bool target, wall, fires;
    } cases[] = {
        {"0.9 tile away", guardobj, 0.9, 0, 0, 0, false, false, true},
        {"its own target", guardobj, 0.3, 0, 0, 0, true, false, false},
        {"a pig never sets one off", pigobj, 0.5, 0, 0, 0, false, false, false},
        {"round a wall's corner", guardobj, 0.5, 0.7, 0, 0, false, true, false},
        {"a tile away", guardobj, 1.0, 0, 0, 0, false, false, false},
        {"0.9 across, a tile away through the height", guardobj, 0.9, 0, -0x8000, 0x8000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::ResetLevel(10, 20);
        // The arrow near the south-east corner of its tile; with the wall the
        // tiles east and south of it are rock.
        const double ax = 30.9, ay = 20.8;
        if (c.wall) {
            DrawTiles(31, 20, {"#"});
            DrawTiles(30, 21, {"#"});
        }
        objtype* actor = Actor(ax + c.dx, ay + c.dy, c.cls);
        actor->heightoff = c.actorHeight;
        objtype* arrow = Stuck(ax, ay, Mode::proximity, c.target ? actor : nullptr);
        arrow->heightoff = c.arrowHeight;
        DoActor(arrow);
        EXPECT_EQ(Record(arrow).detonate, c.fires);
        EXPECT_EQ(arrow->state, &s_stickyarrowstuck);  // the blast waits for the next tic
    }
}

TEST_F(Sticky, TheDetonatorSetsOffOnlyTheRemoteArrows)
{
    objtype* timed = Stuck(20.5, 10.5, Mode::timed);
    objtype* near = Stuck(20.5, 14.5, Mode::proximity);
    objtype* remote = Stuck(20.5, 18.5, Mode::remote);
    RemoteAttack(player);
    for (objtype* arrow : {timed, near, remote})
        DoActor(arrow);
    EXPECT_EQ(timed->state, &s_stickyarrowstuck);
    EXPECT_EQ(near->state, &s_stickyarrowstuck);
    EXPECT_EQ(remote->state, &s_rosearrowexpl1);
}

TEST_F(Sticky, ArrowsRideTheirTargetAndAllGoOffWhenItDies)
{
    objtype* guard = Actor(20.5, 20.5);
    objtype* timed = Stuck(20.2, 20.5, Mode::timed, guard);
    objtype* remote = Stuck(20.5, 20.8, Mode::remote, guard);

    // The guard walks a tile east: the arrows keep their places on him and
    // their lamps come along.
    Place(guard, 21.5, 20.5);
    DoActor(timed);
    DoActor(remote);
    EXPECT_NEAR(timed->x / 65536.0, 21.2, 1e-4);
    EXPECT_NEAR(remote->y / 65536.0, 20.8, 1e-4);
    EXPECT_EQ(timed->tilex, 21);
    const LT_Light_t* lamp = LT_GetLightById(timed->lightId);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->state.cfg.x, timed->x);
    EXPECT_EQ(lamp->state.cfg.y, timed->y);

    DamageActor(guard, 5000, dmg_arrow);
    ASSERT_FALSE(guard->flags & FL_SHOOTABLE);
    DoActor(timed);
    DoActor(remote);
    EXPECT_EQ(timed->state, &s_rosearrowexpl1);
    EXPECT_EQ(remote->state, &s_rosearrowexpl1);
}

TEST_F(Sticky, AnArrowWhoseTargetLeavesStaysWhereItWas)
{
    objtype* guard = Actor(20.5, 20.5);
    objtype* arrow = Stuck(20.2, 20.5, Mode::remote, guard);
    const fixed x = arrow->x, y = arrow->y;
    RemoveObj(guard);
    EXPECT_EQ(Record(arrow).targetOid, 0);
    DoActor(arrow);
    EXPECT_EQ(arrow->x, x);
    EXPECT_EQ(arrow->y, y);
    EXPECT_EQ(arrow->state, &s_stickyarrowstuck);
}

TEST_F(Sticky, AFuseSavedHalfWayGoesOffOnTime)
{
    objtype* arrow = Stuck(20.5, 20.5, Mode::timed);
    ASSERT_EQ(FramesToBlast(arrow, 1, 400), 400);

    // Through the saved game's section into a world that knows nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    FileCrc::Obj sink(100);
    ASSERT_TRUE(esWorld.save(file.get(), sink));
    esWorld = ExtraState::World();
    std::rewind(file.get());
    FileCrc::Obj back(100);
    ASSERT_TRUE(esWorld.load(file.get(), back));

    EXPECT_EQ(Record(player).oids, std::vector<int>{Index(arrow)});
    EXPECT_EQ(FramesToBlast(arrow, 1), 316);
}

} // namespace
