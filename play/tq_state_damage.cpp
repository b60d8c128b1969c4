// Damage to actors, their deaths and drops, and the weapons they pick up.
#include <algorithm>
#include <cstdint>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "actors/tq_objutil.h"
#include "engine/qe_rnd.h"
#include "lighting/lt_lights.h"
#include "play/tq_act1.h"
#include "play/tq_extrastate.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"

namespace {

// The cell is freed only if it still names this actor, so a mark another actor has set there
// survives. It looks at the current tilex and tiley, so it must run before those change.
void ClearOwnMark(objtype* ob)
{
    if (TileInMap(ob->tilex, ob->tiley) && actorat[ob->tilex][ob->tiley] == ActorCell::Object(ob))
        actorat[ob->tilex][ob->tiley] = ActorCell();
}

// Odd hit points left take the first of two pain states.
void Pain(objtype* ob, statetype* odd, statetype* even)
{
    NewState(ob, (ob->hitpoints & 1) ? odd : even);
}

// The registered hook runs first, then the class step may set a state on top of it. A class with
// no case here keeps whatever state it had.
void PainState(objtype* ob)
{
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorDoPainState)
        reg->actorDoPainState(ob);
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorDoPainState)) {
    case guardobj: Pain(ob, &s_grdpain, &s_grdpain1); break;
    case officerobj: Pain(ob, &s_ofcpain, &s_ofcpain1); break;
    case mutantobj: Pain(ob, &s_mutpain, &s_mutpain1); break;
    case ssobj: Pain(ob, &s_sspain, &s_sspain1); break;
    case mlbgobj: Pain(ob, &s_mlbgpain, &s_mlbgpain1); break;
    case assemblyobj: NewState(ob, &s_assemblypain); break;
    case ninjaobj: Ninja::doPainState(ob); break;
    case bowninjaobj: BowNinja::doPainState(ob); break;
    default: break;
    }
}

// Entry states for one soldier class. Flame has no slot because FlameActor puts every class into
// the same burning state.
struct SoldierDeaths {
    statetype *shock, *choke, *plain;
};

// A soldier's death follows the killing blow.
void SoldierDeath(objtype* ob, int dmgtype, const SoldierDeaths& deaths)
{
    switch (dmgtype) {
    case dmg_taser: NewState(ob, deaths.shock); break;
    case dmg_gas: NewState(ob, deaths.choke); break;
    case dmg_flame: FlameActor(ob); break;
    default: NewState(ob, deaths.plain); break;
    }
}

void Drop(objtype* ob, int kind)
{
    PlaceItemType(kind, ob->tilex, ob->tiley);  // a full static list loses it
}

// Points first, then the death state, then the drop.
void Soldier(objtype* ob, int dmgtype, int points, const SoldierDeaths& deaths, int drop)
{
    GivePoints(points);
    SoldierDeath(ob, dmgtype, deaths);
    Drop(ob, drop);
}

// Points and death state are the same whatever the killing blow. The default drop of -1 means
// nothing is left behind.
void Boss(objtype* ob, statetype* death, int drop = -1)
{
    GivePoints(5000);
    NewState(ob, death);
    if (drop >= 0)
        Drop(ob, drop);
}

// Every sticky arrow holding on to the actor goes off.
void DetonateStickies(int index)
{
    // This only raises flags in the extra state. The index is the actor's objlist slot, and the
    // listed ids index the same esWorld.objs table.
    const std::vector<int>& oids = esWorld.objs[index].sticky.oids;
    for (size_t i = 0; i < oids.size(); ++i)
        esWorld.objs[oids[i]].sticky.detonate = true;
}

// With no target given, the line runs to the view object, which is a flown camera while one is
// active.
bool ClearShot(objtype* ob)
{
    return CheckLine(ob, LineGoal::shoot);
}

// The drop state is stored by id, not by pointer, so it fits the plain actor record that saved
// games write field by field.
void TakeWeapon(objtype* ob, int minShots, int maxShots, const statetype& drop, statetype* pick)
{
    ob->dualShots = US_RndTRange(minShots, maxShots);
    ob->dropWeaponStateId = drop.id;
    NewState(ob, pick);
}

} // namespace

