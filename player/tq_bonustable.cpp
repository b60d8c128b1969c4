// The bonus items' table, row for row as the design gives it.
#include "player/tq_bonustable.h"

#include <iterator>

namespace bonustable {

namespace {

// Taker has no using enum below, so the rows reach it through these constants. A row is filled by
// position, in the order of Row's fields, and the last three are all bool, so swapping two of them
// still compiles: in the bo_cross row, true, true, false means that the voice waits, that it
// counts as treasure and that the message does not come first.
constexpr Taker P = Taker::player, Any = Taker::anyone, Actors = Taker::actors;
// The markers for none differ by field: last for a voice, MSG_LAST for a message, 0 for a sound.
// Code that reads a row must compare each field with its own marker.
constexpr CorvaneVoiceType::e NoVoice = CorvaneVoiceType::last;
// With 0 taken as the marker, no row can ask for the sound numbered 0. A silent row may still have
// a message, as bo_stickyarrow does, so the two fields have to be tested apart.
constexpr soundnames NoSound = soundnames(0);
// Rows with belowLimit or notOwnedAndFull name a real weapon slot, because the condition is about
// that slot; a new row of that kind needs one too. bo_ammobelt goes without, since anySlotShort
// looks across the slots rather than at one.
constexpr weapontype NoSlot = wp_none;

using enum When;
using enum Does;
using namespace CorvaneVoiceType;

} // namespace

// item, taker, when, does, amount, slot, sound, message, voice, the voice waits for the sound, treasure, message first
const Row rows[] = {
    {none, P, always, nothing, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {block, P, always, nothing, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_gibs, P, gibs, heal, 1, NoSlot, SLURPIESND, MSG_GETGIBS, NoVoice, false, false, false},
    {bo_fexo, P, hurt, heal, 4, NoSlot, FEXOSND, MSG_GETFEXO, NoVoice, false, false, false},
    {bo_firstaid, P, hurt, heal, 25, NoSlot, HEALTH2SND, MSG_GETFIRSTAID, NoVoice, false, false, false},
    {bo_banana, P, hurt, heal, 15, NoSlot, BANANASND, MSG_GETBANANA, NoVoice, false, false, false},
    {bo_berries1, P, hurt, heal, 15, NoSlot, BERRIESSND, MSG_GETBERRIES, NoVoice, false, false, false},
    {bo_berries2, P, hurt, heal, 10, NoSlot, BERRIESSND, MSG_GETBERRIES, NoVoice, false, false, false},
    {bo_berries3, P, hurt, heal, 5, NoSlot, BERRIESSND, MSG_GETBERRIES, NoVoice, false, false, false},
    {bo_coconuts1, P, hurt, heal, 10, NoSlot, COCONUTSSND, MSG_GETCOCONUTS, NoVoice, false, false, false},
    {bo_coconuts2, P, hurt, heal, 20, NoSlot, COCONUTSSND, MSG_GETCOCONUTS, NoVoice, false, false, false},
    {bo_goldbars, P, always, points, 2000, NoSlot, GOLDBARSSND, MSG_GETTREASUREGOLDBARS, NoVoice, false, true, false},
    // The fruits' sounds and messages are GiveFruit's.
    {bo_fruit1, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit2, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit3, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit4, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit5, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit6, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit7, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit8, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_fruit9, P, hurt, fruit, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_key1, P, always, key, 0, NoSlot, GETKEYSND, MSG_GETKEY1, NoVoice, false, false, true},
    {bo_key2, P, always, key, 1, NoSlot, GETKEYSND, MSG_GETKEY2, NoVoice, false, false, true},
    {bo_key3, P, always, key, 2, NoSlot, GETKEYSND, MSG_GETKEY3, NoVoice, false, false, true},
    {bo_key4, P, always, key, 3, NoSlot, GETKEYSND, MSG_GETKEY4, NoVoice, false, false, true},
    {bo_cross, P, always, points, 1000, NoSlot, BONUS1SND, MSG_GETTREASURECROSS, nice, true, true, false},
    {bo_chalice, P, always, points, 1000, NoSlot, BONUS2SND, MSG_GETTREASURECHALICE, nice, true, true, false},
    {bo_bible, P, always, points, 1000, NoSlot, BONUS3SND, MSG_GETTREASUREBIBLE, nice, true, true, false},
    {bo_crown, P, always, points, 10000, NoSlot, BONUS4SND, MSG_GETTREASURECROWN, nice, true, true, false},
    {bo_clip, P, belowLimit, ammo, 8, wp_pistol, GETAMMOSND, MSG_GETBOLAAMMO, NoVoice, false, false, false},
    {bo_clip2, P, belowLimit, ammo, 2, wp_pistol, GETAMMOSND, MSG_GETBOLAAMMO, NoVoice, false, false, false},
    {bo_machinegun, P, notOwnedAndFull, weapon, 0, wp_machinegun, GETMACHINESND, MSG_GETSKELBIN, skelbinPickup,
     true, false, false},
    {bo_chaingun, P, notOwnedAndFull, fireBow, 0, wp_chaingun, GETGATLINGSND, MSG_GETTASER, taserPickup, false,
     false, false},
    {bo_miniskelbin, P, notOwnedAndFull, weapon, 0, wp_miniskelbin, GETMINISKELBINSND, MSG_GETMINISKELBIN,
     miniSkelbinPickup, true, false, false},
    {bo_miniskelbinammo, P, belowLimit, ammo, 4, wp_miniskelbin, GETMINISKELBINAMMOSND, MSG_GETMINISKELBINAMMO,
     NoVoice, false, false, false},
    {bo_dartgun, P, notOwnedAndFull, weapon, 0, wp_dartgun, GETDARTGUNSND, MSG_GETDARTGUN, gasGunPickup, true,
     false, false},
    {bo_dartgunammo, P, belowLimit, ammo, 3, wp_dartgun, GETDARTGUNAMMOSND, MSG_GETDARTGUNAMMO, NoVoice, false,
     false, false},
    {bo_waterbottle, P, hurt, heal, 10, NoSlot, HEALTH1SND, MSG_GETWATERBOTTLE, dairy, true, false, false},
    {bo_fullheal, P, always, heal, 99, NoSlot, BONUS1UPSND, MSG_GETONEUP, muchBetter, true, true, false},
    {bo_25clip, P, belowLimit, ammo, 25, wp_chaingun, GETAMMOBOXSND, MSG_GETTASERAMMO, NoVoice, false, false, false},
    {bo_tarvok, P, always, relic, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_ammobelt, P, anySlotShort, belt, 0, NoSlot, GETAMMOBELTSND, MSG_GETAMMOBELT, NoVoice, false, false,
     false},
    {bo_stickyarrow, P, notOwnedAndFull, weapon, 0, wp_stickyarrow, NoSound, MSG_GETSTICKYARROW, NoVoice, false,
     false, false},
    {bo_stickyarrowammo, P, belowLimit, ammo, 3, wp_stickyarrow, GETSTICKYARROWAMMOSND, MSG_GETSTICKYARROWAMMO,
     NoVoice, false, false, false},
    {bo_trashcanlid, P, always, nothing, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_sewerlid, P, always, nothing, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    // Dropped weapons heal the player a little; an actor takes them up by PickupItem.
    {bo_enemymg, Any, hurt, heal, 4, NoSlot, FEXOSND, MSG_GETFEXO, NoVoice, false, false, false},
    {bo_enemypistol, Any, hurt, heal, 4, NoSlot, FEXOSND, MSG_GETFEXO, NoVoice, false, false, false},
    {bo_kalvornammo, Actors, always, nothing, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_oxygentank, P, always, oxygen, 150, NoSlot, OXYGENGETSND, MSG_GETOXYGENTANK, NoVoice, false, false, false},
    {bo_veltranepuddle, Any, always, poison, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_veltranefood, Any, always, poison, 0, NoSlot, NoSound, MSG_LAST, NoVoice, false, false, false},
    {bo_dronearrow, P, notOwnedAndFull, weapon, 0, wp_dronearrow, NoSound, MSG_GETDRONEARROW, NoVoice, false, false,
     false},
    {bo_dronearrowammo, P, belowLimit, ammo, 3, wp_dronearrow, GETDRONEARROWAMMOSND, MSG_GETDRONEARROWAMMO, NoVoice,
     false, false, false},
};
// Counted here because the header declares rows without a bound, so std::size cannot be applied to
// it in other units. Adding a row to the table updates the count with it.
const int rowCount = int(std::size(rows));

// The result points into the table itself, so it stays valid for the whole run and must not be
// freed. For example, Find(bo_clip2) gives the row with amount 2 and slot wp_pistol.
const Row* Find(tq_stat_t item)
{
    // The scan runs from the top, so rows may stand in any order, but a second row for the same
    // item would never be reached. The loop variable has to be a reference: with a copy, the
    // address returned would be that of a dead local.
    for (const Row& r : rows)
        if (r.item == item)
            return &r;
    // Null is not the same as a row that does nothing: Find(bo_trashcanlid) returns a row whose
    // effect is nothing. A caller has to test the pointer before it reads does.
    return nullptr;
}

} // namespace bonustable
