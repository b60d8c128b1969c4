// The arrows of the bow and of the archer boss: launch, straight and
// ballistic flight, hits on actors, breaking, sticking and the reveal.
// Hot path: T_SkelbinProjectile runs every tic for every arrow in flight and
// allocates nothing.
#include "actors/tq_skelbin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/tq_act2.h"
#include "actors/tq_drone.h"
#include "actors/tq_projectile.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/state_ids.h"
#include "play/tq_act1.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"
#include "vxlib/vx_mat.h"

using namespace vxlib;

// An arrow lives as one object that goes through these states. The launch creates it and fixes its
// variant, and from then on the flight think picks up that variant's row to move it, test the map
// first and actors second, and choose its end. An end is always a state change: into break frames,
// a blast, a cloud or the stuck state, or to null for removal. Hidden arrows of the player also
// remember where and at what angle they started, so that the reveal can swing them onto his
// present line of sight.
#define ARROW_STATE(name, rotate, sprite, tics, think, action, next, flags) \
    statetype name = {StateId::name, rotate, sprite, tics, think, action, next, flags, nullptr, 0.0, nullptr}

// Each flight state leads back to itself, so the states never end a flight; only a hit found by
// the think does.
ARROW_STATE(s_arrow, 1, SPR_ARROW_1, 3, T_SkelbinProjectile, nullptr, &s_arrow, 0);
ARROW_STATE(s_rosearrow, 1, SPR_ROSEARROW_1, 3, T_SkelbinProjectile, nullptr, &s_rosearrow, 0);
ARROW_STATE(s_firearrow, 1, SPR_FIREARROW_1, 3, T_SkelbinProjectile, nullptr, &s_firearrow, 0);
ARROW_STATE(s_stickyarrow, 1, SPR_STICKYARROW_1, 3, T_SkelbinProjectile, nullptr, &s_stickyarrow, 0);
ARROW_STATE(s_dronearrow, 1, SPR_DRONEARROW_1, 3, T_SkelbinProjectile, nullptr, &s_dronearrow, 0);
ARROW_STATE(s_arrowgas, 1, SPR_DART_1, 3, T_SkelbinProjectile, nullptr, &s_arrowgas, 0);
// Four frames of 6 tics, 24 in all; the null successor then removes the arrow.
ARROW_STATE(s_skelbinbreak1, 0, SPR_ARROWBREAK_1, 6, nullptr, nullptr, &s_skelbinbreak2, 0);
ARROW_STATE(s_skelbinbreak2, 0, SPR_ARROWBREAK_2, 6, nullptr, nullptr, &s_skelbinbreak3, 0);
ARROW_STATE(s_skelbinbreak3, 0, SPR_ARROWBREAK_3, 6, nullptr, nullptr, &s_skelbinbreak4, 0);
ARROW_STATE(s_skelbinbreak4, 0, SPR_ARROWBREAK_4, 6, nullptr, nullptr, nullptr, 0);
// The blast has a one-tic row of its own that nothing leads back to, so it goes off once. The next
// row shows the same sprite for the usual 6 tics.
ARROW_STATE(s_rosearrowexpl1, 0, SPR_ROSEEXPL_1, 1, nullptr, A_Explode, &s_rosearrowexpl2, FL_FULLBRIGHT);
ARROW_STATE(s_rosearrowexpl2, 0, SPR_ROSEEXPL_1, 6, nullptr, nullptr, &s_rosearrowexpl3, FL_FULLBRIGHT);
ARROW_STATE(s_rosearrowexpl3, 0, SPR_ROSEEXPL_2, 6, nullptr, nullptr, &s_rosearrowexpl4, FL_FULLBRIGHT);
ARROW_STATE(s_rosearrowexpl4, 0, SPR_ROSEEXPL_3, 6, nullptr, nullptr, nullptr, FL_FULLBRIGHT);
// The last cloud state returns to the second, not the first, which gives a loop of 30 tics. The
// chain has no end of its own.
ARROW_STATE(s_dartcloud1, 0, SPR_DARTCLOUD_1, 1, T_GasCloud, nullptr, &s_dartcloud2, 0);
ARROW_STATE(s_dartcloud2, 0, SPR_DARTCLOUD_1, 6, T_GasCloud, nullptr, &s_dartcloud3, 0);
ARROW_STATE(s_dartcloud3, 0, SPR_DARTCLOUD_2, 6, T_GasCloud, nullptr, &s_dartcloud4, 0);
ARROW_STATE(s_dartcloud4, 0, SPR_DARTCLOUD_3, 6, T_GasCloud, nullptr, &s_dartcloud5, 0);
ARROW_STATE(s_dartcloud5, 0, SPR_DARTCLOUD_3, 6, T_GasCloud, nullptr, &s_dartcloud6, 0);
ARROW_STATE(s_dartcloud6, 0, SPR_DARTCLOUD_2, 6, T_GasCloud, nullptr, &s_dartcloud2, 0);
ARROW_STATE(s_stickyarrowstuck, 1, SPR_STICKYSTUCK_1, 0, T_StickyArrow, nullptr, &s_stickyarrowstuck, 0);
STATEINDEX_REGISTER(s_arrow, s_rosearrow, s_firearrow, s_stickyarrow, s_dronearrow, s_arrowgas, s_skelbinbreak1,
                    s_skelbinbreak2, s_skelbinbreak3, s_skelbinbreak4, s_rosearrowexpl1, s_rosearrowexpl2,
                    s_rosearrowexpl3, s_rosearrowexpl4, s_dartcloud1, s_dartcloud2, s_dartcloud3, s_dartcloud4,
                    s_dartcloud5, s_dartcloud6, s_stickyarrowstuck);