// The hit passes resistance, immunity and the class's own veto before it touches hit points. What
// is left kills, or wakes the actor and then shows pain. Each early return skips all later steps,
// including the waking.
void DamageActor(objtype* ob, int damage, damagetype dmgtype)
{
    const objclassinfo_t* info = Object_ClassInfo(ob);
    // Resistance quarters the hit but leaves at least 1: 10 becomes 2, and 3 becomes 1.
    if (info->resistDmgTypes.has(dmgtype))
        damage = damage >= 4 ? damage >> 2 : 1;
    if (info->immuneDmgTypes.has(dmgtype) || dmgtype == dmg_none)
        return;
    // Resistance and immunity above have already been judged as flame; from here on the hit counts
    // as normal, so a kill takes the plain death instead of FlameActor.
    if (dmgtype == dmg_flame && SunkFloor::enabled())
        dmgtype = dmg_normal;

    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    switch (ob->obclass) {
    case trashcanobj:
        TrashCan_DamageActor(ob, damage, dmgtype);
        return;
    case portalobj:
    case metalblockobj:
        return;
    case anyactorobj:
        // A hook that returns true has dealt with the hit completely; false lets the common path
        // below go on.
        if (reg->actorDamageActor && reg->actorDamageActor(ob, damage, dmgtype))
            return;
        break;
    case druvekobj:
        // Only flame and an arrow he fails to snap hurt him. Other hits go on with zero damage, so
        // they can still wake him and show pain, unlike the ninja's snapped arrow, which ends the
        // call.
        if ((dmgtype == dmg_arrow && Druvek_SnapArrow(ob)) || (dmgtype != dmg_arrow && dmgtype != dmg_flame))
            damage = 0;
        break;
    case ninjaobj:
        if (Ninja::snapArrow(ob, dmgtype))
            return;
        break;
    case veltranecontobj:
        if (VeltraneContainer::immunity(ob, dmgtype))
            return;
        break;
    default:
        break;
    }

    // Wider than the 16-bit hit points and saturated: a doubled huge hit
    // must kill, not wrap round and leave the actor alive.
    int64_t hurt = damage;
    // An actor not yet in attack mode takes double damage: a hit of 30 costs it 60.
    if (!(ob->flags & FL_ATTACKMODE)) {
        hurt *= 2;
        if (Object_IsHobo(ob))
            wakeHobos = 2;
    }
    // With 50 hit points and a hurt of 40000 the result is -39950, stored as -32768. Plain
    // narrowing would have stored 25586.
    ob->hitpoints = int16_t(std::clamp<int64_t>(ob->hitpoints - hurt, INT16_MIN, INT16_MAX));
    if (ob->hitpoints <= 0) {
        KillActor(ob, dmgtype);
        return;
    }

    // Waking comes before the pain states below, so that pain replaces the chase state and not the
    // other way round.
    if (!(ob->flags & FL_ATTACKMODE)) {
        if (dmgtype == dmg_gas)
            return;  // gas neither wakes nor shows pain
        FirstSighting(ob);
    }

    // Only actors already in attack mode get here with gas. A class lacking either choke state
    // falls through to its ordinary pain.
    if (dmgtype == dmg_gas && info->chokePain1State && info->chokePain2State) {
        Pain(ob, info->chokePain1State, info->chokePain2State);
        return;
    }
    if (dmgtype == dmg_taser && info->shockPainState) {
        NewState(ob, info->shockPainState);
        return;
    }
    PainState(ob);
}

