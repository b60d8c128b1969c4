// Druvek keeps his distance, runs from a player who comes close, shoots bow
// arrows that grow nastier as he weakens, and catches arrows shot at him;
// the first catch (and one in four after it) is shown from a camera between
// him and the player. His death wins the game.
#include "actors/tq_act2.h"
#include "actors/tq_bosses.h"
#include "actors/tq_skelbin.h"
#include "actors/tq_statetable.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_possound.h"
#include "vxlib/vx_fixed.h"

// The chase rows carry the snap bit: only there is an arrow caught.
#define DRUVEK_STATES(X)                                                                                        \
    X(s_druvekstand, 0, SPR_DRUVEK_W1, 0, T_Stand, nullptr, s_druvekstand, 0)                                   \
    X(s_druvekchase1, 0, SPR_DRUVEK_W1, 10, T_Druvek, nullptr, s_druvekchase1s, kDruvekSnapBit)                 \
    X(s_druvekchase1s, 0, SPR_DRUVEK_W1, 3, nullptr, nullptr, s_druvekchase2, kDruvekSnapBit)                   \
    X(s_druvekchase2, 0, SPR_DRUVEK_W2, 8, T_Druvek, nullptr, s_druvekchase3, kDruvekSnapBit)                   \
    X(s_druvekchase3, 0, SPR_DRUVEK_W3, 10, T_Druvek, nullptr, s_druvekchase3s, kDruvekSnapBit)                 \
    X(s_druvekchase3s, 0, SPR_DRUVEK_W3, 3, nullptr, nullptr, s_druvekchase4, kDruvekSnapBit)                   \
    X(s_druvekchase4, 0, SPR_DRUVEK_W4, 8, T_Druvek, nullptr, s_druvekchase1, kDruvekSnapBit)                   \
    X(s_druvekdie1, 0, SPR_DRUVEK_W1, 10, nullptr, A_DeathScream, s_druvekdie2, 0)                              \
    X(s_druvekdie2, 0, SPR_DRUVEK_W1, 5, nullptr, nullptr, s_druvekdie3, 0)                                     \
    X(s_druvekdie3, 0, SPR_DRUVEK_DIE1, 10, nullptr, nullptr, s_druvekdie4, 0)                                  \
    X(s_druvekdie4, 0, SPR_DRUVEK_DIE2, 10, nullptr, nullptr, s_druvekdie5, 0)                                  \
    X(s_druvekdie5, 0, SPR_DRUVEK_DIE3, 10, nullptr, nullptr, s_druvekdie6, 0)                                  \
    X(s_druvekdie6, 0, SPR_DRUVEK_DEAD, 20, T_Rise, A_Victory, s_druvekdie6, 0)                                 \
    X(s_druvekshoot1, 0, SPR_DRUVEK_SHOOT1, 30, nullptr, nullptr, s_druvekshoot2, 0)                            \
    X(s_druvekshoot2, 0, SPR_DRUVEK_SHOOT2, 10, nullptr, A_DruvekLaunch, s_druvekchase1, 0)                     \
    X(s_druveksnaparrow, 0, SPR_DRUVEK_SNAPARROW1, 12, nullptr, nullptr, s_druveksnaparrow2, 0)                 \
    X(s_druveksnaparrow2, 0, SPR_DRUVEK_SNAPARROW2, 12, nullptr, A_Druvek_SfxSnap, s_druveksnaparrow3, 0)       \
    X(s_druveksnaparrow3, 0, SPR_DRUVEK_SNAPARROW3, 12, nullptr, nullptr, s_druvekchase1, 0)                    \
    X(s_druveksnaparrowcin, 0, SPR_DRUVEK_W1, 1, nullptr, Druvek_SpawnCamera, s_druveksnaparrowcin2, 0)         \
    X(s_druveksnaparrowcin2, 0, SPR_DRUVEK_W1, 5, nullptr, nullptr, s_druveksnaparrowcin3, 0)                   \
    X(s_druveksnaparrowcin3, 0, SPR_DRUVEK_W1, 10, nullptr, nullptr, s_druveksnaparrowcin4, 0)                  \
    X(s_druveksnaparrowcin4, 0, SPR_DRUVEK_SNAPARROW1, 15, nullptr, A_Druvek_SfxTaunt, s_druveksnaparrowcin5, 0) \
    X(s_druveksnaparrowcin5, 0, SPR_DRUVEK_SNAPARROW2, 120, nullptr, A_Druvek_SfxSnap, s_druveksnaparrowcin6, 0) \
    X(s_druveksnaparrowcin6, 0, SPR_DRUVEK_SNAPARROW3, 30, nullptr, A_Druvek_RestoreView, s_druvekchase1, 0)

// The two snap chains both lead back to s_druvekchase1. The cinematic one makes its camera in its
// first state and gives the view back in s_druveksnaparrowcin6, so a change to the chain must keep
// both ends, or camobj stays on the camera.
STATE_TABLE(DRUVEK_STATES)

namespace {

constexpr double kCameraReach = 1.2;  // tiles from Druvek toward the player

// At a tile centre, one chance in two to stop and shoot.
bool StopToShoot(objstruct* ob)
{
    if (US_RndT() >= 128)
        return false;
    NewState(ob, &s_druvekshoot1);
    return true;
}

// A taunt now and then while he sees the player and the boss channel is free.
// The draw comes first, so the random sequence does not hang on the sound.
void MaybeTaunt(objstruct* ob)
{
    // 48 of 256 draws, a little under one in five, go on to the line check and the channel test.
    if (US_RndT() < 48 && CheckLine(ob, LineGoal::shoot) && !SD_ChannelPlaying(1))
        A_Druvek_SfxTaunt(ob);
}

} // namespace

