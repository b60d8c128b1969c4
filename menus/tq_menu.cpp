// The menu engine: list menus with a blinking cursor, windows, message
// boxes, the reader of all three input devices, and the menu music.
#include "menus/tq_menu.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "play/tq_autoplay.h"

// Drives the list menus and the small dialogs. HandleMenu is the centre: it polls ReadAnyControl,
// moves the cursor with EraseGun, DrawHalfStep and DrawGun, and ends by returning a row, after
// running that row's own routine if it has one. ReadAnyControl merges keyboard, mouse and joystick
// into one CursorInfo, which the waiting loops and Confirm use too. Text goes through the shared
// print position, window and font colour, so the order of those settings matters. Music functions
// share lastmusic, which lets a pause or a release find the current song's chunk.
const int color_hlite[4] = {MenuColour::deactivated, MenuColour::highlight, 71, 103};
// Both tables are indexed by a row's active value, 0 to 3; SetTextColor picks the table by whether
// the cursor is on the row.
const int color_norml[4] = {MenuColour::deactivated, MenuColour::text, 74, 107};

// The row on which HandleMenu last ended, whichever menu that was; -1 before the first.
int lastitem = -1;
// Tells the next HandleMenu whether to print its starting row again on entry.
int redrawitem = 1;
// 1 while the music is meant to play, 0 while CheckPause has it silenced.
int SoundStatus = 1;
// Number of the song started last, counted from STARTMUSIC. FreeMusic leaves it unchanged.
int lastmusic = 0;

namespace {

constexpr int CursorBlankW = 25, CursorBlankH = 16;
// Pointer or stick deflection that counts as a direction.
constexpr int Deflection = 60;

void PrintRow(CP_iteminfo* item_i, CP_itemtype* items, int which)
{
    // Prints in the current font colour, so SetTextColor has to come first.
    PrintX = static_cast<word>(item_i->x + item_i->indent);
    PrintY = static_cast<word>(item_i->y + which * MenuRowPitch);
    US_Print(items[which].string);
}

void BlankCursor(int x, int y)
{
    VWB_Bar(x - 1, y, CursorBlankW, CursorBlankH, MenuColour::background);
}

// The next active row from `which` in `step` (+1 or -1), wrapping; `which`
// itself when no other row is on.
int NextActiveRow(CP_itemtype* items, int amount, int which, int step)
{
    int row = which;
    for (int n = 0; n < amount; ++n) {
        // Adding amount keeps the sum from going negative: up from row 0 of 5 gives (0 - 1 + 5) %
        // 5 = 4. The loop makes one full round at most, so it ends even when every row is off.
        row = (row + step + amount) % amount;
        if (items[row].active)
            return row;
    }
    return which;
}

// The first active row after `which` whose text starts with `key`, else the
// first such row above it; -1 for none.
int LetterJump(CP_itemtype* items, int amount, int which, char key)
{
    // The current row is not tested, so repeated presses of one letter walk through the rows that
    // share it and wrap to the top.
    for (int i = which + 1; i < amount; ++i)
        if (items[i].active && items[i].string[0] == key)
            return i;
    for (int i = 0; i < which; ++i)
        if (items[i].active && items[i].string[0] == key)
            return i;
    return -1;
}

bool KeyHeld(SDLKey key)
{
    return Keyboard[key];
}

// The direction of a pointer or stick deflection: horizontal wins.
Direction Deflected(int dx, int dy)
{
    // The limit itself is still rest: 60 gives no direction, 61 does. A reading of 80 across and
    // -200 up is dir_East.
    if (dx < -Deflection)
        return dir_West;
    if (dx > Deflection)
        return dir_East;
    if (dy < -Deflection)
        return dir_North;
    if (dy > Deflection)
        return dir_South;
    return dir_None;
}

// Buttons 0-3 from bits 0-3 of a device's reading.
void SetButtons(CursorInfo* ci, int bits)
{
    // Sets all four, so a device's reading replaces the buttons read before it instead of adding
    // to them.
    ci->button0 = (bits & 1) != 0;
    ci->button1 = (bits & 2) != 0;
    ci->button2 = (bits & 4) != 0;
    ci->button3 = (bits & 8) != 0;
}

} // namespace