// The record is not removed here: the actor stays in the list and plays its death state. The class
// step picks points, state and drop; the shared tail then turns the actor into a corpse.
void KillActor(objtype* ob, int dmgtype)
{
    // Scales a random byte to 0-99: 127 gives 49 and 128 gives 50, so "below 50" is an even split.
    const int chance = US_RndT() * 100 / 256;
    Object_StopSoundPosChannel(ob);
    // A walking actor may have claimed the tile ahead, so that mark goes before the tile is reset
    // to where the actor really stands. An x of 0x58000 gives tile 5, and the drop lands there.
    ClearOwnMark(ob);
    ob->tilex = word(ob->x >> 16);
    ob->tiley = word(ob->y >> 16);
    esWorld.setDeadEnemyInSpot(ob->tilex, ob->tiley);

    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorKill)
        reg->actorKill(ob);
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorKill)) {
    case guardobj:
        Soldier(ob, dmgtype, 100, {&s_grdshock1, &s_grdchokedie1, &s_grddie1},
                chance < 50 ? bo_enemypistol : bo_waterbottle);
        break;
    case officerobj:
        Soldier(ob, dmgtype, 400, {&s_ofcshock1, &s_ofcchokedie1, &s_ofcdie1}, bo_waterbottle);
        break;
    case mutantobj:
        Soldier(ob, dmgtype, 700, {&s_mutshock1, &s_mutchokedie1, &s_mutdie1}, bo_fexo);
        break;
    case ssobj:
        Soldier(ob, dmgtype, 500, {&s_ssshock1, &s_sschokedie1, &s_ssdie1}, chance < 50 ? bo_enemymg : bo_fexo);
        break;
    case mlbgobj:
        Soldier(ob, dmgtype, 500, {&s_mlbgshock1, &s_mlbgchokedie1, &s_mlbgdie1}, bo_fexo);
        break;
    case dogobj:
        GivePoints(200);
        NewState(ob, &s_dogdie1);
        break;
    case pigobj:
        NewState(ob, dmgtype == dmg_arrow || dmgtype == dmg_flame ? &s_pigdie1 : &s_piggib1);
        break;
    case spectreobj:
        GivePoints(200);
        NewState(ob, &s_spectredie1);
        break;
    case angelobj: Boss(ob, &s_angeldie1); break;
    case transobj: Boss(ob, &s_transdie0); break;
    case uberobj: Boss(ob, &s_uberdie0); break;
    case willobj: Boss(ob, &s_willdie1, bo_key1); break;
    case deathobj: Boss(ob, &s_deathdie1, bo_key1); break;
    case ravelleobj: Boss(ob, &s_ravelledie1); break;
    case druvekobj: Boss(ob, &s_druvekdie1); break;
    case tillockobj: Boss(ob, &s_tillockdie1, bo_key1); break;
    case assemblyobj:
        // A hostage killed on the assembly line fails the level as a death.
        playstate = ex_died;
        killerobj = ob;
        break;
    case ninjaobj: Ninja::kill(ob, dmgtype); break;
    case bowninjaobj: BowNinja::kill(ob, dmgtype); break;
    case veltranecontobj: VeltraneContainer::kill(ob, dmgtype); break;
    case veltranesoldierobj:
    case rocketsoldierobj: VeltraneSoldier::kill(ob, dmgtype); break;
    // Trash cans, portals and metal blocks return without the shared tail, so they keep their
    // flags and are not counted as kills.
    case trashcanobj:
        TrashCan_DamageActor(ob, 1, dmgtype);
        return;
    case portalobj:
    case metalblockobj:
        return;
    default:
        break;
    }

    // The id is zeroed because RemoveObj deletes the bar by this field again when the corpse goes.
    HealthMeter_DeleteBar(ob->healthMeterBarId);
    ob->healthMeterBarId = 0;
    if (ob->flags & FL_KILLSTAT)
        ++gamestate.killcount;
    ob->flags &= ~FL_SHOOTABLE;
    // The tile may have changed above, hence a second clearing. It must happen by now: with
    // FL_NEVERMARK set, DoActor neither lifts the mark nor puts it back, so a leftover would stay
    // on the tile.
    ClearOwnMark(ob);
    ob->flags |= FL_NEVERMARK;

    const objclassinfo_t* info = Object_ClassInfo(ob);
    ob->killdmgtype = damagetype(dmgtype);
    if (info->canPickupItem)
        ob->flags |= FL_WEAPONPICKUP;
    if (info->allowSticky)
        DetonateStickies(int(ob - objlist));
}

void FlameActor(objtype* ob)
{
    // The old light goes first, since overwriting lightId would lose the only handle to it held
    // here.
    LT_DeleteLight(ob->lightId);
    ob->lightId = LT_SpawnLightPredef(ob->x, ob->y, LT_LIGHT_PREDEF_HIGH);
    NewState(ob, &s_flamedeath1);
}

void DeleteActorLight(objtype* ob)
{
    LT_DeleteLight(ob->lightId);
    ob->lightId = 0;
}

// The map check guards the statat lookup. GetBonus then offers the item back through PickupItem,
// which decides.
void CheckItemPickup(objtype* ob)
{
    if (!Object_ClassInfo(ob)->canPickupItem || !TileInMap(ob->tilex, ob->tiley))
        return;
    statobj_t* stat = statat[ob->tilex][ob->tiley];
    if (stat && (stat->flags & FL_BONUS))
        GetBonus(ob, stat);
}

// The hook's answer stands unless the class step also takes the item; that step can turn false
// into true, never the reverse.
bool PickupItem(objtype* ob, unsigned char itemnumber)
{
    bool taken = false;
    const AnyActor_t* reg = AnyActor_Get(ob->tile);
    if (reg->actorPickupItem)
        taken = reg->actorPickupItem(ob, itemnumber);
    // A dropped weapon is taken only with a clear shot, to open fire at once.
    switch (AnyActor_StepClass(ob->obclass, reg, reg->actorPickupItem)) {
    case guardobj:
        // The item kind is tested first, so the line is traced only for a weapon this class can
        // use.
        if (itemnumber == bo_enemypistol && ClearShot(ob)) {
            TakeWeapon(ob, 4, 6, s_grddroppistol1, &s_grdpickpistol1);
            taken = true;
        } else if (itemnumber == bo_enemymg && ClearShot(ob)) {
            TakeWeapon(ob, 6, 10, s_grddropmg1, &s_grdpickmg1);
            taken = true;
        }
        break;
    case ssobj:
        if (itemnumber == bo_enemymg && ClearShot(ob)) {
            TakeWeapon(ob, 6, 10, s_ssdropmg1, &s_sspickmg1);
            taken = true;
        }
        break;
    case veltranesoldierobj:
    case rocketsoldierobj:
        // Unlike the weapons above, these need no clear shot.
        if (itemnumber == bo_veltranepuddle || itemnumber == bo_veltranefood) {
            VeltraneSoldier::transform(ob);
            taken = true;
        }
        break;
    default:
        break;
    }
    return taken;
}
