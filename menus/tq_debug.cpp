// The debug keys: while the debug chord is held, one letter key carries out
// one command. Development aids; nothing here runs in ordinary play.
#include "menus/tq_debug.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "menus/tq_menu.h"
#include "play/tq_act1.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "player/tq_statusbar.h"
#include "render/tq_draw.h"

#include "debug_names.inc"

const char* SD_SoundName(int sound)
{
    return sound >= 0 && sound < NUMSOUNDNAMES ? soundnames_str[sound] : "?";
}

namespace {

constexpr int kNumWeapons = 9;

// The answer typed after a prompt printed 6 pixels below the window's top
// line; false when cancelled.
bool Ask(int w, int h, const char* prompt, int maxchars, int& value)
{
    CenterWindow(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    PrintY = static_cast<word>(PrintY + 6);
    US_Print(prompt);
    VH_UpdateScreen();
    char answer[8] = {};
    // answer holds 8 bytes with its terminator, so maxchars must stay below 8; the callers here
    // pass 1 or 2.
    if (!US_LineInput(PrintX, PrintY, answer, nullptr, true, maxchars, 0))
        return false;
    // Text that is not a number reads as 0, so the caller has to check the range itself.
    value = std::atoi(answer);
    return true;
}

// Blocks until the message is acknowledged. The text is chosen before the call, so a caller that
// flips a setting afterwards must pass the wording for the state to come.
void Tell(int w, int h, const char* text)
{
    CenterWindow(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    US_PrintCentered(text);
    VH_UpdateScreen();
    IN_Ack();
}

void PrintHex(const char* label, unsigned value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%.8X", label, value);
    US_Print(text);
}

void PrintNumber(const char* label, unsigned long value)
{
    US_Print(label);
    US_PrintUnsigned(value);
}

void ShowPosition()
{
    CenterWindow(14, 6);
    const objtype* ob = camobj;
    // The clamped copies serve as array indices below, so an actor off the map cannot index past
    // the tables; the tile numbers printed are the unclamped ones.
    const int tx = std::clamp<int>(ob->tilex, 0, MAPSIZE - 1), ty = std::clamp<int>(ob->tiley, 0, MAPSIZE - 1);
    const uint32_t x = static_cast<uint32_t>(ob->x), y = static_cast<uint32_t>(ob->y);
    // Positions are 16.16 fixed point, and the bracketed number is the fraction: 1933312 is 29 *
    // 65536 + 32768, so it prints as 1933312 (32768), half way through tile 29.
    PrintNumber("x:", x);
    PrintNumber(" (", x % 65536);
    PrintNumber(")\ny:", y);
    PrintNumber(" (", y % 65536);
    PrintNumber(")\nA:", static_cast<uint16_t>(ob->angle));
    PrintNumber(" X:", static_cast<unsigned>(ob->tilex));
    PrintNumber(" Y:", static_cast<unsigned>(ob->tiley));
    PrintNumber("\n1:", tilemap[tx][ty]);
    const ActorCell cell = actorat[tx][ty];
    PrintHex(" 2:", cell.raw());
    PrintNumber("\nf 1:", ob->areanumber);
    // The map planes are flat and row by row, y * MAPSIZE + x, whereas tilemap, actorat and
    // spotvis are indexed [x][y]. Mixing the two orders reads the mirrored tile.
    PrintNumber(" 2:", mapsegs[1][ty * MAPSIZE + tx]);
    const objtype* there = cell.object();
    // One field with two meanings: the flags of the actor on the tile if there is one, otherwise
    // whether the tile is marked in spotvis.
    PrintNumber(" 3:", there ? there->flags : spotvis[tx][ty]);
    PrintNumber(" 4:", mapsegs[2][ty * MAPSIZE + tx]);
    VH_UpdateScreen();
    IN_Ack();
}

void FreeItems()
{
    CenterWindow(12, 3);
    US_PrintCentered("Free items!");
    VH_UpdateScreen();
    GivePoints(100000);
    HealSelf(99);
    for (int w = 0; w < kNumWeapons; ++w) {
        gamestate.haveweapon[w] = true;
        // The limit is raised before the ammunition is set, since the next line fills up to the
        // new limit.
        gamestate.ammolimit[w] = static_cast<int16_t>(weapinfo[w].ammolimit3);
        gamestate.ammo[w] = gamestate.ammolimit[w];
    }
    // 8 is the last index of the kNumWeapons weapons handed out above.
    GiveWeapon(8);
    DrawAmmo();
    IN_Ack();
}

// Returns true when the prompt is cancelled or the entry refused, and false once the new border
// has been drawn; DebugKeys passes that result straight on.
bool BorderKey()
{
    int entry = 0;
    if (!Ask(20, 3, " Border color (0-56): ", 2, entry))
        return true;
    const int colour = DebugRules::BorderColour(entry);
    if (colour < 0)
        return true;
    bordercol = static_cast<byte>(colour);
    // 127 is what BorderColour gives for entry 0, and for 57 to 99. With that colour the status
    // bar's border is redrawn as well as the play border.
    if (bordercol == 127)
        DrawStatusBorder(bordercol);
    DrawPlayBorder();
    return false;
}

} // namespace

// ---- The rules, apart from their screens ----------------------------------

namespace DebugRules {

// Rotates the entries so that 0 lands on 31: 0 to 29 give 31 to 60, 30 to 56 give 4 to 30, and 57
// to 99 fall back to 31. The final step turns that into a palette index, so entry 5 becomes 36 and
// then 147. The largest result is 243, which fits the byte BorderKey stores; -1 marks a refused
// entry.
int BorderColour(int entry)
{
    int value;
    if (entry < 0 || entry > 99)
        return -1;
    if (entry < 30)
        value = entry + 31;
    else if (entry <= 56)
        value = entry - 26;
    else
        value = 31;
    return value * 4 + 3;
}

// Cycles 0, 1, 2 and back to 0; an unexpected value also goes to 0.
int NextGodMode(int from)
{
    return from == 0 ? 1 : from == 1 ? 2 : 0;
}

// Takes the mode being left and names the one being entered, so it must be called before godmode
// is advanced with NextGodMode.
const char* GodModeText(int from)
{
    return from == 0 ? "God mode ON" : from == 1 ? "God (no flash)" : "God mode OFF";
}

std::string ScreenshotName()
{
    char name[16];
    // The first unused number wins, so a gap left by a deleted picture is filled again. When all
    // thousand names are taken the last one is returned, and saving under it replaces that
    // picture.
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "WSHOT%03d.BMP", i);
        std::error_code ec;
        // The error_code overload does not throw; a failed query reports false and the name is
        // taken as free.
        if (!std::filesystem::exists(name, ec))
            return name;
    }
    return "WSHOT999.BMP";
}

// Steps are clamped to 0 and last, so from page 4 the ten-page step back lands on 0. Unknown keys
// keep the page, which lets the browser simply redraw.
int BrowserPage(int page, int key, int last, int spriteStart, int soundStart)
{
    switch (key) {
    case SDLK_w: return 0;
    case SDLK_s: return spriteStart;
    case SDLK_d: return soundStart;
    case SDLK_RIGHT: return std::min(page + 1, last);
    case SDLK_LEFT: return std::max(page - 1, 0);
    case SDLK_n: return std::min(page + 10, last);
    case SDLK_b: return page - 10 < 0 ? 0 : page - 10;
    default: return page;
    }
}

bool SaveSprite(int shape, const char* name)
{
    // The sprite range is the gap between the two start pages; a shape outside it or without image
    // data fails before a surface is created.
    if (shape < 0 || shape >= PMSoundStart - PMSpriteStart || !PMSprites || !PMSprites[shape])
        return false;
    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 8, 0, 0, 0, 0);
    if (!surf)
        return false;
    // An 8-bit surface stores palette indices, so without the game's palette the saved file would
    // have the wrong colours.
    SDL_SetColors(surf, gamepal, 0, 256);
    const byte* image = PMSprites[shape];  // column-major
    bool ok = SDL_LockSurface(surf) == 0;
    if (ok) {
        // Turns columns into rows: the texel at x 2, y 5 is image[133] and goes to row 5, column
        // 2. Rows are pitch bytes apart, which may be more than 64.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                static_cast<byte*>(surf->pixels)[y * surf->pitch + x] = image[x * 64 + y];
        SDL_UnlockSurface(surf);
        ok = SDL_SaveBMP(surf, name) == 0;
    }
    // Reached whether or not locking or saving worked, so the surface is released on both paths.
    SDL_FreeSurface(surf);
    return ok;
}

} // namespace DebugRules

