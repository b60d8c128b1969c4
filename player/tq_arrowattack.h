// The bow: one state table per arrow kind (idle, raise, draw, hold, shoot,
// lower), their thinks, and the weapon animation settings "arrow.qvd".
#pragma once

#include <cstdint>

#include "play/tq_enums.h"
#include "play/tq_state.h"

namespace vxlib {
class Stream;
}

namespace ArrowAttack {

// Thinks and action of the bow states.
void idle(objstruct* ob);
void held(objstruct* ob);
void movement(objstruct* ob);
void endShoot(objstruct* ob);

namespace States {
constexpr int count = 15;

// kept: saved games name these states by baseId + member order.
struct Table {
    statetype s_idle1, s_idle2, s_arm1, s_arm2, s_arm3, s_draw1, s_draw2, s_draw3, s_held1, s_held2, s_shoot1,
        s_shoot2, s_drop1, s_drop2, s_drop3;

    explicit Table(int baseId);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // State i in member order.
    statetype& at(int i);
    bool isIdleOrHeld(const statetype* state) const;
};

// The members' names in "arrow.qvd", in member order.
extern const char* const names[count];
} // namespace States

extern States::Table pistolStateTable, machinegunStateTable, chaingunStateTable, miniskelbinStateTable,
    dartgunStateTable, stickyarrowStateTable, dronearrowStateTable;
// One per weapontype; null for the knife and the detonator.
extern States::Table* const weaponStateTables[wp_max];
extern int alertTics;  // tics the drawn bow is held before it is lowered

bool weaponSupported(weapontype w);
// Enters the current weapon's bow table; false for weapons without one.
bool begin(objstruct* ob);
bool isIdleOrHeld(objstruct* ob);
// Taking damage starts the hold of a drawn bow again.
void playerTookDamage(objstruct* ob);
// The release: sound, arrows, one arrow less.
void launch(objstruct* ob);
// Runs the weapon change; true when it changed to another bow weapon. A
// weapon without a bow table puts the player back into s_player.
bool checkWeaponChange(objstruct* ob);

// What "arrow.qvd" sets of one state, and of everything.
struct StateSettings {
    int16_t shapenum = 0;
    int16_t tictime = 0;
    double lightVal = 0.0;
};
struct TableSettings {
    StateSettings states[States::count];
};
struct Settings {
    TableSettings tables[wp_max];  // only the slots with a table are read or written
    int alertTics = 600;
};
void serialize(vxlib::Stream& stream, StateSettings& s);
void serialize(vxlib::Stream& stream, TableSettings& t);
// The whole file, in its order: each bow weapon's table by slot, then alertTics.
void serializeSettings(vxlib::Stream& stream, Settings& settings);
// The settings the tables hold now.
Settings currentSettings();

// Reads "arrow.qvd"; a missing file keeps the built-in values. A file with a
// state that would hang the bow or show a shape that is no sprite ends the
// program naming the weapon and the state.
void readXml();

} // namespace ArrowAttack
