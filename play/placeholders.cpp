// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actors/tq_act2.h"
#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_checksum.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_act1.h"
#include "play/tq_areas.h"
#include "play/tq_autoplay.h"
#include "play/tq_extrastate.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "play/tq_possound.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

// PLACEHOLDER: messages.
bool GetMessage(const char*, msgnames, bool, MsgQId::e)
{
    return true;
}

// PLACEHOLDER: a small light table: ids are slots + 1, strength starts at 1.0.
static LT_Light_t placeholderLights[500];
LT_Light_t* LT_GetLightById(int id)
{
    if (id <= 0 || id > 500 || placeholderLights[id - 1].id == 0)
        return nullptr;
    return &placeholderLights[id - 1];
}
int LT_SpawnLightPredef(fixed x, fixed y, LT_Light_Predef_t)
{
    for (int i = 0; i < 500; ++i) {
        if (placeholderLights[i].id == 0) {
            placeholderLights[i] = LT_Light_t{};
            placeholderLights[i].id = i + 1;
            placeholderLights[i].state.cfg.x = x;
            placeholderLights[i].state.cfg.y = y;
            placeholderLights[i].state.cfg.strength = 0x10000;
            return i + 1;
        }
    }
    return 0;
}
void LT_DeleteLight(int id)
{
    if (LT_Light_t* l = LT_GetLightById(id))
        *l = LT_Light_t{};
}
void LT_RefreshLightRegion(LT_Light_t*)
{
}
bool LT_SpawnWorldLight(double, double, int, int, int, bool)
{
    return false;
}

// PLACEHOLDER: actor services.
void Object_ChangeState(objstruct* ob, statetype* state)
{
    if (state != ob->state)
        ob->statetics = 0;
    ob->state = state;
}
objclassinfo_t* Object_ClassInfo(objstruct*)
{
    static objclassinfo_t none{};
    return &none;
}
void RemoteCamera_Removed(objstruct*)
{
}
void RemoteCamera_TargetRemoved(objstruct*)
{
}
const dirtypeinfo_t dirtypeinfos[9] = {
    {vxlib::vec2(1, 0)}, {vxlib::vec2(1, -1)}, {vxlib::vec2(0, -1)}, {vxlib::vec2(-1, -1)},
    {vxlib::vec2(-1, 0)}, {vxlib::vec2(-1, 1)}, {vxlib::vec2(0, 1)}, {vxlib::vec2(1, 1)},
    {vxlib::vec2(0, 0)},
};
namespace SunkFloor {
bool enabled()
{
    return false;
}
int moveSpeed(int v)
{
    return enabled() ? v / 2 : v;
}
} // namespace SunkFloor

// PLACEHOLDER: player services.
const keytypeinfo_t keytypeinfos[6] = {{"Gold"}, {"Blue"}, {"Green"}, {"Red"}, {"Bonus"}, {"Skeleton"}};
bool HaveKey(int key)
{
    return key >= 0 && key < 16 && (gamestate.keys >> key) & 1;
}
void SkelbinAtk_ObjRemoved(objstruct*)
{
}
void HealthMeter_DeleteBar(int)
{
}

// PLACEHOLDER: no floor scrolling yet.
void SetFloorTexScroll(int, int, int, int)
{
}

// PLACEHOLDER: floor scrolling and sky boxes (the renderer's).
void UpdateFloorTexScroll() {}
void LoadSkyBox(int) {}

// PLACEHOLDER: lighting world and lights.
void LT_ResetWorld() {}
void LT_PrepareWorldForFrame() {}
void LT_SpawnAreaLights() {}
int LT_CacheSurfs(int ms)
{
    return ms;
}
void LT_ResetLights()
{
    for (int id = 1; id <= 500; ++id)
        LT_DeleteLight(id);
}
void LT_UpdateLights() {}
// PLACEHOLDER: the light table's saved-game section holds an empty table:
// 500 free slots (id, 304 bytes of state, prev, next), the two counts and the
// two black-out flags, each field summed by itself. What is read is not kept.
namespace {
constexpr size_t kLightStateBytes = 304;
constexpr int kLightSlots = 500;
int LightSection(FILE* file, int checksum, bool writing)
{
    auto field = [&](size_t size) {
        byte bytes[kLightStateBytes] = {};
        if (writing)
            std::fwrite(bytes, 1, size, file);
        else if (std::fread(bytes, 1, size, file) != size)
            return;
        checksum = DoChecksum(bytes, int(size), checksum);
    };
    for (int slot = 0; slot < kLightSlots; ++slot)
        for (size_t size : {size_t(4), kLightStateBytes, size_t(4), size_t(4)})
            field(size);
    for (size_t size : {4, 4, 1, 1})
        field(size);
    return checksum;
}
} // namespace
int LT_SaveTheGame(FILE* file, int checksum)
{
    return LightSection(file, checksum, true);
}
int LT_LoadTheGame(FILE* file, int checksum)
{
    return LightSection(file, checksum, false);
}