namespace {

constexpr double kStepLimit = 0.5;        // tiles in one tic
constexpr unsigned kSwitchOn = 120, kSwitchOff = 128;  // wall patches of a switch
constexpr double kSwitchWindow = 0.25;    // tiles from the switch plate's centre

const skelbininfo_t& Info(const objstruct* ob)
{
    // A variant outside the table falls back to the plain arrow, so the row lookup stays within
    // bounds.
    const int v = ob->u.skelbinProjectile.variant;
    return skelbininfo[v >= 0 && v < SkelbinProjVariant::max ? v : SkelbinProjVariant::arrow];
}

int Index(const objstruct* ob)
{
    // Valid only for pointers into objlist; the same number indexes esWorld.objs.
    return int(ob - objlist);
}

// A time scale of 0 (a damaged saved game) counts as 1.
int TimeScale(const objstruct* ob)
{
    return ob->ticscale > 0 ? ob->ticscale : 1;
}

int WrapFine(int fa)
{
    // The remainder keeps the sign of a negative angle, so -50 stays -50 and becomes FINEANGLES -
    // 50 here. The result can index the fine tables directly.
    fa %= FINEANGLES;
    return fa < 0 ? fa + FINEANGLES : fa;
}

int Nearest(double v)
{
    return int(std::lround(v));
}

SkelbinProjVariant::e ShooterVariant(const objstruct* shooter)
{
    if (shooter == player) {
        const int w = gamestate.weapon;
        if (w >= 0 && w < wp_max)
            return weapinfo[w].skelbinProjVariant;
    } else if (shooter->obclass == druvekobj) {
        const int v = shooter->u.druvek.skelbinProjVariant;
        if (v >= 0 && v < SkelbinProjVariant::max)
            return SkelbinProjVariant::e(v);
    }
    // Also reached when the player's weapon or the boss's variant is out of range. Nothing is
    // returned after this, so Quit must not come back.
    Quit("This object cannot launch skelbin\n");
}

// The move of one tic; for ballistic variants also the new 3D position.
void FlightMove(objstruct* ob, const skelbininfo_t& info, int& movex, int& movey, Point3f& p)
{
    if (info.hasPhys) {
        const double dt = (tics * 100 / GetBrakTicRate()) / 1000.0 / TimeScale(ob);
        // The position advances with the old velocity before drag and gravity change it. A launch
        // has no vertical speed, so the first step is level and the drop begins with the second.
        p = vec_add(Object_GetPos3(ob), vec_scale(ob->phys.v, dt));
        ob->phys.a = vec_add(vec_scale(ob->phys.v, info.physDrag), vec3f(0, 0, info.physGravity));
        ob->phys.v = vec_add(ob->phys.v, vec_scale(ob->phys.a, dt));
        // The new position is in tiles. Taking the difference to the present one gives a step in
        // fixed units, the same form the straight branch delivers.
        movex = Nearest(p.v[0] * 0x10000 - ob->x);
        movey = Nearest(p.v[1] * 0x10000 - ob->y);
    } else {
        // Straight flight leaves `p` unset; the caller may read it only when the variant has
        // hasPhys.
        const unsigned step = unsigned(ob->speed) * unsigned(tics) / unsigned(TimeScale(ob));
        const int fa = WrapFine(ob->fineangle);
        movex = FixedMul(fixed(step), finecostable[fa]);
        // Negated because map y grows downwards while angles turn the other way.
        movey = -FixedMul(fixed(step), finesintable[fa]);
    }
    const double len2 = (double(movex) * movex + double(movey) * movey) / (65536.0 * 65536.0);
    if ((movex || movey) && len2 > kStepLimit) {
        const double len = std::sqrt(len2) * 65536.0;
        // Both parts are scaled by the same factor, so a shortened step keeps its direction.
        movex = Nearest(movex / len * kStepLimit * 65536.0);
        movey = Nearest(movey / len * kStepLimit * 65536.0);
    }
}

// The arrow's flight ends against a wall, a door, a static, the floor or the ceiling.
void HitSurface(objstruct* ob, const skelbininfo_t& info, int movex, int movey)
{
    // The order decides the ending. A sticky arrow sticks only to what projHit holds, and it is
    // moved to the face first because sound and light are placed at its position. The variant's
    // own surface action covers wall and floor; a ceiling or a static ends in a plain break.
    if (info.sticky && ob->projHit.hitWall) {
        ProjectileSnapToBox(ob, ob->projHit.wallPos.v[0], ob->projHit.wallPos.v[1], movex, movey);
        SkelbinProjectile_GoSticky(ob);
    } else if (info.surfaceBreak && (ob->projHit.hitWall || ob->heightoff <= -info.groundHeightOff)) {
        info.surfaceBreak(ob);
    } else {
        SkelbinProjectile_Break(ob);
    }
}

// Back on the line from the player's present position, turned as far as he
// has turned since the launch, at the distance flown so far.
void RevealSwing(objstruct* ob)
{
    SkelbinProjectile_t& sp = ob->u.skelbinProjectile;
    // Cleared at once so that the swing happens a single time.
    sp.reveal = false;
    ob->invisible = false;
    const double dx = double(ob->x) - sp.startX, dy = double(ob->y) - sp.startY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Adds the player's turn since the launch to the arrow's own angle. Launched at 950 while he
    // faced 900, with him now facing 1000, the arrow goes to 1050 and keeps its 50 units of
    // spread.
    const int fa = WrapFine(player->fineangle + sp.startFineAngle - sp.startFineAnglePlayer + FINEANGLES);
    ob->x = player->x + Nearest(d * finecostable[fa] / 65536.0);
    ob->y = player->y - Nearest(d * finesintable[fa] / 65536.0);
    ob->fineangle = int16_t(fa);
    ob->angle = int16_t(fa * ANGLES / FINEANGLES);
}

bool HitsCandidate(objstruct* ob, objstruct* cand, const skelbininfo_t& info, int movex, int movey)
{
    // The sprite test needs the candidate to insist on it or both sides to be flagged for it;
    // otherwise the plain box test below decides.
    if ((cand->flags & FL_ALWAYSPROJHITSHAPE) || ((ob->flags & FL_PROJHITSHAPE) && (cand->flags & FL_PROJHITSHAPE))) {
        statobj_t shape{};  // zeroed: the player's stays so and counts as a hit
        if (cand != player) {
            // The actor is dressed up as a static at its own coordinates, so the hit box test for
            // statics can be reused on it.
            shape.shapenum = int16_t(Object_GetShapeNum(cand) + cand->sproffset);
            shape.useactorxy = 1;
            shape.actorx = cand->x;
            shape.actory = cand->y;
        }
        return shape.shapenum <= 0 || ProjectileHitsStatObj(ob, &shape, movex, movey);
    }
    // The dot product must be positive, so someone behind the arrow is not hit, and neither is
    // anyone when the step is zero. It needs 64 bits: one tile times one tile in fixed units is
    // already 2^32.
    const int64_t dx = int64_t(cand->x) - ob->x, dy = int64_t(cand->y) - ob->y;
    return Object_InSquareRadius(ob, cand, info.hitRadius) && dx * movex + dy * movey > 0;
}

void DamageTarget(objstruct* ob, objstruct* target, const skelbininfo_t& info)
{
    // Runs from damageMin to just under damageMax. With 10 and 30, a draw of 255 gives 255 * 20 /
    // 256 = 19, plus 10 makes 29.
    const auto roll = [&info] { return US_RndT() * (info.damageMax - info.damageMin) / 256 + info.damageMin; };
    if (target == player) {
        // The player takes a third, rounded down: a roll of 29 costs him 9.
        TakeDamage(roll() / 3, Object_ProjShooter(ob), info.dmgtype);
        // Asked after the damage, so it goes by the state the hit left him in. The drain values
        // are set before the state that goes with them is entered.
        if (ob->u.skelbinProjectile.variant == SkelbinProjVariant::arrow && Player::isIdle(player) && !godmode) {
            gamestate.drainhptics = 0;
            gamestate.drainhptimes = 20;
            gamestate.drainhpoid = ob->projShooter;
            NewState(player, &s_playerdrain);
            SD_PlaySound(TEODRICIMPALEDSND);
        }
        return;
    }
    const int d = (target->flags & FL_ATTACKMODE) ? roll() : info.damageStanding / 2;
    DamageActor(target, d, info.dmgtype);
}

// The flight sound stops, `sound` plays where the arrow ends and it goes
// into `state` (null removes it), seen and still.
void EndFlight(objstruct* ob, soundnames sound, statetype* state)
{
    Object_StopSoundPosChannel(ob);
    PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
    NewState(ob, state);
    // The object is still written here, and callers still read it, even after a null state.
    // NewState must therefore leave its memory in place.
    ob->sproffset = 0;
    ob->speed = 0;
    ob->invisible = false;
}

} // namespace

