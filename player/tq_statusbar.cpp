#include "player/tq_statusbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_sd.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "player/tq_agent.h"

const HudConfigData_t hudConfigData[HudConfig::max] = {
    {STATUSBARPIC, &gamestate.score, 6},
    {STATUSBARPIC_ARMOR, &gamestate.armor, 6},
    {STATUSBARPIC_ATM, &gamestate.atmcoins, 6},
};
HudConfig::e hudconfig = HudConfig::score;

namespace {

statusbarseam::Blit blitFn = nullptr;

// Where the bar's pixel (0, 0) lies: x on a column of 8 screen pixels.
int BarLeft()
{
    return (screen.w - 320 * static_cast<int>(scaleFactor)) / 16 * 8;
}

int BarRow(unsigned y)
{
    return screen.h - static_cast<int>(scaleFactor) * (40 - static_cast<int>(y));
}

// Fields are not drawn over the full-screen and cinematic views.
bool Hidden()
{
    return ingame && viewsize > 20;
}

// The current weapon's slot, -1 with none in hand (a death sets none): then
// the ammunition shows 0 and the weapon field keeps its picture.
int WeaponSlot()
{
    return gamestate.weapon >= 0 && gamestate.weapon < wp_max ? gamestate.weapon : -1;
}

int CurrentAmmo()
{
    const int slot = WeaponSlot();
    return slot < 0 ? 0 : gamestate.ammo[slot];
}

} // namespace

void statusbarseam::SetBlit(Blit blit)
{
    blitFn = blit;
}

void StatusDrawPic(unsigned x, unsigned y, unsigned picnum)
{
    const unsigned x8 = static_cast<unsigned>(BarLeft() / 8) + x * scaleFactor;
    const int scy = BarRow(y);
    if (blitFn)
        blitFn(picnum, static_cast<int>(x8 * 8) + scxtrans, scy);
    else
        LatchDrawPicScaledCoord(x8, static_cast<unsigned>(scy), picnum);
}

void StatusDrawFace(unsigned picnum)
{
    StatusDrawPic(17, 4, picnum);
}

void LatchNumber(int x, int y, unsigned width, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    unsigned length = static_cast<unsigned>(std::strlen(text));
    unsigned column = static_cast<unsigned>(x);
    while (width > length) {
        StatusDrawPic(column++, static_cast<unsigned>(y), N_BLANKPIC);
        width--;
    }
    // Only the last `width` characters fit.
    for (unsigned i = length - width; i < length; i++)
        StatusDrawPic(column++, static_cast<unsigned>(y), static_cast<unsigned>(text[i] + 61));
}

void DrawFace()
{
    if (Hidden())
        return;
    unsigned pic;
    if (SD_SoundPlaying() == GETGATLINGSND)
        pic = GOTGATLINGPIC;
    else if (gamestate.health <= 0)
        pic = FACE8APIC;
    else if (godmode)
        pic = static_cast<unsigned>(GODMODEFACE1PIC + gamestate.faceframe);
    else
        pic = static_cast<unsigned>(FACE1APIC + 3 * ((100 - gamestate.health) / 16) + gamestate.faceframe);
    StatusDrawFace(pic);
}

void DrawHealth()
{
    if (!Hidden())
        LatchNumber(21, 16, 3, gamestate.health);
}

void DrawLevel()
{
    if (!Hidden())
        LatchNumber(2, 16, 2, mapon == 20 ? 18 : mapon + 1);
}

void DrawScore()
{
    if (Hidden())
        return;
    const HudConfigData_t& row = hudConfigData[hudconfig];
    LatchNumber(6, 16, static_cast<unsigned>(row.scoreFieldWidth), *row.scoreField);
}

void DrawAmmo()
{
    if (Hidden())
        return;
    // The digits sit 5 screen pixels right of their column.
    scxtrans = 5;
    LatchNumber(26, 16, 3, CurrentAmmo());
    scxtrans = 0;
    DrawQuiver();
}

void DrawQuiver()
{
    if (Hidden())
        return;
    const unsigned pic = static_cast<unsigned>(QUIVERPIC1 + std::min(CurrentAmmo(), 8));
    const int scx = BarLeft() + 98 * static_cast<int>(scaleFactor), scy = BarRow(0);
    if (blitFn)
        blitFn(pic, scx + scxtrans, scy);
    else
        VL_LatchToScreenScaledCoord(LatchedPic(pic), scx, scy);
    // The quiver covers the bar's top row, where the bevel's bottom line runs.
    if (viewsize == 20)
        DrawPlayBorder();
}

void DrawWeapon()
{
    if (Hidden())
        return;
    const int slot = WeaponSlot();
    if (slot < 0)
        return;  // no weapon in hand: the field keeps what it showed
    unsigned pic = static_cast<unsigned>(weapinfo[slot].hud_pic);
    if (slot == wp_stickyarrow)
        pic = static_cast<unsigned>(STICKYTIMEDPIC + PlayerStickyMode());
    StatusDrawPic(32, 8, pic);
}

void DrawKeys()
{
    if (Hidden())
        return;
    StatusDrawPic(30, 4, HaveKey(key_gold) ? GOLDKEYPIC : NOKEYPIC);
    StatusDrawPic(30, 20, HaveKey(key_silver) ? SILVERKEYPIC : NOKEYPIC);
    StatusDrawPic(31, 4, HaveKey(key_green) ? GREENKEYPIC : NOKEYPIC);
    StatusDrawPic(31, 20, HaveKey(key_red) ? REDKEYPIC : NOKEYPIC);
}

void DrawCoins()
{
}
