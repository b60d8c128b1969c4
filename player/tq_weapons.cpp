// The player's weapons: which are owned and current, their ammunition, the
// weapon-change buttons, the sticky-arrow mode, and the arrows of the last
// shot that wait for the bow's reveal.
#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/tq_skelbin.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "play/tq_autoplay.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_physics.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

// The weapons of one number key, in the order the key steps through them;
// the list ends at wp_max.
struct WeaponGroup {
    weapontype weapons[wp_max];
};

constexpr WeaponGroup Group(weapontype a, weapontype b = wp_max)
{
    WeaponGroup g{};
    for (weapontype& w : g.weapons)
        w = wp_max;
    g.weapons[0] = a;
    g.weapons[1] = b;
    return g;
}

// Keys 1 to 9.
constexpr WeaponGroup kNumberKeys[9] = {
    Group(wp_knife),      Group(wp_pistol),      Group(wp_machinegun), Group(wp_chaingun), Group(wp_miniskelbin),
    Group(wp_dartgun),    Group(wp_stickyarrow), Group(wp_dronearrow), Group(wp_remote),
};
// Keys 1 to 7 of the grouped scheme.
constexpr WeaponGroup kGroupedKeys[7] = {
    Group(wp_knife),   Group(wp_pistol, wp_miniskelbin), Group(wp_machinegun, wp_chaingun),
    Group(wp_dartgun), Group(wp_stickyarrow),            Group(wp_dronearrow),
    Group(wp_remote),
};

bool IsSlot(int w)
{
    return w >= 0 && w < wp_max;
}

int GroupSize(const WeaponGroup& g)
{
    int n = 0;
    while (n < wp_max && g.weapons[n] != wp_max)
        ++n;
    return n;
}

int IndexIn(const WeaponGroup& g, int n, int w)
{
    for (int i = 0; i < n; ++i)
        if (g.weapons[i] == w)
            return i;
    return -1;
}

// The weapon a number key selects, or wp_none.
weapontype PickFromGroup(const WeaponGroup& g, weapontype lastChosen)
{
    const int n = GroupSize(g);
    const int current = IndexIn(g, n, gamestate.weapon);
    if (current >= 0) {
        // After the current weapon, wrapping round to it last.
        for (int k = 1; k <= n; ++k)
            if (CanUseWeaponType(g.weapons[(current + k) % n]))
                return g.weapons[(current + k) % n];
        return wp_none;
    }
    const int start = std::max(IndexIn(g, n, lastChosen), 0);
    for (int k = 0; k < n; ++k)
        if (CanUseWeaponType(g.weapons[(start + k) % n]))
            return g.weapons[(start + k) % n];
    return wp_none;
}

bool FreshPress(int button)
{
    return buttonstate[button] && !buttonheld[button];
}

// The weapon of the first fresh number key whose group has a usable one.
weapontype NumberKeyWeapon()
{
    const WeaponGroup* groups = param_wasdweapons ? kGroupedKeys : kNumberKeys;
    const int keys = param_wasdweapons ? 7 : 9;
    for (int i = 0; i < keys; ++i) {
        if (!FreshPress(bt_ready1 + i))
            continue;
        const weapontype w = PickFromGroup(groups[i], gamestate.lastchosenweaps[i]);
        if (w != wp_none) {
            gamestate.lastchosenweaps[i] = w;
            return w;
        }
    }
    return wp_none;
}

// The sticky record of `ob`, or null when it has none; looking up never makes one.
const ExtraState::ObjSticky* StickyOf(int index)
{
    const auto it = esWorld.objs.find(index);
    return it == esWorld.objs.end() ? nullptr : &it->second.sticky;
}

ExtraState::StickyMode::e& PlayerMode()
{
    return esWorld.objs[int(player - objlist)].sticky.mode;
}

void RedrawWeapon()
{
    DrawWeapon();
    DrawAmmo();
}

// The list as a saved game may hold it: the count kept to the four slots.
int RevealCount()
{
    return std::clamp(gamestate.skelbinatk_numoids, 0, 4);
}

} // namespace

void ResetWeapons()
{
    for (int w = 0; w < wp_max; ++w) {
        gamestate.haveweapon[w] = w == wp_knife || w == wp_pistol;
        gamestate.ammo[w] = 0;
        gamestate.ammolimit[w] = int16_t(weapinfo[w].ammolimit1);
    }
    gamestate.weapon = gamestate.chosenweapon = wp_pistol;
    gamestate.ammo[wp_pistol] = 8;
    gamestate.attackframe = gamestate.attackcount = gamestate.weaponframe = 0;
    Phys_ParticleReset(gamestate.weaponshudder.particle);
}

bool WeaponChangeAllowed()
{
    return player && player->state == &s_player;
}

bool HasRemoteStickyObjs(objstruct* ob)
{
    const ExtraState::ObjSticky* own = ob ? StickyOf(int(ob - objlist)) : nullptr;
    if (!own)
        return false;
    for (int oid : own->oids) {
        const ExtraState::ObjSticky* arrow = StickyOf(oid);
        if (arrow && arrow->mode == ExtraState::StickyMode::remote)
            return true;
    }
    return false;
}

int PlayerStickyMode()
{
    const ExtraState::ObjSticky* own = player ? StickyOf(int(player - objlist)) : nullptr;
    return own ? own->mode : ExtraState::StickyMode::timed;
}

bool CanUseWeaponType(int weapon)
{
    if (!IsSlot(weapon) || !gamestate.haveweapon[weapon])
        return false;
    if (weapinfo[weapon].requires_ammo && gamestate.ammo[weapon] <= 0)
        return false;
    return weapon != wp_remote || HasRemoteStickyObjs(player);
}

