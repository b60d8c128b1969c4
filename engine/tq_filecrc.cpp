/*
 * Carries a saved game's running sum, stores and compares it at checkpoints, and strips the
 * player's gains when a section fails.
 */
#include "engine/tq_filecrc.h"

#include "engine/qe_in.h"
#include "engine/tq_checksum.h"
#include "engine/tq_savegame.h"
#include "engine/tq_saverecord.h"
#include "menus/tq_menu.h"
#include "play/tq_gamestate.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace FileCrc {

void Obj::update(void* data, size_t size)
{
    // Continues from the old sum, yet the split into calls matters: two calls of 2 bytes add two
    // pairs, one call of 4 adds three.
    sum = DoChecksum(static_cast<const byte*>(data), static_cast<int>(size), sum);
}

bool save(FILE* file, int32_t sum)
{
    byte bytes[4];
    saverecord::PutLE(bytes, uint32_t(sum), 4);
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool load(FILE* file, int32_t sum)
{
    byte bytes[4];
    // A short read fails first, so unfilled bytes are never compared.
    return std::fread(bytes, 1, 4, file) == 4 && int32_t(saverecord::GetLE(bytes, 4)) == sum;
}

void bomb(const char* message)
{
    if (savegameseam::onFailure) {
        savegameseam::onFailure(message);
    } else {
        Message(message);
        IN_ClearKeysDown();
        IN_Ack();
    }
    gamestate.score = 0;
    gamestate.oldscore = 0;
    gamestate.coins = 0;
    gamestate.atmcoins = 0;
    gamestate.drainhptimes = 0;
    ResetWeapons();
    ResetMessages();
    HealthMeter_Reset();
}

} // namespace FileCrc