// ---- Screens ----------------------------------------------------------------

void CountObjects()
{
    CenterWindow(17, 7);
    // Counts the slots up to the end of the list, including those with shapenum -1, which the loop
    // below leaves out of the in-use figure.
    const int total = static_cast<int>(laststatobj - statobjlist);
    int inUse = 0;
    for (const statobj_t* s = statobjlist; s < laststatobj; ++s)
        if (s->shapenum != -1)
            ++inUse;
    PrintNumber("Total statics :", total);
    // The end of the list as its index: an identifier that stays the same from run to run.
    PrintHex("\nlaststatobj=", static_cast<unsigned>(total));
    PrintNumber("\nIn use statics:", inUse);
    PrintNumber("\nDoors         :", doornum);
    int actors = 0, active = 0;
    // Starts after the player, who is therefore not counted among the actors.
    for (const objtype* ob = player ? player->next : nullptr; ob; ob = ob->next) {
        ++actors;
        if (ob->active != ac_no)
            ++active;
    }
    PrintNumber("\nTotal actors  :", actors);
    PrintNumber("\nActive actors :", active);
    VH_UpdateScreen();
    IN_Ack();
}

// Draws two maps side by side at two pixels a tile: on the left what occupies a tile, on the right
// the low byte of its raw actor cell. Tile (10, 5) appears at (52, 26) and at (180, 26).
void BasicOverhead()
{
    for (int x = 0; x < MAPSIZE; ++x)
        for (int y = 0; y < MAPSIZE; ++y) {
            const ActorCell cell = actorat[x][y];
            VWB_Bar(160 + 2 * x, 16 + 2 * y, 2, 2, cell.raw() & 0xFF);

            int colour = 0;
            const objtype* ob = cell.object();
            // The order decides the colour: a shootable actor comes first, then a marker, then
            // spotvis. An actor that is not shootable can still show the spotvis colour.
            if (ob && (ob->flags & FL_SHOOTABLE)) {
                colour = 72;
            } else if (cell.isMarker()) {
                const unsigned code = cell.marker();
                // Plane 0 is checked before the marker code, so tile 98 gets its own colour
                // whatever the code is. A code above 255 on another tile stays 0.
                if (mapsegs[0][y * MAPSIZE + x] == 98)
                    colour = 171;
                else if (code <= 127)
                    colour = 154;
                else if (code <= 255)
                    colour = 146;
            } else if (spotvis[x][y]) {
                colour = 111;
            }
            VWB_Bar(32 + 2 * x, 16 + 2 * y, 2, 2, colour);
        }
    // Must follow the tile loop, which paints each tile's square and would cover these marks. The
    // player is drawn last and so stays visible on top of an item.
    for (const statobj_t* s = statobjlist; s < laststatobj; ++s)
        if (s->shapenum != -1 && (s->flags & FL_BONUS) && s->itemnumber >= 21 && s->itemnumber <= 24 &&
            TileInMap(s->tilex, s->tiley))
            VWB_Bar(32 + 2 * s->tilex, 16 + 2 * s->tiley, 2, 2, 4);
    if (player && TileInMap(player->tilex, player->tiley))
        VWB_Bar(32 + 2 * player->tilex, 16 + 2 * player->tiley, 2, 2, 15);
    VH_UpdateScreen();
    IN_Ack();
}

