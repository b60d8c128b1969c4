// The player's weapon over the 3D view: a sprite scaled to the view's height
// at the bottom centre, bobbing and shaken, darkened by the light where the
// player stands. Hot path: runs every frame; allocates nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "actors/tq_drone.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

namespace {

overlayseam::ShadeFn playerShade = LT_GetShadePlayer;

// The overlay is never darker than this, however dark the player's place.
constexpr int kMinShade = 64;
constexpr int kFlickerTics = 12;  // each of the fire bow's two frames
constexpr int kBlinkTics = 24;    // each of the drone bow's two frames

inline int Word(const byte* p) { return p[0] | p[1] << 8; }

} // namespace

void overlayseam::SetPlayerShade(ShadeFn fn) { playerShade = fn ? fn : LT_GetShadePlayer; }

int AnimateShockerWeapon(int shapenum, bool queryOnly)
{
    switch (shapenum) {
    case SPR_BOWFIRE_ATK2: {
        int32_t t = gamestate.shocker_tics;
        if (!queryOnly)
            t = gamestate.shocker_tics += tics;
        if (t < kFlickerTics)
            return SPR_BOWFIRE_ATK2;
        if (t < 2 * kFlickerTics)
            return SPR_BOWFIRE_ATK1;
        if (!queryOnly)
            gamestate.shocker_tics = 0;
        return SPR_BOWFIRE_ATK2;
    }
    case SPR_DRONEBOW_READY:
        return (gamestate.TimeCount / kBlinkTics) % 2 == 0 ? SPR_DRONEBOW_READY : SPR_DRONEBOW_READY_ANIM;
    default:
        // Any other shape restarts the fire bow's flicker.
        if (!queryOnly)
            gamestate.shocker_tics = 0;
        return shapenum;
    }
}

void SimpleScaleShape(int xcenter, int shapenum, int height, int upperedge_offset)
{
    gamestate.visplayershade = kMinShade;
    gamestate.visplayersegmenttiles = 8;
    // NOTE: the height is signed: the bob and the shudder can take it below
    // zero, which draws nothing rather than a sprite of some huge size.
    if (height <= 0)
        return;
    VX_ASSERT(shapenum >= 0 && shapenum < PMSoundStart - PMSpriteStart);
    if (PM_GetSpriteSize(shapenum) == 0)
        return;  // a shape the data set leaves out
    const int shade = Drone::checkType(camobj) ? 255 : std::max(kMinShade, playerShade(0));

    // The page was checked at start-up: its columns and posts stay inside it.
    const byte* page = PM_GetSprite(shapenum);
    const int leftpix = Word(page), rightpix = Word(page + 2);
    const int scale = height / 2;
    const int pixheight = scale * 2;
    const int actx = xcenter - scale;
    const int upperedge = viewheight / 2 - scale + upperedge_offset;

    for (int i = leftpix; i <= rightpix; i++) {
        int x0 = ((i * pixheight) >> 6) + actx;
        int x1 = (((i + 1) * pixheight) >> 6) + actx;
        if (x0 >= viewwidth)
            break;
        if (x1 <= x0 || x1 <= 0)
            continue;
        x0 = std::max(x0, 0);
        const bool lastColumn = x1 > viewwidth;
        x1 = std::min(x1, viewwidth);

        for (const byte* post = page + Word(page + 4 + 2 * (i - leftpix)); Word(post) != 0; post += 6) {
            const int end = Word(post) / 2;
            const int newstart = static_cast<int16_t>(Word(post + 2));
            const int start = Word(post + 4) / 2;
            for (int j = start; j < end; j++) {
                int y0 = ((j * pixheight) >> 6) + upperedge;
                int y1 = (((j + 1) * pixheight) >> 6) + upperedge;
                if (y1 <= y0 || y1 <= 0)
                    continue;
                y0 = std::max(y0, 0);
                const bool lastRow = y1 > viewheight;
                y1 = std::min(y1, viewheight);
                // One shaded value for the whole block of the texel.
                const byte value = VBufLightTable[shade][page[newstart + j]];
                for (int y = y0; y < y1; y++)
                    std::memset(vbuf.pix + y * vbuf.pitch + x0, value, size_t(x1 - x0));
                if (lastRow)
                    break;
            }
        }
        if (lastColumn)
            break;
    }
}

void DrawPlayerWeapon()
{
    if (Drone::checkType(camobj)) {
        SimpleScaleShape(viewwidth / 2, SPR_DRONECAM, viewheight + 1, 0);
    } else if (gamestate.weapon != wp_none) {
        const statetype* st = player->state;
        int shape;
        if (st && st->getshape)
            shape = st->getshape(player);
        else if (st && st->shapenum != 0)
            shape = st->shapenum;
        else
            shape = weapinfo[gamestate.weapon].weaponscale + gamestate.weaponframe;
        shape = AnimateShockerWeapon(shape, false);

        // The bob scales the sprite about the view's middle row; the
        // shudder moves it sideways and down and scales it.
        const Phys_Particle_t& shudder = gamestate.weaponshudder.particle;
        const int x = viewwidth / 2 - 10 + gamestate.bobber2 + ((shudder.pos.v[0] + shudder.jitterPos.v[0]) >> 16);
        const int height = viewheight + 1 + gamestate.bobber + (shudder.pos.v[2] >> 16);
        const int lift = std::max(0, (shudder.pos.v[1] + shudder.jitterPos.v[1]) >> 16);
        SimpleScaleShape(x, shape, height, lift);
    }
    if (demorecord || demoplayback)
        SimpleScaleShape(viewwidth / 2, SPR_DEMO, viewheight + 1, 0);
}

void HUD_CheckSwitch()
{
    if (viewsize == 21 && gamestate.weapon != wp_none && Keyboard[SDLK_TAB])
        ShowActStatus();
}

int WallMidY(int ywcount, int bot)
{
    // In 32 bits, wrapping as the stored heights expect.
    const uint32_t h = static_cast<uint32_t>(bot) * static_cast<uint32_t>(camobj->heightoff) + 65536u;
    return static_cast<int32_t>(static_cast<uint32_t>(ywcount) * h) >> 16;
}
