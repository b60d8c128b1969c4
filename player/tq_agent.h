// The player's weapons and their animation settings, and the player services
// the play simulation calls.
#pragma once

struct objstruct;

namespace ArrowAttack {
// Reads the weapon animation settings "arrow.qvd" (defaults when absent).
void readXml();
} // namespace ArrowAttack

enum keytype { key_gold, key_silver, key_green, key_red, key_bonus, key_skeleton };

struct keytypeinfo_t {
    const char* name;
};
extern const keytypeinfo_t keytypeinfos[6];

bool HaveKey(int key);
void SkelbinAtk_ObjRemoved(objstruct* ob);
void HealthMeter_DeleteBar(int barId);