void PictureGrabber()
{
    const std::string name = DebugRules::ScreenshotName();
    // Saved before Tell opens its window, so the message is not in the picture.
    SDL_SaveBMP(screen.swsurf, name.c_str());
    Tell(18, 2, "Screenshot taken");
}

// ---- The page-file browser -----------------------------------------------------

namespace {

// The wall column ShapeTestScalePost draws: its screen column, its 64
// texels and the row its top is measured from.
int postx;
const byte* postsource;
int posttop;

// Page numbers run through walls, sprites and then sounds. The sound branch indexes soundnames_str
// unchecked and relies on ShapeTest's upper limit to stay inside it; sprites past NUMSPRITES are
// shown without a name.
void DescribePage(int page)
{
    char text[128];
    if (page < PMSpriteStart) {
        std::snprintf(text, sizeof text, " Page #%d (Wall)", page);
    } else if (page < PMSoundStart) {
        const int shape = page - PMSpriteStart;
        if (shape < NUMSPRITES)
            std::snprintf(text, sizeof text, " Page #%d (Sprite)\n SpriteNum: %d\n ID: %s", page, shape,
                          spritestrs[shape]);
        else
            std::snprintf(text, sizeof text, " Page #%d (Sprite)\n SpriteNum: %d", page, shape);
    } else {
        const int sound = page - PMSoundStart;
        std::snprintf(text, sizeof text, " Soundname #%d (Sound)\n ID: %s", sound, soundnames_str[sound]);
    }
    US_Print(text);
    // Sound entries can be numbered beyond the chunks in the file, and PMPages must not be read
    // for those.
    if (page < ChunksInFile) {
        // The page's place in the page file: the same from run to run.
        std::snprintf(text, sizeof text, "\n Address: 0x%08X", static_cast<unsigned>(PMPages[page] - PMPages[0]));
        US_Print(text);
    }
}

void DrawWallPage(int page)
{
    const int s = static_cast<int>(scaleFactor);
    const byte* texture = PM_GetTexture(page);
    // Window positions are scaled to screen pixels and then made relative to the view's corner,
    // because ShapeTest has already offset vbuf to that corner.
    const int x0 = (WindowX + WindowW * 3 / 8) * s - viewscreenx;
    posttop = (WindowY + WindowH / 8) * s - viewscreeny;
    for (int u = 0; u < 64; ++u)
        for (int k = 0; k < s; ++k) {
            postx = x0 + u * s + k;
            postsource = texture + u * 64;
            // s * 256 makes the post 64 * s rows tall, matching the s screen columns drawn per
            // texel column, so the texture stays square.
            ShapeTestScalePost(s * 256);
        }
}

void DrawSpritePage(int shape)
{
    const int s = static_cast<int>(scaleFactor);
    const int height = s * 64;
    const int xcenter = (WindowX + WindowW / 2) * s - viewscreenx;
    const int top = (WindowY + WindowH / 8) * s - viewscreeny;
    // The last argument is the distance from where a shape centred in the view would start to the
    // wanted top row.
    SimpleScaleShape(xcenter, shape, height, top - (viewheight / 2 - height / 2));
}

} // namespace