// PLACEHOLDER: menus and screens.
void LevelCompleted() {}
void Victory() {}
void CheckHighScore(int, unsigned short) {}
void PreloadGraphics() {}
void EndText(int) {}
// PLACEHOLDER: the control panel's message box, the least of it: the text in
// font 1, black on a framed window of colour 23 centred on the screen.
void Message(const char* text)
{
    fontnumber = 1;
    CA_CacheGrChunk(STARTFONT + fontnumber);
    word lineHeight = 0, unused = 0;
    VW_MeasurePropString("A", &unused, &lineHeight);
    int height = lineHeight, widest = 0;
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string piece = end ? std::string(line, end) : std::string(line);
        word w = 0, h = 0;
        VW_MeasurePropString(piece.c_str(), &w, &h);
        widest = std::max(widest, int(w));
        if (!end)
            break;
        height += lineHeight;
        line = end + 1;
    }
    const int width = widest + 10;
    PrintY = word(100 - height / 2);
    PrintX = WindowX = word(160 - width / 2);
    const int x = PrintX - 5, y = PrintY - 5, w = width + 10, h = height + 10;
    VWB_Bar(x, y, w, h, 23);
    VWB_Hlin(x, x + w, y, 19);
    VWB_Vlin(y, y + h, x, 19);
    VWB_Hlin(x, x + w, y + h, 0);
    VWB_Vlin(y, y + h, x + w, 0);
    SETFONTCOLOR(0, 23);
    US_Print(text);
    VH_UpdateScreen();
}
void RestoreViewScoresItem() {}
void DoJukebox() {}
bool DebugKeys()
{
    return false;
}

// PLACEHOLDER: palette shifts, music, background noise, demos and the play screen's border.
void ClearPaletteShifts() {}
void UpdatePaletteShifts() {}
void FinishPaletteShifts() {}
void StartBonusFlash() {}
void StartDamageFlash(int) {}
void StartMusic() {}
int StopMusic()
{
    return 0;
}
void ContinueMusic(int) {}
void PL_BackgroundNoise() {}
bool demoplayback = false;
void FinishDemoRecord() {}
void DrawPlayBorderSides() {}

// PLACEHOLDER: the player's weapons, damage and status bar.
objstruct* LastAttacker;
objstruct* killerobj;
const weaponinfo_t weapinfo[9] = {{99}, {99}, {99}, {99}, {99}, {99}, {99}, {99}, {99}};

void TakeDamage(int points, objstruct* attacker, damagetype)
{
    gamestate.health = int16_t(std::max(0, gamestate.health - points));
    LastAttacker = attacker;
}
void ResetWeapons() {}
void GiveKey(int key)
{
    gamestate.keys = int16_t(gamestate.keys | (1 << key));
}
void GiveWeapon(int) {}
void HealthMeter_Reset() {}
void TimeWarp_SetEnabled(bool enabled)
{
    gamestate.timewarp.enabled = enabled;
}
void TimeWarp_Update() {}
void TaserAtk_UpdateWeaponRaise() {}
void WeaponShudder_UpdatePhysics() {}
void Lid_UpdateState() {}
void EmpAtk_UpdateRecharge() {}
void StatusDrawFace(unsigned int) {}
void DrawFace() {}
void DrawHealth() {}
void DrawLevel() {}
void DrawAmmo() {}
void DrawKeys() {}
void DrawWeapon() {}
void DrawScore() {}
void DrawCoins() {}
namespace Oxygen {
void reset() {}
void give(int) {}
int maxAmount()
{
    return 100;
}
void useOverTime(int) {}
} // namespace Oxygen