void T_Druvek(objstruct* ob)
{
    // The chase is aimed at camobj, the object the view follows, which need not be the player. The
    // two hooks add what is Druvek's own: the stop to shoot and the taunt.
    KeepDistanceChase(ob, camobj, nullptr, StopToShoot, MaybeTaunt);
}

// True means the arrow was caught and he is already in a snap state. False leaves his state as it
// was.
bool Druvek_SnapArrow(objstruct* ob)
{
    // A damaged saved game's zero starting hit points reads as one.
    const int start = ob->starthitpoints > 0 ? ob->starthitpoints : 1;
    // The two ends, 153 and 76 of 256, are chances of about 60% and 30%.
    const int snapChance = vxlib::lerpi(153, 76, ob->hitpoints, start);
    // The order matters: state is tested for null before its flags are read, and the draw comes
    // last, so a Druvek who is not chasing uses up no random number.
    if (!(ob->flags & FL_ATTACKMODE) || !ob->state || !(ob->state->flags & kDruvekSnapBit) ||
        US_RndT() >= snapChance)
        return false;
    // The first catch needs no draw; later ones pass on 64 of 256. When the camera would stand in
    // a wall the plain snap is used and cinPlayed is left alone, so a later catch can still be the
    // first one shown.
    if ((!ob->u.druvek.cinPlayed || US_RndT() < 64) && !Druvek_CameraInWall(ob)) {
        ob->u.druvek.cinPlayed = true;
        NewState(ob, &s_druveksnaparrowcin);
    } else {
        NewState(ob, &s_druveksnaparrow);
    }
    return true;
}

void Druvek_ChooseArrow(objstruct* ob)
{
    using V = SkelbinProjVariant::e;
    // Room for the plain arrow and the four kinds below; another kind needs another slot.
    V kinds[5] = {SkelbinProjVariant::arrow};
    int n = 1;
    const int hp = ob->hitpoints, start = ob->starthitpoints;
    // Multiplying before dividing keeps the precision: with 850 starting points the limit is 2550
    // / 4 = 637, so 636 passes and 637 does not.
    if (hp < start * 3 / 4 && US_RndT() < 128)
        kinds[n++] = SkelbinProjVariant::tripleArrow;
    if (hp < start * 3 / 4 && US_RndT() < 128)
        kinds[n++] = SkelbinProjVariant::fireArrow;
    // Below half he is also below three quarters, so all four extra kinds can be in the draw at
    // once. These two join on 96 of 256, three in eight.
    if (hp < start * 2 / 4 && US_RndT() < 96)
        kinds[n++] = SkelbinProjVariant::dart;
    if (hp < start * 2 / 4 && US_RndT() < 96)
        kinds[n++] = SkelbinProjVariant::roseArrow;
    // n is at least 1, so the remainder is defined, and above three quarters the pick is the plain
    // arrow. With n = 5 a draw of 13 picks slot 3.
    ob->u.druvek.skelbinProjVariant = kinds[US_RndT() % n];
}

void A_DruvekLaunch(objstruct* ob)
{
    // The choice is stored in the actor before the launch, which is handed nothing but ob.
    Druvek_ChooseArrow(ob);
    SkelbinProjectile_Launch(ob);
}

vxlib::Point2f Druvek_CameraPos(const objstruct* ob)
{
    // The direction runs from the player to Druvek, so subtracting it steps back toward the
    // player. With the player at (10, 5) and Druvek at (14, 5) the camera stands at (12.8, 5).
    return vxlib::vec_sub(Object_GetPos(ob), vxlib::vec_scale(Object_DirTo(player, ob), kCameraReach));
}

bool Druvek_CameraInWall(const objstruct* ob)
{
    const vxlib::Point2f p = Druvek_CameraPos(ob);
    const vxlib::Point2i tile = vxlib::vec2i(int(p.v[0]), int(p.v[1]));
    // The map test must come first, because tileIsSolid reads the tilemap at that tile. A place
    // off the map counts as wall.
    return !lighting::tilePosInMap(tile) || lighting::tileIsSolid(&tilemap[0][0], tile);
}

void Druvek_SpawnCamera(objstruct* ob)
{
    SetCinematicView();
    GetNewActor();
    // newobj is shared by all spawning code, so the camera is kept in a local pointer while it is
    // filled in.
    objstruct* cam = newobj;
    cam->state = &s_dummyobj;
    cam->obclass = inertobj;
    cam->dir = nodir;
    cam->flags = FL_NEVERMARK;
    cam->active = ac_yes;
    Object_SetPos(cam, Druvek_CameraPos(ob));
    // The camera stands on the line from the player to Druvek, so the player's angle to him is
    // also the camera's.
    cam->angle = int16_t(Object_AngleTo(player, ob));
    // Whole degrees become tenths of a degree: 90 gives 900.
    cam->fineangle = int16_t(cam->angle * 3600 / 360);
    // The view moves over only when the camera is complete. From here A_Druvek_RestoreView has to
    // remove it.
    camobj = cam;
}

void A_Druvek_RestoreView(objstruct*)
{
    NewViewSize(gamestate.oldviewsize);
    DrawPlayScreen(viewsize);
    // The player must never be removed as if he were the camera, so the action does no harm when
    // the view is already his.
    if (camobj && camobj != player)
        NewState(camobj, &s_removeobj);
    // camobj must not go on pointing at an object that is being removed.
    camobj = player;
}

void A_Druvek_SfxSnap(objstruct* ob)
{
    PlaySoundAt(ob, DRUVEKSNAPARROWSND);
}

void A_Druvek_SfxTaunt(objstruct* ob)
{
    // The low bit of the draw gives both taunts an even chance.
    PlaySoundAt(ob, (US_RndT() & 1) ? DRUVEKTAUNT2SND : DRUVEKTAUNT1SND);
}