// Draws one column from the bottom up, 2 * h rows ending at posttop. The shared postx, postsource
// and posttop must be set first, and vbuf must point at the locked view; a missing source or a
// column outside the view draws nothing.
void ShapeTestScalePost(int wallheight)
{
    const int h = wallheight / 8;
    if (!postsource || postx < 0 || postx >= viewwidth)
        return;
    // lift is added to mid and taken off again in both loop bounds, so the rows covered do not
    // depend on its value.
    const int lift = WallMidY(h, -1);
    const int mid = posttop + lift;  // the column's top lands on posttop
    const int top = mid - lift;
    const int gain = h < 1 ? 100 : h;
    int texel = 63, step = gain;
    for (int y = mid + 2 * h - lift - 1; y >= top && texel >= 0; --y) {
        const byte colour = postsource[texel];
        // Rows outside the view and texels of colour 255 are not written, but the stepping below
        // still runs, so clipping does not shift the texture.
        if (y >= 0 && y < viewheight && colour != 255)
            VBufWritePix(vbuf, y * vbuf.pitch + postx, 255, colour);
        // Each row uses up 32 and each texel supplies h, so 2 * h rows cover 64 texels. At h 64
        // the step goes 64, 32, 0 and the texel changes every second row; at small h the inner
        // loop skips several texels at once.
        step -= 32;
        while (step <= 0 && texel >= 0) {
            --texel;
            step += gain;
        }
    }
}

void ShapeTest()
{
    // The last page is the last named sound, which keeps DescribePage's lookup in range.
    const int last = PMSoundStart + NUMSOUNDNAMES - 1;
    // The loop repoints the shared vbuf on each pass, so the caller's value is kept here and put
    // back on leaving.
    const VBuf_t saved = vbuf;
    CenterWindow(30, 16);
    int page = 0;
    for (;;) {
        US_ClearWindow();
        DescribePage(page);
        vbuf = VBufLockSurface();
        if (vbuf.start) {
            // From here drawing coordinates count from the view's corner, as both page drawers
            // expect.
            vbuf = VBufOffset(vbuf, viewscreeny * vbuf.pitch + viewscreenx);
            // Pages beyond the chunks in the file have no image to read, and sound pages get just
            // their text.
            if (page < PMSpriteStart && page < ChunksInFile)
                DrawWallPage(page);
            else if (page < PMSoundStart && page < ChunksInFile)
                DrawSpritePage(page - PMSpriteStart);
            vbuf = VBufUnlockSurface();
        }
        VH_UpdateScreen();

        const int key = IN_DebugUserInput();
        if (key == SDLK_ESCAPE)
            break;
        // Acts on the current page without turning it: a sprite is written to a bitmap named after
        // its shape number, a sound is played, and a wall page does nothing.
        if (key == SDLK_p) {
            if (page >= PMSpriteStart && page < PMSoundStart) {
                char name[20];
                const int shape = page - PMSpriteStart;
                std::snprintf(name, sizeof name, "spr%04d.bmp", shape);
                DebugRules::SaveSprite(shape, name);
            } else if (page >= PMSoundStart) {
                SD_PlaySound(static_cast<soundnames>(page - PMSoundStart));
            }
            continue;
        }
        page = DebugRules::BrowserPage(page, key, last, PMSpriteStart, PMSoundStart);
    }
    vbuf = saved;
    // A sound started from the browser may still be playing when it closes.
    SD_StopDigitized();
}

