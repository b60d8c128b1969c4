// The bow's state tables and thinks, and the weapon animation settings.
#include "player/tq_arrowattack.h"

#include "actors/tq_skelbin.h"
#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "play/state_ids.h"
#include "play/tq_autoplay.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_stateindex.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_stream.h"

namespace ArrowAttack {

namespace {

using Member = statetype States::Table::*;
// Index i here is the same i used by kRows, States::names and the saved id baseId + i, so the
// orders must stay in step. Being constexpr, this array and kRows are ready before the
// constructors of the global tables below read them.
constexpr Member kMembers[States::count] = {
    &States::Table::s_idle1,  &States::Table::s_idle2,  &States::Table::s_arm1,   &States::Table::s_arm2,
    &States::Table::s_arm3,   &States::Table::s_draw1,  &States::Table::s_draw2,  &States::Table::s_draw3,
    &States::Table::s_held1,  &States::Table::s_held2,  &States::Table::s_shoot1, &States::Table::s_shoot2,
    &States::Table::s_drop1,  &States::Table::s_drop2,  &States::Table::s_drop3,
};

// Member order: tics, think, action and the member that follows.
struct Row {
    int16_t tics;
    statefunc think;
    statefunc action;
    int next;
};
// The last number is an index into this same table. Raising runs 2, 3, 4 and then 8, the hold; a
// shot runs 10, 11, then draws the next arrow through 5, 6, 7 and back to 8; lowering runs 12, 13,
// 14 and ends idle at 0. The idle pair 0 and 1 and the held pair 8 and 9 each loop until a think
// moves the player on.
constexpr Row kRows[States::count] = {
    {12, idle, nullptr, 1},      {12, idle, nullptr, 0},      {12, movement, nullptr, 3},
    {12, movement, nullptr, 4},  {12, movement, nullptr, 8},  {12, movement, nullptr, 6},
    {12, movement, nullptr, 7},  {12, movement, nullptr, 8},  {12, held, nullptr, 9},
    {12, held, nullptr, 8},      {8, movement, nullptr, 11},  {8, movement, endShoot, 5},
    {12, movement, nullptr, 13}, {12, movement, nullptr, 14}, {12, movement, nullptr, 0},
};

// States left by their time alone: one of 0 tics would hold the bow for ever.
constexpr bool EndsByTime(int i)
{
    // The idle and held pairs are excepted because their thinks change the state themselves, on
    // the attack button or, for held, on the hold time.
    return !(i == 0 || i == 1 || i == 8 || i == 9);
}

// The table of the weapon current now, or null.
States::Table* CurrentTable()
{
    // Looked up afresh on each call because a weapon change can swap the table in the middle of a
    // think; a pointer kept across checkWeaponChange would still lead into the old weapon's
    // states.
    const int w = gamestate.weapon;
    return w >= 0 && w < wp_max ? weaponStateTables[w] : nullptr;
}

bool InCinematic()
{
    return viewsize > 21;
}

void RestartHold(objstruct* ob)
{
    ob->u.player.arrowHeldTics = 0;
}

} // namespace

namespace States {

const char* const names[count] = {"idle1", "idle2", "arm1",  "arm2",   "arm3",   "draw1", "draw2", "draw3",
                                  "held1", "held2", "shoot1", "shoot2", "drop1", "drop2", "drop3"};

// The next pointers lead to members of this same object, which is why a Table cannot be copied:
// the copy's states would run on into the original. Taking the address of a member not yet filled
// in is fine, as only its place is needed.
Table::Table(int baseId)
{
    for (int i = 0; i < count; ++i) {
        const Row& r = kRows[i];
        // For example, s_held1 gets id baseId + 8 and points to s_held2, row 8's next being 9.
        // Shape and light value stay 0 until readXml fills them in.
        this->*kMembers[i] = statetype{baseId + i, 0, 0, r.tics, r.think, r.action, &(this->*kMembers[r.next]),
                                       0, nullptr, 0.0, nullptr};
        StateIndex_Register(this->*kMembers[i]);
    }
}

statetype& Table::at(int i)
{
    return this->*kMembers[i];
}

// Compares addresses, so an idle or held state from another weapon's table gives false.
bool Table::isIdleOrHeld(const statetype* state) const
{
    return state == &s_idle1 || state == &s_idle2 || state == &s_held1 || state == &s_held2;
}

} // namespace States

States::Table pistolStateTable(StateId::BowTableBase(wp_pistol));
States::Table machinegunStateTable(StateId::BowTableBase(wp_machinegun));
States::Table chaingunStateTable(StateId::BowTableBase(wp_chaingun));
States::Table miniskelbinStateTable(StateId::BowTableBase(wp_miniskelbin));
States::Table dartgunStateTable(StateId::BowTableBase(wp_dartgun));
States::Table stickyarrowStateTable(StateId::BowTableBase(wp_stickyarrow));
States::Table dronearrowStateTable(StateId::BowTableBase(wp_dronearrow));

// Indexed directly by gamestate.weapon, so the position of each entry must match its weapontype
// value.
States::Table* const weaponStateTables[wp_max] = {
    nullptr,           &pistolStateTable,      &machinegunStateTable, &chaingunStateTable,  &miniskelbinStateTable,
    &dartgunStateTable, &stickyarrowStateTable, nullptr,              &dronearrowStateTable,
};

int alertTics = 600;

bool weaponSupported(weapontype w)
{
    return w >= 0 && w < wp_max && weaponStateTables[w] != nullptr;
}

// On false the object is left untouched, and the caller has to pick another state.
bool begin(objstruct* ob)
{
    States::Table* table = CurrentTable();
    if (!table)
        return false;
    NewState(ob, &table->s_idle1);
    return true;
}

bool isIdleOrHeld(objstruct* ob)
{
    const States::Table* table = CurrentTable();
    return table && table->isIdleOrHeld(ob->state);
}

void playerTookDamage(objstruct* ob)
{
    RestartHold(ob);
}

void launch(objstruct* ob)
{
    const int w = gamestate.weapon;
    SD_PlaySound(weapinfo[w].shootsnd);
    SkelbinProjectile_Launch(ob);
    if (!ammocheat)
        --gamestate.ammo[w];
    DrawAmmo();
}

// A true result promises that CurrentTable() is not null, so callers use it unchecked to enter the
// matching state of the new table. False can also mean the weapon did change, but to one without a
// table; the state is then already s_player and must not be overwritten.
bool checkWeaponChange(objstruct* ob)
{
    if (InCinematic())
        return false;
    const weapontype was = gamestate.weapon;
    CheckWeaponChange();
    if (!CurrentTable()) {
        NewState(ob, &s_player);
        RestartHold(ob);
        return false;
    }
    return gamestate.weapon != was;
}

void movement(objstruct* ob)
{
    // The face is kept up to date even when the controls below are skipped.
    UpdateFace();
    if (ob != camobj || InCinematic())
        return;
    if (buttonstate[bt_use])
        Cmd_Use();
    PlayerControlStep(ob);
}

namespace {

// A bow state with a weapon that has no table (a saved game taken while the
// weapon was being changed) returns to the plain state.
bool LeftWithoutTable(objstruct* ob)
{
    if (CurrentTable())
        return false;
    NewState(ob, &s_player);
    RestartHold(ob);
    return true;
}

} // namespace

void idle(objstruct* ob)
{
    if (LeftWithoutTable(ob))
        return;
    // The press is handled before movement and the weapon change, so in the tic that starts the
    // raise the player neither steps nor switches weapon.
    if (buttonstate[bt_attack] && ob == camobj) {
        SD_PlaySound(PULLBOWSND);
        NewState(ob, &CurrentTable()->s_arm1);
        RestartHold(ob);
        return;
    }
    movement(ob);
    if (checkWeaponChange(ob)) {
        // The object's state still belongs to the old weapon's table here; without this it would
        // go on through that weapon's states.
        NewState(ob, &CurrentTable()->s_idle1);
        RestartHold(ob);
    }
}

void held(objstruct* ob)
{
    if (LeftWithoutTable(ob))
        return;
    if (buttonstate[bt_attack] && ob == camobj) {
        // The shot must come before the state change and return at once, so that no hold time is
        // added and no weapon change runs in the same tic.
        launch(ob);
        NewState(ob, &CurrentTable()->s_shoot1);
        return;
    }
    movement(ob);
    ob->u.player.arrowHeldTics += tics;
    // The test is strict: with alertTics at 600, a total of exactly 600 still holds and 601 lowers
    // the bow.
    if (ob->u.player.arrowHeldTics > alertTics) {
        RestartHold(ob);
        PlaySoundLocGlobal(DROPBOWSND, ob->x, ob->y, ob->id);
        NewState(ob, &CurrentTable()->s_drop1);
    }
    // Coming last, a weapon change overrides a lowering begun just above: the new weapon starts in
    // s_held1 with a full hold, still drawn.
    if (checkWeaponChange(ob)) {
        NewState(ob, &CurrentTable()->s_held1);
        RestartHold(ob);
    }
}

// Runs as the action of s_shoot2. With the weapon unchanged, that row's next already leads to
// s_draw1 of the same table, so only a change needs a NewState.
void endShoot(objstruct* ob)
{
    SkelbinAtk_Reveal();
    UpdateWeaponPostAttack(ob);
    if (checkWeaponChange(ob))
        NewState(ob, &CurrentTable()->s_draw1);
    // held leaves its count standing when it fires; clearing it here gives the next arrow the
    // whole hold time.
    RestartHold(ob);
}

// ---- Weapon animation settings ----------------------------------------------

void serialize(vxlib::Stream& stream, StateSettings& s)
{
    using vxlib::makenvp;
    stream & makenvp("shapenum", s.shapenum);
    stream & makenvp("tictime", s.tictime);
    stream & makenvp("lightVal", s.lightVal);
}

void serialize(vxlib::Stream& stream, TableSettings& t)
{
    for (int i = 0; i < States::count; ++i)
        stream & vxlib::makenvp(States::names[i], t.states[i]);
}

void serializeSettings(vxlib::Stream& stream, Settings& settings)
{
    // Seven slots have a table, so the file covers 7 * 15 * 3 = 315 state values before alertTics.
    for (int w = 0; w < wp_max; ++w)
        if (weaponStateTables[w])
            stream & vxlib::makenvp(weapinfo[w].xmlName, settings.tables[w]);
    stream & vxlib::makenvp("alertTics", settings.alertTics);
}

// readXml starts from this snapshot, so a value the reading leaves alone is written back
// unchanged. Slots without a table keep the zero defaults.
Settings currentSettings()
{
    Settings settings;
    for (int w = 0; w < wp_max; ++w) {
        if (!weaponStateTables[w])
            continue;
        for (int i = 0; i < States::count; ++i) {
            const statetype& st = weaponStateTables[w]->at(i);
            settings.tables[w].states[i] = {st.shapenum, st.tictime, st.lightVal};
        }
    }
    settings.alertTics = alertTics;
    return settings;
}

namespace {

// Sprite shapes the page file holds; without one loaded, the shapes that have names.
int SpriteCount()
{
    // With sprites starting at page 100 and sounds at page 500, for example, there are 400 shapes,
    // and Check accepts 0 to 399.
    return PMPages ? PMSoundStart - PMSpriteStart : NUMSPRITES;
}

// A value that would hang the bow or draw something that is no sprite ends
// the program here, before a state is changed.
void Check(const Settings& settings)
{
    for (int w = 0; w < wp_max; ++w) {
        if (!weaponStateTables[w])
            continue;
        for (int i = 0; i < States::count; ++i) {
            const StateSettings& s = settings.tables[w].states[i];
            const char* weapon = weapinfo[w].xmlName;
            // A tictime of 0 passes for idle1 but ends the program for draw1; a negative one is
            // refused for every state.
            if (s.tictime < 0 || (s.tictime == 0 && EndsByTime(i)))
                Quit("arrow.qvd: %s %s: tictime %d would never end the state", weapon, States::names[i], s.tictime);
            if (s.shapenum < 0 || s.shapenum >= SpriteCount())
                Quit("arrow.qvd: %s %s: shapenum %d is not a sprite", weapon, States::names[i], s.shapenum);
        }
    }
}

} // namespace

void readXml()
{
    vxlib::Stream stream("arrow.qvd", vxlib::StreamDirection::in, vxlib::StreamFormat::text, nullptr);
    if (!stream.fp)
        return;
    // Reading goes into a separate copy, so the live tables keep their values until the whole file
    // has been read and checked.
    Settings settings = currentSettings();
    serializeSettings(stream, settings);
    Check(settings);
    // Only these three: a copied record must not bring another state's id or links.
    for (int w = 0; w < wp_max; ++w) {
        if (!weaponStateTables[w])
            continue;
        for (int i = 0; i < States::count; ++i) {
            statetype& st = weaponStateTables[w]->at(i);
            const StateSettings& s = settings.tables[w].states[i];
            st.shapenum = s.shapenum;
            st.tictime = s.tictime;
            st.lightVal = s.lightVal;
        }
    }
    alertTics = settings.alertTics;
}

} // namespace ArrowAttack