void SkelbinProjectile_Launch(objstruct* shooter)
{
    const SkelbinProjVariant::e variant = ShooterVariant(shooter);
    const skelbininfo_t& info = skelbininfo[variant];
    const bool byPlayer = shooter == player;
    // Only the player's own shot starts a new list: a boss shot in between
    // must not leave the player's arrows hidden.
    if (byPlayer)
        gamestate.skelbinatk_numoids = 0;

    for (int k = 0; k < info.numSpawns; ++k) {
        objstruct* ob = NewProjectileAt(shooter, info.startState, shooter->ticscale, skelbinobj);
        SkelbinProjectile_t& sp = ob->u.skelbinProjectile;
        sp.variant = variant;
        if (!byPlayer)
            PlaySoundLocGlobal(uint16_t(info.shootSound), shooter->x, shooter->y, shooter->id);

        // The boss's aim comes in whole degrees and is brought to fine units, ten to a degree.
        const int aim = byPlayer ? shooter->fineangle : 10 * Object_AngleTo(shooter, player);
        // Spreads the arrows evenly about the aim. Three arrows with an offset of 10 get -100, 0
        // and +100 fine units; two with an offset of 5 get -25 and +25.
        const int fa = WrapFine(aim + (10 * info.angleOffset * (2 * k - (info.numSpawns - 1))) / 2);

        ob->projShooter = shooter->id;
        ob->dir = nodir;
        ob->fineangle = int16_t(fa);
        ob->angle = int16_t(fa * ANGLES / FINEANGLES);
        ob->speed = info.attackSpeed;
        ob->heightoff = info.startHeightOff;
        // Assigned, not added, so flags set by NewProjectileAt do not survive.
        ob->flags = FL_NEVERMARK;

        // HITWALLSND serves as the mark for no flight sound.
        if (info.flightSound != HITWALLSND)
            ob->soundPosChannel = PlaySoundLocGlobal(uint16_t(info.flightSound), ob->x, ob->y, ob->id);
        if (info.lightPredef != LT_LIGHT_PREDEF_NONE)
            ob->lightId = LT_SpawnLightPredef(shooter->x, shooter->y, info.lightPredef);

        // The swing at the reveal measures distance and turn from these four values, so they must
        // be taken before the first move.
        sp.startX = ob->x;
        sp.startY = ob->y;
        sp.startFineAngle = int16_t(fa);
        sp.startFineAnglePlayer = shooter->fineangle;
        ob->active = ac_yes;
        ob->invisible = byPlayer;

        if (info.hasPhys) {
            // NOTE: kept in double: 13.125 tiles a second at the usual speed, not truncated.
            const double v = 10.0 * GetBrakTicRate() * info.attackSpeed / 0x10000 / TimeScale(ob);
            // The angle is negated for the same reason as the y step in straight flight: map y
            // grows downwards.
            ob->phys.v = vec_rot(vec3f(v, 0, 0), -fa / 10.0, 2);
        }
        // The list has four slots; a fifth arrow would still fly but not be listed.
        if (byPlayer && gamestate.skelbinatk_numoids >= 0 && gamestate.skelbinatk_numoids <= 3)
            gamestate.skelbinatk_oids[gamestate.skelbinatk_numoids++] = Index(ob);
        if (info.sticky) {
            // Sticky arrows are tied together by object index: the arrow copies the player's
            // current mode, and the player's entry lists the arrow.
            const int own = Index(ob);
            esWorld.objs[own].sticky.mode = esWorld.objs[Index(player)].sticky.mode;
            esWorld.objs[Index(player)].sticky.addOid(own);
        }
    }
}