uint32_t MenuTics()
{
    // Gives 70 tics for every 1000 of the clock. Callers compare unsigned differences between two
    // readings, not the readings themselves.
    return Clock_GetTicks() * 7u / 100u;
}

void MenuFadeOut()
{
    VL_FadeOut(0, 255, 0, 0, 0, 10);
}

void MenuFadeIn()
{
    VL_FadeIn(0, 255, gamepal, 10);
}

void ShootSnd()
{
    SD_PlaySound(SHOOTSND);
}

// ---- HandleMenu ----------------------------------------------------------------

int HandleMenu(CP_iteminfo* item_i, CP_itemtype* items, void (*routine)(int w))
{
    // Expects the menu to be drawn already, as it touches only the rows the cursor visits. Returns
    // the chosen row, or -1 when the player leaves. The optional routine is told the current row
    // on entry, at each blink, after each move and on exit.
    int which = item_i->curpos;
    // Rounds the cursor down to a multiple of 8, so x 30 would become 24; the cursor also sits 2
    // lines above the text of its row.
    const int x = item_i->x & ~7;
    const int basey = item_i->y - 2;
    int y = basey + which * MenuRowPitch;

    VWB_DrawPic(x, y, C_CURSOR1PIC);
    SetTextColor(items + which, 1);
    if (redrawitem)
        PrintRow(item_i, items, which);
    if (routine)
        routine(which);
    VH_UpdateScreen();

    // The first rest after entry is short: the cursor blinks soon.
    int shape = C_CURSOR1PIC;
    uint32_t period = 8;
    uint32_t periodStart = MenuTics();
    IN_ClearKeysDown();

    enum { Stay, Select, Leave } exit = Stay;
    do {
        if (MenuTics() - periodStart > period) {
            periodStart = MenuTics();
            // After the first rest the second shape shows for 8 tics and the first for 70, just
            // over a second per blink.
            if (shape == C_CURSOR1PIC) {
                shape = C_CURSOR2PIC;
                period = 8;
            } else {
                shape = C_CURSOR1PIC;
                period = 70;
            }
            VWB_DrawPic(x, y, shape);
            if (routine)
                routine(which);
            VH_UpdateScreen();
        } else {
            Clock_Delay(5);
        }

        // Polled here so that a pause request also works on the music while a menu is open.
        CheckPause();

        if (LastASCII) {
            char key = LastASCII;
            // Turns lower case into capitals, 'n' (0x6E) into 'N' (0x4E). The comparison is exact,
            // so only rows that begin with a capital can be reached by letter.
            if (key > 0x60)
                key = static_cast<char>(key - 0x20);
            const int hit = LetterJump(items, item_i->amount, which, key);
            if (hit >= 0) {
                EraseGun(item_i, items, x, y, which);
                which = hit;
                DrawGun(item_i, items, x, &y, which, basey, routine);
                // Without this the same key press could be taken for another jump on the next
                // pass.
                IN_ClearKeysDown();
            }
        }

        CursorInfo ci;
        ReadAnyControl(&ci);
        if (ci.dir == dir_North || ci.dir == dir_South) {
            const bool up = ci.dir == dir_North;
            // Must run while which still names the old row, since it prints that row again in the
            // normal colour.
            EraseGun(item_i, items, x, y, which);
            // A half step only toward a neighbour that is on.
            const int neighbour = up ? which - 1 : which + 1;
            if (neighbour >= 0 && neighbour < item_i->amount && items[neighbour].active) {
                // y now holds the half-step position, and DrawGun, given its address, blanks the
                // cursor there before moving on. A wrap or a jump over inactive rows has no half
                // step.
                y += up ? -6 : 6;
                DrawHalfStep(x, y);
            }
            which = NextActiveRow(items, item_i->amount, which, up ? -1 : 1);
            DrawGun(item_i, items, x, &y, which, basey, routine);
            // Sets the repeat rate while a direction is held; letting go ends the wait early.
            TicDelay(20);
        }

        if (ci.button0 || KeyHeld(SDLK_SPACE) || KeyHeld(SDLK_RETURN))
            exit = Select;
        // The keyboard's button 1 is left Alt itself: Alt alone never leaves.
        if (KeyHeld(SDLK_ESCAPE) || (ci.button1 && !KeyHeld(SDLK_LALT)))
            exit = Leave;
    } while (exit == Stay);

    IN_ClearKeysDown();
    if (lastitem != which) {
        // Ending on a different row than last time takes the cursor off, and the next entry prints
        // its row again.
        BlankCursor(x, y);
        SetTextColor(items + which, 1);
        PrintRow(item_i, items, which);
        redrawitem = 1;
    } else {
        redrawitem = 0;
    }
    if (routine)
        routine(which);
    VH_UpdateScreen();

    // Stored on leaving as well as on choosing, so the menu reopens where the cursor was.
    item_i->curpos = static_cast<int16_t>(which);
    lastitem = which;

    if (exit == Leave) {
        SD_PlaySound(ESCPRESSEDSND);
        return -1;
    }
    // The row's routine starts on a faded-out screen and runs to its end before the row is
    // returned, so the caller has to draw its menu again.
    if (items[which].routine) {
        ShootSnd();
        MenuFadeOut();
        items[which].routine(0);
    }
    return which;
}

