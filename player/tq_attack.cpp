// The two weapons that do not use the bow: the knife's stab and the
// detonator of remote sticky arrows, both through s_attack and its frames.
#include "actors/tq_objutil.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "play/state_ids.h"
#include "play/tq_autoplay.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"

statetype s_attack = {StateId::s_attack, 0, 0, 0, T_Attack, nullptr, nullptr, 0, nullptr, 0.0, nullptr};
STATEINDEX_REGISTER(s_attack);

namespace {

constexpr int kRows = 14;
constexpr int kStab = 2, kDetonate = 5, kEnd = -1;
constexpr fixed kKnifeReach = 0x18000;  // a tile and a half deep

bool HasAttackRows(int weapon)
{
    return weapon == wp_knife || weapon == wp_remote;
}

// Back to the plain state once the last frame is over.
void EndAttack(objstruct* ob)
{
    ob->state = &s_player;
    UpdateWeaponPostAttack(ob);
    gamestate.weaponframe = gamestate.attackframe = 0;
}

} // namespace

// Only the knife and the detonator rows are ever run.
const attackinfo_t attackinfo[9][kRows] = {
    {{6, 0, 1}, {6, kStab, 2}, {6, 0, 3}, {6, kEnd, 4}},
    {},
    {},
    {},
    {},
    {},
    {},
    {{12, 0, 1}, {12, kDetonate, 2}, {12, 0, 3}, {12, kEnd, 4}},
    {},
};

void Cmd_Fire()
{
    buttonheld[bt_attack] = true;
    gamestate.weaponframe = 0;
    const int w = gamestate.weapon;
    if (!HasAttackRows(w))
        return;
    // Set directly: the state's timers are not restarted.
    player->state = &s_attack;
    gamestate.attackframe = 0;
    gamestate.attackcount = attackinfo[w][0].tics;
    gamestate.weaponframe = attackinfo[w][0].frame;
}

void T_Attack(objstruct* ob)
{
    UpdateAttack(ob);
    gamestate.attackcount = int16_t(gamestate.attackcount - int(tics));
    while (gamestate.attackcount <= 0) {
        const int w = gamestate.weapon;
        // A saved game taken mid-stab may name another weapon or a frame past the rows.
        if (!HasAttackRows(w) || gamestate.attackframe < 0 || gamestate.attackframe >= kRows) {
            EndAttack(ob);
            return;
        }
        const attackinfo_t& row = attackinfo[w][gamestate.attackframe];
        switch (row.attack) {
        case kStab: KnifeAttack(ob); break;
        case kDetonate: RemoteAttack(ob); break;
        case kEnd: EndAttack(ob); return;
        default: break;
        }
        gamestate.attackcount = int16_t(gamestate.attackcount + row.tics);
        ++gamestate.attackframe;
        if (gamestate.attackframe < kRows)
            gamestate.weaponframe = attackinfo[w][gamestate.attackframe].frame;
    }
}

void UpdateAttack(objstruct* ob)
{
    UpdateFace();
    if (ob == camobj) {
        // A fresh press during the attack is lost, not kept for later.
        for (int button : {bt_use, bt_attack})
            if (buttonstate[button] && !buttonheld[button])
                buttonstate[button] = false;
        PlayerControlStep(ob);
    }
    if (param_autoplay)
        Cmd_Use();
}

void KnifeAttack(objstruct* ob)
{
    SD_PlaySound(weapinfo[wp_knife].shootsnd);
    objstruct* nearest = nullptr;
    for (objstruct* check = ob->next; check; check = check->next) {
        if (!(check->flags & FL_SHOOTABLE) || !(check->flags & FL_VISABLE) || !Object_InShootDelta(check))
            continue;
        if (!nearest || check->transx < nearest->transx)
            nearest = check;
    }
    if (nearest && nearest->transx <= kKnifeReach)
        DamageActor(nearest, US_RndT() >> 3, dmg_normal);
}

void RemoteAttack(objstruct* ob)
{
    SD_PlaySound(weapinfo[wp_remote].shootsnd);
    const auto own = esWorld.objs.find(int(ob - objlist));
    if (own == esWorld.objs.end())
        return;
    for (int oid : own->second.sticky.oids) {
        const auto arrow = esWorld.objs.find(oid);
        if (arrow != esWorld.objs.end() && arrow->second.sticky.mode == ExtraState::StickyMode::remote)
            arrow->second.sticky.detonate = true;
    }
}