// ---- The keys ---------------------------------------------------------------------

bool DebugKeys()
{
    // The keys are tested in a fixed order and most branches return, so with several held the
    // earliest test wins. True comes back after commands that leave a window up; false means no
    // returning command matched, the border was redrawn, or h or l ran.
    if (Keyboard[SDLK_b])
        return BorderKey();
    if (Keyboard[SDLK_c]) {
        CountObjects();
        return true;
    }
    if (Keyboard[SDLK_d]) {
        // The wording is picked before the flip, so it tests the old value; the v and n commands
        // flip first and test the new one.
        Tell(22, 2, fpscounter ? "Velkan's FPS Counter OFF" : "Velkan's FPS Counter ON");
        fpscounter = !fpscounter;
        return true;
    }
    if (Keyboard[SDLK_e])
        playstate = ex_completed;  // and the keys below are looked at too
    if (Keyboard[SDLK_f]) {
        ShowPosition();
        return true;
    }
    if (Keyboard[SDLK_g]) {
        Tell(12, 2, DebugRules::GodModeText(godmode));
        godmode = DebugRules::NextGodMode(godmode);
        return true;
    }
    if (Keyboard[SDLK_v]) {
        previewmode = !previewmode;
        Tell(16, 2, previewmode ? "Preview mode ON" : "Preview mode OFF");
        return true;
    }
    if (Keyboard[SDLK_a]) {
        Tell(16, 2, notargetmode ? "Notarget mode OFF" : "Notarget mode ON");
        notargetmode = !notargetmode;
        return true;
    }
    if (Keyboard[SDLK_h]) {
        IN_ClearKeysDown();
        TakeDamage(16, nullptr, damagetype(0));
        return false;
    }
    if (Keyboard[SDLK_i]) {
        FreeItems();
        return true;
    }
    if (Keyboard[SDLK_k]) {
        int key = 0;
        // Keys are typed from 1 but passed on from 0. Anything outside 1 to 6 is ignored without a
        // message.
        if (Ask(16, 3, "  Give Key (1-6): ", 1, key) && key >= 1 && key <= 6)
            GiveKey(key - 1);
        return true;
    }
    if (Keyboard[SDLK_l]) {
        // Does not return until the surfaces it finds on the level are stored, and returns at once
        // when the world has no lightmap file.
        LightingMode::run();
        return false;
    }
    if (Keyboard[SDLK_n]) {
        noclip = !noclip;
        Tell(18, 3, noclip ? "No clipping ON" : "No clipping OFF");
        return true;
    }
    if (Keyboard[SDLK_o]) {
        BasicOverhead();
        return true;
    }
    if (Keyboard[SDLK_p]) {
        PictureGrabber();
        return true;
    }
    if (Keyboard[SDLK_q])
        Quit(nullptr);
    if (Keyboard[SDLK_s]) {
        int steps = 0;
        if (Ask(30, 3, " Slow Motion steps (default 14): ", 2, steps) && steps >= 0 && steps <= 50)
            singlestep = steps;
        return true;
    }
    if (Keyboard[SDLK_t]) {
        ShapeTest();
        return true;
    }
    if (Keyboard[SDLK_w]) {
        int level = 0;
        if (Ask(26, 3, "  Warp to which level(1-21): ", 2, level) && level >= 1 && level <= 21) {
            // Level 1 is stored as map 0 and level 21 as map 20. The map number is set together
            // with playstate, and a refused or cancelled entry changes neither.
            gamestate.mapon = static_cast<int16_t>(level - 1);
            playstate = ex_warped;
        }
        return true;
    }
    if (Keyboard[SDLK_x]) {
        Tell(12, 3, "Extra stuff!");
        return true;
    }
    return false;
}