void DrawGun(CP_iteminfo* item_i, CP_itemtype* items, int x, int* y, int which, int basey, void (*routine)(int w))
{
    // Takes the old cursor position through y and leaves the new one there, so HandleMenu's blink
    // goes on at the right row.
    BlankCursor(x, *y);
    *y = basey + which * MenuRowPitch;
    VWB_DrawPic(x, *y, C_CURSOR1PIC);
    SetTextColor(items + which, 1);
    PrintRow(item_i, items, which);
    if (routine)
        routine(which);
    VH_UpdateScreen();
    SD_PlaySound(MOVEGUN2SND);
}

void EraseGun(CP_iteminfo* item_i, CP_itemtype* items, int x, int y, int which)
{
    // The counterpart of DrawGun, called before it in each move; the pair leaves just one row
    // highlighted.
    BlankCursor(x, y);
    SetTextColor(items + which, 0);
    PrintRow(item_i, items, which);
    VH_UpdateScreen();
}

void DrawHalfStep(int x, int y)
{
    VWB_DrawPic(x, y, C_CURSOR1PIC);
    VH_UpdateScreen();
    SD_PlaySound(MOVEGUN1SND);
    // 8 tics turned back into clock time: 800 / 7 = 114.
    Clock_Delay(8 * 100 / 7);
}

void DrawMenuGun(CP_iteminfo* item_i)
{
    // The 2 lines match HandleMenu's offset. The x is not rounded here, so the two cursors
    // coincide when the menu's x is a multiple of 8.
    VWB_DrawPic(item_i->x, item_i->y + item_i->curpos * MenuRowPitch - 2, C_CURSOR1PIC);
}

void SetTextColor(CP_itemtype* item, int hlight)
{
    // An active value outside 0..3 falls back to the deactivated colour instead of reading past
    // the tables.
    const int active = item->active >= 0 && item->active < 4 ? item->active : 0;
    SETFONTCOLOR(hlight ? color_hlite[active] : color_norml[active], MenuColour::background);
}

void DrawMenu(CP_iteminfo* item_i, CP_itemtype* items)
{
    // PrintX is set once, before the loop; the newline after each row brings it back to WindowX,
    // so both must start at the indent.
    WindowX = PrintX = static_cast<word>(item_i->x + item_i->indent);
    WindowY = PrintY = static_cast<word>(item_i->y);
    WindowW = 320;
    WindowH = 200;

    for (int i = 0; i < item_i->amount; i++) {
        SetTextColor(items + i, item_i->curpos == i);
        PrintY = static_cast<word>(item_i->y + i * MenuRowPitch);
        if (items[i].active) {
            US_Print(items[i].string);
        } else {
            SETFONTCOLOR(MenuColour::deactivated, MenuColour::background);
            US_Print(items[i].string);
            SETFONTCOLOR(MenuColour::text, MenuColour::background);
        }
        US_Print("\n");
    }

    // A window taller than the scaled layout gets the strip below it filled.
    const int f = static_cast<int>(scaleFactor);
    if (f * 200 < screen.h)
        VL_BarScaledCoord(0, f * 200, f * 320, screen.h - f * 200, MenuColour::background);
}

// ---- Input ------------------------------------------------------------------

