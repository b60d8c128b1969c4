// The use key: hostages, log discs, the smuggler, trees and fridges, push
// walls, doors, wall switches and the chains they drive, and drinking.
#include <algorithm>

#include "actors/tq_act2.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "menus/tq_text.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

// Tile codes of the use actions.
constexpr byte kFridgeOpen = 21, kFridgeEmpty = 22, kVendingMachine = 47, kFridgeClosed = 51;
constexpr byte kSwitchOn = 120, kSwitchOff = 128;
constexpr int kPushWallCode = 98;
constexpr int kWaterFloor = 194;

// What a reacting static does; a row of the table below.
enum class UseKind { logDisc, hostage, smuggler, tree };

struct UseStatic {
    int shapenum;
    UseKind kind;
    const char* logChoice;  // log disc
    int nextShape;          // hostage, tree
    msgnames msg;
    int points;             // hostage; the healing of a tree
    soundnames sound;
    CorvaneVoiceType::e voice;  // CorvaneVoiceType::last: none
};

constexpr CorvaneVoiceType::e kNoVoice = CorvaneVoiceType::last;

// Sprites of freed hostages and of trees picked bare are the design's numbers.
constexpr UseStatic kUseStatics[] = {
    {SPR_RIDDLE, UseKind::logDisc, "1", 0, MSG_LAST, 0, HITWALLSND, kNoVoice},
    {SPR_DISK, UseKind::logDisc, "2", 0, MSG_LAST, 0, HITWALLSND, kNoVoice},
    {SPR_VIDEO1, UseKind::logDisc, "3", 0, MSG_LAST, 0, HITWALLSND, kNoVoice},
    {SPR_VIDEO2, UseKind::logDisc, "3", 0, MSG_LAST, 0, HITWALLSND, kNoVoice},
    {SPR_CASS, UseKind::logDisc, "4", 0, MSG_LAST, 0, HITWALLSND, kNoVoice},
    {SPR_HOS, UseKind::hostage, nullptr, 833, MSG_HOS, 100, HOSFREESND, CorvaneVoiceType::hostageSaved},
    {SPR_LADY_PRISONER1, UseKind::hostage, nullptr, 835, MSG_LADY_PRISONER1, 100, LADYPRIS1FREESND,
     CorvaneVoiceType::femaleHostageSaved},
    {SPR_LADY_PRISONER2, UseKind::hostage, nullptr, 834, MSG_LADY_PRISONER2, 100, LADYPRIS2FREESND,
     CorvaneVoiceType::femaleHostageSaved},
    {SPR_HCOP, UseKind::hostage, nullptr, 429, MSG_HCOP, 300, HCOPFREESND, CorvaneVoiceType::copSaved},
    {SPR_HCOP1, UseKind::hostage, nullptr, 429, MSG_HCOP1, 300, HCOP1FREESND, CorvaneVoiceType::copSaved},
    {SPR_VOLTRAHOS, UseKind::hostage, nullptr, 1206, MSG_VOLTRAHOS, 1000, VOLTRAHOSFREESND, kNoVoice},
    {SPR_ALTARISHOS, UseKind::hostage, nullptr, 1208, MSG_ALTARISHOS, 1000, ALTARISHOSFREESND, kNoVoice},
    {SPR_KORVHOS, UseKind::hostage, nullptr, 1210, MSG_KORVHOS, 1000, KORVHOSFREESND, kNoVoice},
    {SPR_PIMLOHOS, UseKind::hostage, nullptr, 1212, MSG_PIMLOHOS, 1000, PIMLOHOSFREESND, kNoVoice},
    {SPR_MAXENHOS, UseKind::hostage, nullptr, 1214, MSG_MAXENHOS, 1000, MAXENHOSFREESND, kNoVoice},
    {SPR_VANTORHOS, UseKind::hostage, nullptr, 1216, MSG_VANTORHOS, 1000, VANTORHOSFREESND, kNoVoice},
    {SPR_SMUGGLER_ARMORY1, UseKind::smuggler, nullptr, 0, MSG_SMUGGLERNOCOINS, 0, SMUGGLERNOTENOUGHCOINSSND,
     kNoVoice},
    {SPR_SMUGGLER_ALONE1, UseKind::smuggler, nullptr, 0, MSG_SMUGGLERNOCOINS, 0, SMUGGLERNOTENOUGHCOINSSND,
     kNoVoice},
    {SPR_BANANATREE, UseKind::tree, nullptr, 761, MSG_GETBANANA, 15, BANANASND, kNoVoice},
    {SPR_COCONUTTREE, UseKind::tree, nullptr, 497, MSG_GETCOCONUTS, 20, COCONUTSSND, kNoVoice},
};

