// The weapon table: one row per weapon slot, written as data.
#pragma once

#include "engine/audiosnd.h"
#include "play/tq_state.h"

struct weaponinfo_t {
    const char* xmlName;  // the bow table's name in the weapon animation settings
    int fullheal_ammo;    // what the full heal adds
    int ammobelt_ammo;    // what the ammunition belt adds
    int ammolimit1;       // the starting ammunition limit
    int ammolimit2;
    int ammolimit3;
    int hud_pic;          // status-bar picture (graphics chunk)
    int weapitem_ammo;    // comes with the weapon item
    soundnames shootsnd;  // every shot or stab
    int weaponscale;      // the overlay's first sprite shape
    bool requires_ammo;
    bool isskelbin;       // shot with the bow
    SkelbinProjVariant::e skelbinProjVariant;
};

// Indexed by weapontype, wp_knife to wp_dronearrow.
extern const weaponinfo_t weapinfo[9];