// PLACEHOLDER: the actors. Each spawn leaves a still actor of its class in
// `newobj`, shootable, facing the map code's direction.
static void PlaceholderSpawn(classtype cls, int x, int y, int dir)
{
    SpawnNewObj(unsigned(x), unsigned(y), &s_dummyobj);
    newobj->obclass = cls;
    newobj->flags |= FL_SHOOTABLE;
    newobj->dir = dir >= 0 && dir < 8 ? dirtype(dir * 2) : nodir;
    newobj->temp1 = int16_t(dir);  // the raw direction, -1 for snoozing
}
static classtype EnemyClass(enemy_t kind)
{
    static constexpr classtype kClass[] = {guardobj, officerobj, ssobj, dogobj, pigobj, mutantobj, mlbgobj,
                                           trashcanobj};
    return kClass[kind];
}
void SpawnStand(enemy_t kind, int x, int y, int dir)
{
    PlaceholderSpawn(EnemyClass(kind), x, y, dir);
}
void SpawnPatrol(enemy_t kind, int x, int y, int dir)
{
    PlaceholderSpawn(EnemyClass(kind), x, y, dir);
    newobj->active = ac_yes;
}
void SpawnAngel(int x, int y) { PlaceholderSpawn(angelobj, x, y, 0); }
void SpawnDeadGuard(int x, int y) { PlaceholderSpawn(inertobj, x, y, 0); }
void SpawnEnemyEntry(int x, int y) { PlaceholderSpawn(enemyentryobj, x, y, 0); }
void SpawnRavelle(int x, int y) { PlaceholderSpawn(ravelleobj, x, y, 0); }
void SpawnDruvek(int x, int y) { PlaceholderSpawn(druvekobj, x, y, 0); }
void SpawnTillock(int x, int y) { PlaceholderSpawn(tillockobj, x, y, 0); }
void SpawnToxicPool(int x, int y) { PlaceholderSpawn(inertobj, x, y, 0); }
void SpawnMetalBlock(int, int x, int y) { PlaceholderSpawn(metalblockobj, x, y, 0); }
void SpawnSteelArrow(int, int x, int y) { PlaceholderSpawn(arrowobj, x, y, 0); }
void SpawnPortal(int, int x, int y) { PlaceholderSpawn(portalobj, x, y, 0); }
statetype* TrashCan_States(int)
{
    return &s_dummyobj;
}
void CorvaneVoice_Spawn()
{
    GetNewActor();
    newobj->obclass = corvaneobj;
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
}
namespace VeltraneContainer {
static int spawned = 0;
void spawnStand(int x, int y, int) { PlaceholderSpawn(veltranecontobj, x, y, 0); ++spawned; }
int spawnCount() { return spawned; }
int left() { return spawned; }
} // namespace VeltraneContainer
namespace VeltraneSoldier {
void spawnStand(int x, int y, int) { PlaceholderSpawn(veltranesoldierobj, x, y, 0); }
}
namespace RocketSoldier {
void spawnStand(int x, int y, int) { PlaceholderSpawn(rocketsoldierobj, x, y, 0); }
}
namespace VeltraneBatch {
void spawn(int x, int y) { PlaceholderSpawn(veltranesoldierobj, x, y, 0); }
}
namespace Ninja {
void spawnStand(int x, int y, int dir) { PlaceholderSpawn(ninjaobj, x, y, dir); }
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(ninjaobj, x, y, dir); newobj->active = ac_yes; }
} // namespace Ninja
namespace BowNinja {
void spawnStand(int x, int y, int dir) { PlaceholderSpawn(bowninjaobj, x, y, dir); }
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(bowninjaobj, x, y, dir); newobj->active = ac_yes; }
} // namespace BowNinja
namespace Spotlight {
void spawnPatrol(int x, int y, int dir) { PlaceholderSpawn(inertobj, x, y, dir); }
}
namespace BlinkingLights {
bool enabled()
{
    return (GetFeatureFlags() & 0x100) != 0;
}
void spawnObject()
{
    GetNewActor();
    newobj->state = &s_dummyobj;
    newobj->flags = FL_NEVERMARK;
}
} // namespace BlinkingLights
void Portal_ProcessPendingTransport() {}
void PL_GasAttack() {}
void PL_ResetGasAttack() {}
void Brassick_UpdateTimer() {}
void EmpBlackOut_Update() {}
void EmpBlackOut_End() {}
bool AnyActor_IsReg(int)
{
    return false;
}
const AnyActor_Reg_t* AnyActor_GetReg(int)
{
    return nullptr;
}

// PLACEHOLDER: the actors' routine, doing what the play code relies on: the
// object's looping sound stops and its sounds stop following it.
void Object_StopSoundPosChannel(objstruct* ob)
{
    if (ob->soundPosChannel > 0) {
        SD_StopChannel(ob->soundPosChannel - 1);
        ob->soundPosChannel = 0;
    }
    ClearObjectSoundLoc(static_cast<int>(ob - objlist) + 1);
}