const UseStatic* FindUseStatic(int shapenum)
{
    for (const UseStatic& u : kUseStatics)
        if (u.shapenum == shapenum)
            return &u;
    return nullptr;
}

fixed TileCentre(int t)
{
    return (t << TILESHIFT) + 0x8000;
}

bool FreshPress()
{
    return !buttonheld[bt_use];
}

void TellCompanion(CorvaneVoiceType::e voice, int channel)
{
    objstruct* companion = PlayerCompanion();
    if (voice != kNoVoice && companion)
        CorvaneVoice_TriggerType(companion, voice, channel);
}

// A reacting static's action; false when Cmd_Use ends with it.
bool UseStaticObject(statobj_t* stat, const UseStatic& use, fixed gx, fixed gy)
{
    switch (use.kind) {
    case UseKind::logDisc:
        LogDiscScreens(use.logChoice);
        break;
    case UseKind::hostage: {
        stat->shapenum = int16_t(use.nextShape);
        GetMessage(nullptr, use.msg, true, MsgQId::normal);
        GivePoints(use.points);
        const int channel = PlaySoundLocGlobal(use.sound, gx, gy, 0);
        stat->flags &= ~FL_HOSTAGE;
        ++gamestate.hostagecount;
        TellCompanion(use.voice, channel);
        break;
    }
    case UseKind::smuggler:
        // Armour costs coins, which the player never has.
        if (GetMessage(nullptr, use.msg, false, MsgQId::normal))
            PlaySoundLocGlobal(use.sound, gx, gy, 0);
        break;
    case UseKind::tree:
        if (gamestate.health >= 100)
            return false;
        SD_PlaySound(use.sound);
        HealSelf(use.points);
        GetMessage(nullptr, use.msg, false, MsgQId::normal);
        stat->shapenum = int16_t(use.nextShape);
        StartBonusFlash();
        break;
    }
    return true;
}

// The switch's state changes with the first target acted on; its sounds
// come from the switch.
void SetSwitch(int x, int y, byte patch, soundnames sound)
{
    wallpatch[x][y] = patch;
    PlaySoundLocGlobal(sound, TileCentre(x), TileCentre(y), 0);
}

bool IsDoor(int x, int y)
{
    return (tilemap[x][y] & 0x80) && (tilemap[x][y] & 0x7F) < doornum;
}

} // namespace