void ReadAnyControl(CursorInfo* ci)
{
    // The keyboard gives the base reading. The mouse overrides it where it has something to
    // report, and the joystick is asked only if the mouse was idle.
    IN_ReadControl(0, ci);

    bool mouseActive = false;
    // The deflection is the distance from the middle of the screen, which means something only
    // while the pointer is held by the game.
    if (mouseenabled && IN_IsInputGrabbed()) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const Direction dir = Deflected(mx - screen.w / 2, my - screen.h / 2);
        if (dir != dir_None) {
            ci->dir = dir;
            // Recentred only once a direction has been read. Smaller movements therefore add up
            // until they pass the limit, and one push counts once.
            IN_CenterMouse();
            mouseActive = true;
        }
        // Left, right, middle: the wheel is no button here.
        const int buttons = IN_MouseButtons() & 7;
        if (buttons) {
            SetButtons(ci, buttons);
            mouseActive = true;
        }
    }

    if (joystickenabled && !mouseActive) {
        int jx = 0, jy = 0;
        IN_GetJoyDelta(&jx, &jy);
        const Direction dir = Deflected(jx, jy);
        if (dir != dir_None)
            ci->dir = dir;
        const int buttons = IN_JoyButtons();
        if (buttons)
            SetButtons(ci, buttons);
    }
}

void TicDelay(int count)
{
    // Waits at most count tics and returns as soon as no direction is held. It reads the devices
    // at least once, after a first short delay.
    const uint32_t start = MenuTics();
    CursorInfo ci;
    do {
        Clock_Delay(5);
        ReadAnyControl(&ci);
    } while (MenuTics() - start < static_cast<uint32_t>(count) && ci.dir != dir_None);
}

void WaitKeyUp()
{
    // Returns once all four buttons, Space, Return and Escape are up in the same reading. Other
    // keys, such as the y and n of Confirm, are not waited for.
    for (;;) {
        CursorInfo ci;
        ReadAnyControl(&ci);
        if (!(ci.button0 || ci.button1 || ci.button2 || ci.button3 || KeyHeld(SDLK_SPACE) || KeyHeld(SDLK_RETURN) ||
              KeyHeld(SDLK_ESCAPE)))
            return;
        // Polled: a stick button comes up without an event.
        Clock_Delay(5);
    }
}

// ---- Windows and messages ------------------------------------------------------

void DrawOutline(int x, int y, int w, int h, int color1, int color2)
{
    // color2 draws the top and left sides, color1 the bottom and right, which gives the raised or
    // sunken look. The far sides lie at x + w and y + h, one pixel outside a bar of the same size.
    VWB_Hlin(x, x + w, y, color2);
    VWB_Vlin(y, y + h, x, color2);
    VWB_Hlin(x, x + w, y + h, color1);
    VWB_Vlin(y, y + h, x + w, color1);
}

void DrawWindow(int x, int y, int w, int h, int wcolor)
{
    VWB_Bar(x, y, w, h, wcolor);
    DrawOutline(x, y, w, h, MenuColour::edge, MenuColour::deactivated);
}

void DrawStripes(int y)
{
    VWB_Bar(0, y, 320, 22, MenuColour::black);
    VWB_Hlin(0, 319, y + 23, MenuColour::black);
}

void ClearMScreen()
{
    // C_BACKDROPPIC must be cached before this is called.
    VWB_DrawPic(0, 0, C_BACKDROPPIC);
}

void Message(const char* string)
{
    CA_CacheGrChunk(STARTFONT + 1);
    fontnumber = 1;

    word lineW = 0, fontH = 0;
    USL_MeasureString("", &lineW, &fontH);
    // Starts with one line's height, and each newline adds another, so a text without newlines is
    // one line high.
    int h = fontH, widest = 0, width = 0;
    for (const char* s = string; *s; ++s) {
        if (*s == '\n') {
            widest = std::max(widest, width);
            width = 0;
            h += fontH;
        } else {
            const char one[2] = {*s, 0};
            word w, ch;
            USL_MeasureString(one, &w, &ch);
            width += w;
        }
    }
    // Only the last line gets 10 extra pixels, room for the 8-pixel prompt that Confirm blinks
    // after it. Lines of 100 and 95 give a box text width of 105.
    widest = std::max(widest, width + 10);

    // Centred vertically in the caller's window but horizontally on column 160. With WindowH 160
    // and a text 20 high, printing starts at 80 - 10 = 70.
    PrintY = static_cast<word>(WindowH / 2 - h / 2);
    // WindowX is changed too, so that the later lines of the text start at the box's left side. It
    // is not restored.
    PrintX = WindowX = static_cast<word>(160 - widest / 2);
    DrawWindow(PrintX - 5, PrintY - 5, widest + 10, h + 10, MenuColour::text);
    // Drawn over the outline DrawWindow has just made, with the same corners, to give the message
    // box its own colours.
    DrawOutline(PrintX - 5, PrintY - 5, widest + 10, h + 10, MenuColour::black, MenuColour::highlight);
    SETFONTCOLOR(MenuColour::black, MenuColour::text);
    US_Print(string);
    VH_UpdateScreen();
}