weapontype CycleWeaponType(bool next)
{
    const int step = next ? 1 : wp_max - 1;
    // A saved game may hold any number here; start from a slot.
    int w = ((gamestate.weapon % wp_max) + wp_max) % wp_max;
    for (int tries = 0; tries < wp_max; ++tries) {
        w = (w + step) % wp_max;
        if (CanUseWeaponType(w))
            return weapontype(w);
    }
    return wp_knife;  // the knife is always usable, unless a damaged game says it is not owned
}

void GiveWeapon(int weapon)
{
    if (!IsSlot(weapon))
        return;
    if (!gamestate.haveweapon[weapon]) {
        gamestate.chosenweapon = weapontype(weapon);
        if (WeaponChangeAllowed())
            gamestate.weapon = weapontype(weapon);
    }
    gamestate.haveweapon[weapon] = true;
    GiveAmmo(weapinfo[weapon].weapitem_ammo, weapontype(weapon));
    RedrawWeapon();
}

void GiveAmmo(int ammo, weapontype wt)
{
    if (ammo == 0)
        return;  // the ammo belt passes the knife's 0
    VX_ASSERT(wt != wp_knife);
    if (!IsSlot(wt))
        return;
    // The knife is out because every weapon ran dry, not by choice.
    if (gamestate.weapon == wp_knife && gamestate.attackframe == 0 && gamestate.chosenweapon != wp_knife &&
        gamestate.haveweapon[wt] && gamestate.ammo[wt] == 0 && WeaponChangeAllowed()) {
        gamestate.weapon = wt;
        DrawWeapon();
    }
    gamestate.ammo[wt] = int16_t(std::min<int>(gamestate.ammo[wt] + ammo, gamestate.ammolimit[wt]));
    DrawAmmo();
}

void OutOfAmmoWeaponSwitch()
{
    if (gamestate.weapon == wp_knife)
        return;
    weapontype found = wp_knife;
    for (int w = std::min<int>(gamestate.weapon - 1, wp_max - 1); w >= 1 && found == wp_knife; --w)
        if (CanUseWeaponType(w))
            found = weapontype(w);
    for (int w = wp_max - 1; w >= 1 && found == wp_knife; --w)
        if (CanUseWeaponType(w))
            found = weapontype(w);
    if (found != wp_knife)
        gamestate.weapon = gamestate.chosenweapon = found;
    else
        gamestate.weapon = wp_knife;  // the chosen weapon is kept: its arrows bring it back
    ArrowAttack::begin(player);
}

void CheckWeaponChange()
{
    weapontype chosen = wp_none;
    if (FreshPress(bt_nextweapon))
        chosen = CycleWeaponType(true);
    else if (FreshPress(bt_prevweapon))
        chosen = CycleWeaponType(false);
    else
        chosen = NumberKeyWeapon();
    if (chosen == wp_none)
        return;

    if (chosen == wp_stickyarrow) {
        bool detonator = false;
        if (gamestate.weapon == wp_stickyarrow) {
            ExtraState::StickyMode::e& mode = PlayerMode();
            mode = ExtraState::StickyMode::cycle(mode);
            if (mode == ExtraState::StickyMode::timed && HasRemoteStickyObjs(player)) {
                chosen = wp_remote;
                detonator = true;
            }
        }
        if (!detonator) {
            std::string name = ExtraState::StickyMode::strs[PlayerStickyMode()];
            name[0] = char(name[0] - 'a' + 'A');
            const std::string text = "Sticky Arrow in " + name + " mode";
            GetMessage(text.c_str(), MSG_LAST, false, MsgQId::normal);
        }
    }
    gamestate.weapon = gamestate.chosenweapon = chosen;
    RedrawWeapon();
}

void UpdateWeaponPostAttack(objstruct* ob)
{
    const int w = gamestate.weapon;
    if (w == wp_stickyarrow && HasRemoteStickyObjs(ob) && PlayerStickyMode() == ExtraState::StickyMode::remote) {
        gamestate.weapon = gamestate.chosenweapon = wp_remote;
        RedrawWeapon();
        return;
    }
    if (IsSlot(w) && gamestate.ammo[w] > 0) {
        if (w != gamestate.chosenweapon && IsSlot(gamestate.chosenweapon)) {
            gamestate.weapon = gamestate.chosenweapon;
            RedrawWeapon();
        }
        return;
    }
    OutOfAmmoWeaponSwitch();
    RedrawWeapon();
}

void WeaponShudder_UpdatePhysics()
{
    Phys_ParticleUpdateForce(gamestate.weaponshudder.particle);
    Phys_ParticleMove(gamestate.weaponshudder.particle);
}

// Nothing in play raises the taser, carries a lid or recharges the
// electromagnetic gun: their per-frame updates have nothing to do.
void TaserAtk_UpdateWeaponRaise() {}
void Lid_UpdateState() {}
void EmpAtk_UpdateRecharge() {}

void SkelbinAtk_Reveal()
{
    const int n = RevealCount();
    for (int i = 0; i < n; ++i) {
        const int oid = gamestate.skelbinatk_oids[i];
        if (oid >= 0 && oid < MAXACTORS && objlist[oid].id != 0 && objlist[oid].obclass == skelbinobj)
            SkelbinProjectile_Reveal(&objlist[oid]);
    }
}

void SkelbinAtk_ObjRemoved(objstruct* ob)
{
    const int gone = int(ob - objlist);
    int* first = gamestate.skelbinatk_oids;
    int* last = std::remove(first, first + RevealCount(), gone);
    gamestate.skelbinatk_numoids = int(last - first);
}