void Cmd_Use()
{
    const int angle = player->angle;
    int dir = di_east, dx = 1, dy = 0;
    if (angle >= 45 && angle < 135)
        dir = di_north, dx = 0, dy = -1;
    else if (angle >= 135 && angle < 225)
        dir = di_west, dx = -1, dy = 0;
    else if (angle >= 225 && angle <= 315)
        dir = di_south, dx = 0, dy = 1;
    const bool sideways = dir == di_east || dir == di_west;

    const int checkx = player->tilex + dx, checky = player->tiley + dy;
    // Facing the map's edge there is nothing to use.
    if (!TileInMap(checkx, checky))
        return;
    const fixed gx = TileCentre(checkx), gy = TileCentre(checky);

    // 1. Statics that react, in list order; the first one takes the press.
    for (statobj_t* stat = statobjlist; stat < laststatobj; ++stat) {
        if (stat->shapenum == -1 || stat->tilex != checkx || stat->tiley != checky)
            continue;
        const UseStatic* use = FindUseStatic(stat->shapenum);
        if (!use || !FreshPress())
            continue;
        buttonheld[bt_use] = true;
        if (!UseStaticObject(stat, *use, gx, gy))
            return;
    }

    // 2. A push wall moves on a held press too.
    if (MapCode(1, checkx, checky) == kPushWallCode) {
        if (gamestate.tilestates[checkx][checky].flags & TF_SWITCHOPERATED) {
            if (GetMessage("This wall is switch operated!\n", MSG_LAST, false, MsgQId::normal))
                PlaySoundLocGlobal(WALLSWITCHOPERATEDSND, gx, gy, 0);
        } else {
            PushWall(checkx, checky, dir);
        }
        return;
    }

    const byte tile = tilemap[checkx][checky];

    // 3. The vending machine: buying needs coins.
    if (tile == kVendingMachine && FreshPress() && !sideways) {
        buttonheld[bt_use] = true;
        if (gamestate.health > 99)
            return;
    }

    // 4. A closed fridge opens; the press is left for what follows.
    if (tile == kFridgeClosed && FreshPress() && !sideways) {
        tilemap[checkx][checky] = kFridgeOpen;
        SD_PlaySound(FRIDGEOPENSND);
    }

    // 5. Eating from an open fridge; the code read before step 4.
    if (tile == kFridgeOpen && FreshPress() && !sideways) {
        if (gamestate.health > 99)
            return;
        HealSelf(15);
        StartBonusFlash();
        tilemap[checkx][checky] = kFridgeEmpty;
        TellCompanion(CorvaneVoiceType::muchBetter, SD_PlaySound(FRIDGEEATSND));
        return;
    }

    // 6. Doors.
    if ((tile & 0x80) && FreshPress()) {
        buttonheld[bt_use] = true;
        OperateDoor(tile & 0x7F);
        return;
    }

    // 7. Wall switches.
    if ((wallpatch[checkx][checky] == kSwitchOff || wallpatch[checkx][checky] == kSwitchOn) && FreshPress()) {
        buttonheld[bt_use] = true;
        WallSwitch_Toggle(checkx, checky);
        return;
    }

    // 8. Drinking from the water underfoot when nearly dead.
    if (FreshPress() && gamestate.health <= 9 &&
        (MapCode(2, player->tilex, player->tiley) & 0xFF) == kWaterFloor && !SD_ChannelPlaying(0)) {
        buttonheld[bt_use] = true;
        SD_PlaySound(SLURPIESND);
        HealSelf(1);
        GetMessage(nullptr, MSG_GETGIBS, false, MsgQId::normal);
    }
}

void WallSwitch_Toggle(int checkx, int checky)
{
    if (!TileInMap(checkx, checky))
        return;
    const bool switchOn = wallpatch[checkx][checky] == kSwitchOn;
    const std::vector<SwitchTarget> chain = GetSwitchChain(checkx, checky);

    // An open switch door with something in its way keeps the whole chain as it is.
    for (const SwitchTarget& t : chain) {
        const int tx = t.pos[0], ty = t.pos[1];
        if (!IsDoor(tx, ty) || !switchOn)
            continue;
        const doorobj_t& door = doorobjlist[tilemap[tx][ty] & 0x7F];
        if (door.switchoperated && door.action == dr_open && actorat[tx][ty].isMarker())
            return;
    }

    // Every target goes the way the switch's state at the start says.
    for (const SwitchTarget& t : chain) {
        const int tx = t.pos[0], ty = t.pos[1];
        const word code = MapCode(1, tx, ty);
        if (code == AssemblyLineConstants::switchModifier && gamestate.mapon == AssemblyLineConstants::level) {
            if (!switchOn) {
                TurnOffAssemblyLine();
                SetSwitch(checkx, checky, kSwitchOn, WALLSWITCHONSND);
            }
        } else if (code == kPushWallCode) {
            if (!switchOn && (gamestate.tilestates[tx][ty].flags & TF_SWITCHOPERATED)) {
                PushWall(tx, ty, dirtypeinfos[t.dir].cdir);
                SetSwitch(checkx, checky, kSwitchOn, WALLSWITCHONSND);
            }
        } else if (IsDoor(tx, ty)) {
            const int number = tilemap[tx][ty] & 0x7F;
            const doorobj_t& door = doorobjlist[number];
            if (!door.switchoperated)
                continue;
            if (door.action == dr_open && switchOn) {
                if (!actorat[tx][ty].isObject()) {
                    CloseDoor(number);
                    SetSwitch(checkx, checky, kSwitchOff, WALLSWITCHOFFSND);
                }
            } else if (door.action == dr_closed && !switchOn) {
                OpenDoor(number);
                SetSwitch(checkx, checky, kSwitchOn, WALLSWITCHONSND);
            }
        }
    }
}