int Confirm(const char* string)
{
    // Returns 1 for y or button 0 and 0 for n, Escape or button 1. The box stays on the screen, so
    // the caller has to redraw what was under it.
    Message(string);
    IN_ClearKeysDown();
    // The key or button that brought up the question must be released first, or it could answer it
    // at once.
    WaitKeyUp();

    // The prompt blinks where the text ended.
    const int x = PrintX, y = PrintY;
    uint32_t lastBlink = MenuTics();
    bool shown = false;
    CursorInfo ci;
    do {
        ReadAnyControl(&ci);
        if (MenuTics() - lastBlink >= 10) {
            if (shown) {
                // Wipes the prompt with the box's own colour; it toggles every 10 tics, about
                // seven times a second.
                VWB_Bar(x, y, 8, 13, MenuColour::text);
            } else {
                PrintX = static_cast<word>(x);
                PrintY = static_cast<word>(y);
                US_Print("_");
            }
            VH_UpdateScreen();
            shown = !shown;
            lastBlink = MenuTics();
        } else {
            Clock_Delay(5);
        }
    } while (!KeyHeld(SDLK_y) && !KeyHeld(SDLK_n) && !KeyHeld(SDLK_ESCAPE) && !ci.button0 && !ci.button1);

    // Read before the keys are cleared. If y and n are down together, the answer is yes.
    const int yes = KeyHeld(SDLK_y) || ci.button0;
    if (yes)
        ShootSnd();
    IN_ClearKeysDown();
    // Keeps the answering button from acting on the menu that follows.
    WaitKeyUp();
    SD_PlaySound(yes ? SHOOTSND : ESCPRESSEDSND);
    return yes;
}

// ---- Pictures and music ---------------------------------------------------------

void CacheLump(int lumpstart, int lumpend)
{
    // Both ends are included. Each range cached here is meant to be given back with the same
    // bounds through UnCacheLump.
    for (int i = lumpstart; i <= lumpend; i++)
        CA_CacheGrChunk(i);
}

void UnCacheLump(int lumpstart, int lumpend)
{
    for (int i = lumpstart; i <= lumpend; i++)
        if (grsegs[i])
            UNCACHEGRCHUNK(i);
}

int StartCPMusic(int song)
{
    lastmusic = song;
    // Stops the old song before any chunk is released, and keeps the position where it stopped as
    // the return value.
    const int position = SD_MusicOff();
    // Read afresh, as a song always starts from its file.
    CA_UncacheAudioChunk(STARTMUSIC + song);
    SD_StartMusic(STARTMUSIC + song);
    return position;
}

void FreeMusic()
{
    // The music hook plays straight from the chunk: it must stop first.
    SD_MusicOff();
    CA_UncacheAudioChunk(STARTMUSIC + lastmusic);
}

void CheckPause()
{
    // Acts once per request: the first silences the music, the next lets it play again.
    if (!Paused)
        return;
    if (SoundStatus == 0) {
        // Only a song still in memory may play again.
        const int chunk = STARTMUSIC + lastmusic;
        // FreeMusic may have dropped the chunk since the pause, so the music mode, the table, the
        // chunk number and the chunk itself are all checked first.
        if (MusicMode == smm_AdLib && audiosegs && chunk < numaudiochunks && audiosegs[chunk])
            SD_MusicOn();
    } else {
        SD_MusicOff();
    }
    // Flips even when the song could not be resumed, so the next request again means silence.
    SoundStatus ^= 1;
    Clock_Delay(24);
    IN_ClearKeysDown();
    // Cleared last, so a request that arrives during the short delay is dropped with this one.
    Paused = false;
}
