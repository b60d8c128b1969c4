// The bonus items' table: who may take each item, when, what it does, and
// the sound, message and companion's line that come with it.
#pragma once

#include <cstdint>

#include "engine/audiosnd.h"
#include "engine/tq_msgnames.h"
#include "play/tq_act1.h"
#include "play/tq_enums.h"
#include "play/tq_state.h"

namespace bonustable {

// player: only the player; anyone: actors too, as PickupItem decides;
// actors: never the player.
enum class Taker : uint8_t { player, anyone, actors };

// The player's condition: hurt is below 100 health, gibs at 10 or less,
// belowLimit the slot's ammunition under its limit, notOwnedAndFull a weapon
// not both owned and full, anySlotShort the ammo belt's: after the limits are
// raised, some slot is not at its limit.
enum class When : uint8_t { always, hurt, gibs, belowLimit, notOwnedAndFull, anySlotShort };

enum class Does : uint8_t { nothing, heal, points, fruit, key, ammo, weapon, fireBow, relic, belt, oxygen, poison };

struct Row {
    tq_stat_t item;
    Taker taker;
    When when;
    Does does;
    int amount;                // health, points, key, ammunition or oxygen
    weapontype slot;           // of ammunition and weapons
    soundnames sound;          // 0: none
    msgnames message;          // MSG_LAST: none
    CorvaneVoiceType::e voice; // last: none
    bool voiceWaits;           // the companion waits for the sound's channel
    bool treasure;             // counts as treasure found
    bool messageFirst;         // the message comes before the effect and sound
};

extern const Row rows[];
extern const int rowCount;

// The row of an item kind; null for a kind nothing takes.
const Row* Find(tq_stat_t item);

} // namespace bonustable
