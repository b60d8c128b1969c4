// The status bar's fields, drawn from latched pictures over the bar's
// background: floor, score, face, health, ammunition with the quiver, the
// current weapon and the keys.
#pragma once

#include <cstdint>

namespace HudConfig {
enum e : int32_t { score, armor, atm, max };
}

// One status-bar layout: its background picture and the number its score field shows.
struct HudConfigData_t {
    int statusBarPic;
    int32_t* scoreField;
    int scoreFieldWidth;
};
extern const HudConfigData_t hudConfigData[HudConfig::max];
// The layout in use; stays at score in play.
extern HudConfig::e hudconfig;

// A field position is (x in columns of 8 bar pixels, y in bar pixels).
void StatusDrawPic(unsigned x, unsigned y, unsigned picnum);
void StatusDrawFace(unsigned picnum);
// `number` right-aligned in `width` columns; wider numbers lose their leading digits.
void LatchNumber(int x, int y, unsigned width, int number);

// Each redraws one field; nothing above view size 20 while a game runs.
void DrawFace();
void DrawHealth();
void DrawLevel();
void DrawScore();
void DrawAmmo();
void DrawQuiver();
void DrawWeapon();
void DrawKeys();
// The score layout has no coin field.
void DrawCoins();

namespace statusbarseam {
// Where StatusDrawPic sends its pictures: the latch blitter in the game, a
// recorder in tests (picture chunk, screen x with scxtrans, screen y).
// nullptr restores the blitter.
using Blit = void (*)(unsigned picnum, int scx, int scy);
void SetBlit(Blit blit);
} // namespace statusbarseam