void T_SkelbinProjectile(objstruct* ob)
{
    const skelbininfo_t& info = Info(ob);
    int movex = 0, movey = 0;
    Point3f p;
    FlightMove(ob, info, movex, movey, p);

    // The map is tested before actors, so a blocked step ends the flight without looking for a
    // target. The height compared here is still that of the previous step.
    if (!ProjectileTryMove(ob, movex, movey, true) || ob->heightoff <= -info.groundHeightOff
        || ob->heightoff >= info.ceilingHeightOff) {
        HitSurface(ob, info, movex, movey);
        return;
    }

    // After a hit the arrow already stands where it ended, so the step must not be added.
    if (!SkelbinProjectile_CheckHit(ob, movex, movey)) {
        ob->x += movex;
        ob->y += movey;
    }
    // Turns wall heights into the offset scale: 0.5 gives 0, the floor gives -0x10000 and the
    // ceiling 0x10000.
    if (info.hasPhys)
        ob->heightoff = Nearest((p.v[2] * 2 - 1) * 0x10000);
    if (info.lightPredef != LT_LIGHT_PREDEF_NONE)
        Object_RefreshLightPos(ob);
    ob->tilex = word(ob->x >> TILESHIFT);
    ob->tiley = word(ob->y >> TILESHIFT);
    // Comes after the move, so the distance flown includes this step.
    if (ob->u.skelbinProjectile.reveal)
        RevealSwing(ob);
}

bool SkelbinProjectile_CheckHit(objstruct* ob, int movex, int movey)
{
    const skelbininfo_t& info = Info(ob);
    const int64_t r = info.hitRadius;
    const int64_t x = ob->x, y = ob->y;
    // The box spans the whole step and is widened by the radius, so a fast arrow cannot skip an
    // actor. From x 10.5 with a step of 0.3 and a radius of 0.4 it reaches from 10.1 to 11.2, and
    // columns 10 and 11 are searched. The + 1 below keeps it from being empty without movement.
    const int64_t minx = std::min(x, x + movex) - r, miny = std::min(y, y + movey) - r;
    const int64_t maxx = std::max(x + 1, x + movex) + r, maxy = std::max(y + 1, y + movey) + r;
    objstruct* const shooter = Object_ProjShooter(ob);

    objstruct* target = nullptr;
    const auto consider = [&](objstruct* cand) {
        if (cand == shooter)
            return;
        // Others must be both shootable and visible; the player is exempt from the flag test.
        if (cand != player && (cand->flags & (FL_SHOOTABLE | FL_VISABLE)) != (FL_SHOOTABLE | FL_VISABLE))
            return;
        if (HitsCandidate(ob, cand, info, movex, movey))
            target = cand;  // the last one hit wins
    };
    // Cells off the map hold nobody.
    const int tx0 = std::max(0, int(minx >> TILESHIFT)), tx1 = std::min(MAPSIZE - 1, int(maxx >> TILESHIFT));
    const int ty0 = std::max(0, int(miny >> TILESHIFT)), ty1 = std::min(MAPSIZE - 1, int(maxy >> TILESHIFT));
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (objstruct* cand = actorat[tx][ty].object())
                consider(cand);
    // The player is tested by his own coordinates and last, so he wins over an actor hit in the
    // same step.
    if (player->x >= minx && player->x < maxx && player->y >= miny && player->y < maxy)
        consider(player);
    if (!target)
        return false;

    if (info.sticky && Object_ClassInfo(target)->allowSticky) {
        // Snapping comes first because sticking places its sound and light at the arrow's
        // position. The link is then kept on both sides: the target lists the arrow, and the arrow
        // names its target.
        ProjectileSnapToObj(ob, target);
        SkelbinProjectile_GoSticky(ob);
        esWorld.objs[Index(target)].sticky.addOid(Index(ob));
        esWorld.objs[Index(ob)].sticky.targetOid = Index(target);
    } else if (info.breakOnHitActor) {
        SkelbinProjectile_Break(ob);
    } else {
        PlaySoundLocGlobal(uint16_t(info.hitSound), ob->x, ob->y, ob->id);
        NewState(ob, nullptr);
        // Read before the damage is dealt, so it reflects whether the target was already alerted
        // when struck.
        if ((target->flags & FL_ATTACKMODE) && target->obclass != pigobj)
            madenoise = 2;
    }
    DamageTarget(ob, target, info);
    return true;
}

void SkelbinProjectile_Break(objstruct* ob)
{
    const skelbininfo_t& info = Info(ob);
    EndFlight(ob, info.breakSound, info.breakState);
    if (info.makeNoise)
        madenoise = 2;

    const int wx = ob->projHit.wallPos.v[0], wy = ob->projHit.wallPos.v[1];
    // The map check has to precede the wallpatch lookup, since the stored wall position may lie
    // outside the map.
    if (info.canTriggerWallSwitch && TileInMap(wx, wy)
        && (wallpatch[wx][wy] == kSwitchOn || wallpatch[wx][wy] == kSwitchOff)) {
        // The arrow must be near mid-height and near the tile's centre along one axis. For tile
        // (10, 20) and an arrow at (9.9, 20.6), x is 0.6 off but y only 0.1, so it counts.
        const Point3f p = Object_GetPos3(ob);
        if (std::fabs(p.v[2] - 0.5) < kSwitchWindow
            && (std::fabs(p.v[0] - (wx + 0.5)) < kSwitchWindow || std::fabs(p.v[1] - (wy + 0.5)) < kSwitchWindow)) {
            WallSwitch_Toggle(wx, wy);
            const int voice = player->u.player.corvaneVoiceObjNum;
            if (voice >= 0 && voice < MAXACTORS)
                CorvaneVoice_NiceShot(&objlist[voice], Object_DistSq(player, ob));
        }
    }
    if (info.sticky)
        A_StickyExplode(ob);
}

void SkelbinProjectile_GoSticky(objstruct* ob)
{
    const skelbininfo_t& info = Info(ob);
    EndFlight(ob, info.stickySound, info.stickyState);
    ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_BLINK);
}

void SkelbinProjectile_Reveal(objstruct* ob)
{
    // Only marks the arrow; its next think does the swing. The new speed matters to straight
    // flight alone, as ballistic flight goes by phys.v.
    ob->u.skelbinProjectile.reveal = true;
    ob->speed = Info(ob).revealSpeed;
}

void DroneProjectile_SurfaceBreak(objstruct* ob)
{
    const Point3f p = Object_GetPos3(ob);
    // A wall takes precedence over the floor. If no drone can be placed on it, the player gets the
    // arrow back as ammunition; the arrow itself breaks in either case.
    if (ob->projHit.hitWall) {
        if (!Drone::spawnOnWall(p, ob->projHit.wallPos))
            GiveAmmo(1, wp_dronearrow);
    } else if (ob->heightoff <= -Info(ob).groundHeightOff) {
        Drone::spawnOnGround(p);
    }
    SkelbinProjectile_Break(ob);
}
