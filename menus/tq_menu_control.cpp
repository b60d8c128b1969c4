// The sound and control screens, the mouse-sensitivity slider and the
// binding editor. Every choice acts at once on the stored settings.
#include <SDL.h>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "menus/tq_menu.h"
#include "play/tq_autoplay.h"

// Row numbers matter here: CP_Sound, SoundRowMarked and DrawSoundMenu address the rows by the
// Snd... indices below. The blank rows are spacers that keep the three groups inside their
// windows: with the first row at y 20 and a pitch of 13, rows 0, 5 and 10 land at 20, 85 and 150,
// each 3 pixels below the top of a window.
CP_itemtype SndMenu[12] = {
    {1, "None", nullptr},
    {0, "PC Speaker", nullptr},
    {1, "AdLib/Sound Blaster", nullptr},
    {0, "", nullptr},
    {0, "", nullptr},
    {1, "None", nullptr},
    {0, "Disney Sound Source", nullptr},
    {1, "Sound Blaster", nullptr},
    {0, "", nullptr},
    {0, "", nullptr},
    {1, "None", nullptr},
    {1, "AdLib/Sound Blaster", nullptr},
};
CP_iteminfo SndItems = {48, 20, 12, 0, 52};

// The two rows with a routine open screens of their own, and CP_Control redraws afterwards. The
// two without are toggles that CP_Control flips itself. DrawCtlScreen rewrites the `active` value
// of the sensitivity and joystick rows.
CP_itemtype CtlMenu[4] = {
    {1, "Mouse Move", nullptr},
    {0, "Mouse Sensitivity", MouseSensitivity},
    {0, "Joystick Enabled", nullptr},
    {1, "Customize controls", CustomControls},
};
CP_iteminfo CtlItems = {24, 86, 4, -1, 56};

// The rows have no text because the binding rows are painted by the DrawCust functions. The blank
// rows in between are off, so the cursor jumps across the headings. Rows 0 and 3 have `active`
// rewritten whenever their device row is drawn.
CP_itemtype CusMenu[9] = {
    {1, "", nullptr}, {0, "", nullptr}, {0, "", nullptr}, {1, "", nullptr}, {0, "", nullptr},
    {0, "", nullptr}, {1, "", nullptr}, {0, "", nullptr}, {1, "", nullptr},
};
// A menu row r lies on binding row r + 2: row 3 is at 74 + 3 * 13 = 113, the same as 48 + 13 * 5.
// Changing either origin alone would part the cursor from the bindings.
CP_iteminfo CusItems = {8, 74, 9, -1, 0};

// Both tables are indexed by screen column, so they must stay in step with buttonHeadings and
// moveHeadings.
const int8_t order[4] = {bt_run, bt_use, bt_attack, bt_strafe};
const int moveorder[4] = {di_dirwest, di_direast, di_dirnorth, di_dirsouth};

namespace {

// Rows of the sound screen.
enum { SndFxNone = 0, SndFxPC = 1, SndFxAdLib = 2, SndDigiNone = 5, SndDigiDisney = 6, SndDigiSB = 7,
       SndMusicNone = 10, SndMusicAdLib = 11 };
// Rows of the control screen.
enum { CtlMouseMove, CtlMouseSens, CtlJoystick, CtlCustomize };
// Rows of the custom-controls screen that carry bindings.
enum { CusMouse = 0, CusJoystick = 3, CusKeyButtons = 6, CusKeyMove = 8 };

// Each pair is handed to CacheLump on entry and to UnCacheLump on exit, so both ends of a screen's
// visit cover the same chunks.
constexpr int ControlPicsFirst = C_CONTROLPIC, ControlPicsLast = C_CONTROL3PIC;
constexpr int SoundPicsFirst = C_FXTITLEPIC, SoundPicsLast = C_MUSICTITLEPIC;

// Binding rows: row index i lies at 48 + 13 * i, column c at 60 + 60 * c.
constexpr int CustomTop = 48;
constexpr int ColumnX0 = 60, ColumnStep = 60;

const char* const mbarray[4] = {"b0", "b1", "b2", "b3"};
const char* const buttonHeadings[4] = {"Run", "Open", "Fire", "Strafe"};
const char* const moveHeadings[4] = {"Left", "Right", "Frwd", "Bkwrd"};

// The row FixupCustom painted last, or -1 before the first call. It is kept when the screen is
// left and entered again.
int lastwhich = -1;

int ColumnX(int column)
{
    return ColumnX0 + ColumnStep * column;
}

// Makes room for a sub-screen's pictures. The chunk may not be loaded, hence the test; CP_Sound
// and CP_Control load it again as they leave.
void DropTitlePicture()
{
    if (grsegs[C_OPTIONSPIC])
        UNCACHEGRCHUNK(C_OPTIONSPIC);
}

// Compares the row with the live mode variables, so the marks show what the sound code really took
// on, not merely what was chosen. Rows without a case are never marked.
bool SoundRowMarked(int row)
{
    switch (row) {
    case SndFxNone: return SoundMode == sdm_Off;
    case SndFxPC: return SoundMode == sdm_PC;
    case SndFxAdLib: return SoundMode == sdm_AdLib;
    case SndDigiNone: return DigiMode == sds_Off;
    case SndDigiSB: return DigiMode == sds_SoundBlaster;
    case SndMusicNone: return MusicMode == smm_Off;
    case SndMusicAdLib: return MusicMode == smm_AdLib;
    default: return false;
    }
}

// Leaves curpos as it was when no row is on. Rows with `active` 2 count as on.
void MoveToFirstOnRow(CP_iteminfo& info, CP_itemtype* items)
{
    for (int i = 0; i < info.amount; i++)
        if (items[i].active) {
            info.curpos = static_cast<int16_t>(i);
            return;
        }
}

// The whole track is repainted, which also wipes the knob's old position. With s from 0 to 9 the
// knob's left edge runs from 60 to 240, and at 9 its right end meets the track's at 260.
void DrawSensSlider()
{
    const int s = mouseadjustment;
    VWB_Bar(60, 97, 200, 10, MenuColour::text);
    DrawOutline(60, 97, 200, 10, 0, MenuColour::highlight);
    DrawOutline(60 + 20 * s, 97, 20, 10, 0, 74);
    VWB_Bar(61 + 20 * s, 98, 19, 9, 71);
}

// One heading line 13 pixels above a binding row, then the row's window.
void DrawBindingGroup(int rowY, const char* const (&headings)[4])
{
    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    PrintY = static_cast<word>(rowY - MenuRowPitch);
    for (int c = 0; c < 4; c++) {
        PrintX = static_cast<word>(ColumnX(c));
        US_Print(headings[c]);
    }
    DrawWindow(5, rowY - 1, 310, 13, MenuColour::background);
}

// The four columns of a binding row in its colour; a device row is off and
// grey while its device is disabled.
void DrawBindingRow(int index, int hilight, void (*print)(int), int deviceRow, bool deviceEnabled)
{
    SETFONTCOLOR(hilight ? MenuColour::highlight : MenuColour::text, MenuColour::background);
    // Drawing has a side effect on the menu: the row's `active` follows the device here.
    // DrawCustomScreen therefore has to draw the rows before it looks for the first selectable
    // one. The keyboard rows pass -1 and stay on.
    if (deviceRow >= 0) {
        CusMenu[deviceRow].active = deviceEnabled ? 1 : 0;
        if (!deviceEnabled)
            SETFONTCOLOR(MenuColour::deactivated, MenuColour::background);
    }
    PrintY = static_cast<word>(CustomTop + MenuRowPitch * index);
    for (int i = 0; i < 4; i++)
        print(i);
}

// The device button (0-3) bound to column i's logical button, or -1.
int DeviceButtonOf(const int* bindings, int i)
{
    // The device tables are indexed by physical button and hold logical ones, so finding a
    // column's button is a search. With {bt_attack, bt_strafe, bt_use, bt_nobutton}, column 2
    // (bt_attack) gives 0 and column 0 (bt_run) gives -1. If two buttons share a function, the
    // lower one is reported.
    for (int j = 0; j < 4; j++)
        if (bindings[j] == order[i])
            return j;
    return -1;
}

void PrintDeviceButton(const int* bindings, int i)
{
    const int j = DeviceButtonOf(bindings, i);
    // An unbound function leaves its column empty.
    if (j < 0)
        return;
    PrintX = static_cast<word>(ColumnX(i));
    US_Print(mbarray[j]);
}

// Device button `button` takes column `column`'s logical button from its old holder.
void BindDeviceButton(int* bindings, int column, int button)
{
    // The old holder is cleared before the new one is set, so rebinding the same button ends up
    // unchanged. Whatever `button` did before is overwritten: from {bt_attack, bt_strafe, bt_use,
    // bt_nobutton}, giving column 1 (bt_use) button 0 yields {bt_use, bt_strafe, bt_nobutton,
    // bt_nobutton}, and bt_attack is left without a button.
    const int old = DeviceButtonOf(bindings, column);
    if (old >= 0)
        bindings[old] = bt_nobutton;
    bindings[button] = order[column];
    SD_PlaySound(SHOOTDOORSND);
}

// `row` is a row of CusMenu, not a binding index; spacer rows draw nothing.
void DrawBindings(int row, int hilight)
{
    switch (row) {
    case CusMouse: DrawCustMouse(hilight); break;
    case CusJoystick: DrawCustJoy(hilight); break;
    case CusKeyButtons: DrawCustKeybd(hilight); break;
    case CusKeyMove: DrawCustKeys(hilight); break;
    default: break;
    }
}

// Repaints the rules above and below row w at its left end, x 7 to 32, the stretch around the
// cursor column.
void DrawCursorLines(int w)
{
    const int y = CusItems.y + w * MenuRowPitch;
    VWB_Hlin(7, 32, y - 1, MenuColour::deactivated);
    VWB_Hlin(7, 32, y + 12, MenuColour::edge);
    VWB_Hlin(7, 32, y - 2, MenuColour::edge);
    VWB_Hlin(7, 32, y + 13, MenuColour::edge);
}

bool IsKeyboardKind(int type)
{
    return type == KEYBOARDBTNS || type == KEYBOARDMOVE;
}

// The next allowed column from `column` in `step`, wrapping over 0-3.
int NextColumn(const CustomCtrls& cust, int column, int step)
{
    // Adding 4 keeps the remainder from going negative: from column 0 a step of -1 gives 3.
    // Starting at -1 with step 1 tries column 0 first. With {0, 1, 1, 1}, going left from 1 skips
    // 0 and lands on 3. Four tries bound the loop, and a lone allowed column leads back to itself.
    for (int n = 0; n < 4; n++) {
        column = (column + step + 4) % 4;
        if (cust.allowed[column])
            return column;
    }
    return column;
}

// One capture of a binding for `column`: until a binding is made or the
// capture is cancelled.
void CaptureBinding(int column, int type, CursorInfo& ci)
{
    const int x = ColumnX(column);
    uint32_t lastFlash = MenuTics();
    bool shown = false;
    SETFONTCOLOR(0, MenuColour::text);
    // The Return that opened the capture is still in LastScan; without this it would be bound at
    // once.
    if (IsKeyboardKind(type))
        IN_ClearKeysDown();

    for (;;) {
        // The question mark blinks in phases of a little over 10 tics, about a seventh of a
        // second. PrintY must still hold the row's position from EnterCtrlData, and PrintX is set
        // anew each time because printing moves it.
        if (MenuTics() - lastFlash > 10) {
            if (shown) {
                VWB_Bar(x, PrintY + 1, 58, 10, MenuColour::text);
            } else {
                PrintX = static_cast<word>(x);
                US_Print("?");
            }
            shown = !shown;
            lastFlash = MenuTics();
            VH_UpdateScreen();
        } else {
            Clock_Delay(5);
        }

        bool done = false;
        switch (type) {
        case MOUSE: {
            // Exactly one of left, right, middle: two at once or the wheel bind nothing.
            int button = -1;
            switch (IN_MouseButtons()) {
            case 1: button = 0; break;
            case 2: button = 1; break;
            case 4: button = 2; break;
            default: break;
            }
            if (button >= 0) {
                BindDeviceButton(buttonmouse, column, button);
                done = true;
            }
            break;
        }
        case JOYSTICK: {
            int button = -1;
            // On the first pass `ci` is the reading that started the capture, so the button
            // pressed on the column is bound straight away. When several are down, the lowest
            // number wins.
            if (ci.button0)
                button = 0;
            else if (ci.button1)
                button = 1;
            else if (ci.button2)
                button = 2;
            else if (ci.button3)
                button = 3;
            if (button >= 0) {
                BindDeviceButton(buttonjoy, column, button);
                done = true;
            }
            break;
        }
        case KEYBOARDBTNS:
        case KEYBOARDMOVE:
            // Escape is left out so that it can cancel, which also means it can't be bound. The
            // key tables are indexed by function, the reverse of the device tables, so no old
            // holder is cleared and one key may serve two functions.
            if (LastScan && LastScan != SDLK_ESCAPE) {
                if (type == KEYBOARDBTNS)
                    buttonscan[order[column]] = LastScan;
                else
                    dirscan[moveorder[column]] = LastScan;
                ShootSnd();
                IN_ClearKeysDown();
                done = true;
            }
            break;
        default: break;
        }

        // Button 1 can be bound in the joystick editor, so it cancels only elsewhere.
        if (Keyboard[SDLK_ESCAPE] || (type != JOYSTICK && ci.button1)) {
            SD_PlaySound(ESCPRESSEDSND);
            done = true;
        }
        if (done)
            return;
        // Read at the end of the pass, so that the first pass still works on the caller's reading.
        ReadAnyControl(&ci);
    }
}

} // namespace

// ---- Sound ----------------------------------------------------------------------

int CP_Sound(int)
{
    DropTitlePicture();
    CacheLump(SoundPicsFirst, SoundPicsLast);
    DrawSoundMenu();
    MenuFadeIn();
    WaitKeyUp();

    int which;
    // Each choice is compared with the current mode first, so picking the marked row again does
    // nothing. The screen is redrawn after a change to move the marks.
    do {
        which = HandleMenu(&SndItems, SndMenu, nullptr);
        switch (which) {
        case SndFxNone:
            if (SoundMode != sdm_Off) {
                // Lets the playing effect finish before the mode changes under it.
                SD_WaitSoundDone();
                SD_SetSoundMode(sdm_Off);
                DrawSoundMenu();
            }
            break;
        case SndFxAdLib:
            if (SoundMode != sdm_AdLib) {
                SD_WaitSoundDone();
                SD_SetSoundMode(sdm_AdLib);
                // Loaded with the new mode already set, and before ShootSnd plays the first effect
                // in it.
                CA_LoadAllSounds();
                DrawSoundMenu();
                ShootSnd();
            }
            break;
        case SndDigiNone:
            if (DigiMode != sds_Off) {
                SD_SetDigiDevice(sds_Off);
                DrawSoundMenu();
            }
            break;
        case SndDigiSB:
            if (DigiMode != sds_SoundBlaster) {
                SD_SetDigiDevice(sds_SoundBlaster);
                DrawSoundMenu();
                ShootSnd();
            }
            break;
        case SndMusicNone:
            if (MusicMode != smm_Off) {
                SD_SetMusicMode(smm_Off);
                DrawSoundMenu();
                ShootSnd();
            }
            break;
        case SndMusicAdLib:
            if (MusicMode != smm_AdLib) {
                SD_SetMusicMode(smm_AdLib);
                DrawSoundMenu();
                ShootSnd();
                // Music was in another mode until now, so the menu song has to be started for
                // anything to be heard.
                StartCPMusic(MenuSong::menu);
            }
            break;
        default: break;
        }
    } while (which >= 0);

    MenuFadeOut();
    UnCacheLump(SoundPicsFirst, SoundPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
    return 0;
}

void DrawSoundMenu()
{
    ClearMScreen();
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawWindow(40, 17, 250, 45, MenuColour::background);
    DrawWindow(40, 82, 250, 45, MenuColour::background);
    DrawWindow(40, 147, 250, 32, MenuColour::background);

    // Must come before DrawMenu, which picks the text colours by `active`. Rows are only switched
    // off here, never on again. With an AdLib but no Sound Blaster, just the second test applies
    // and the digitised rows go off.
    if (!AdLibPresent && !SoundBlasterPresent)
        SndMenu[SndFxAdLib].active = SndMenu[SndMusicNone].active = SndMenu[SndMusicAdLib].active = 0;
    if (!SoundBlasterPresent)
        SndMenu[SndDigiNone].active = SndMenu[SndDigiSB].active = 0;

    DrawMenu(&SndItems, SndMenu);
    VWB_DrawPic(100, 0, C_FXTITLEPIC);
    VWB_DrawPic(100, 65, C_DIGITITLEPIC);
    VWB_DrawPic(100, 130, C_MUSICTITLEPIC);

    // Spacer rows get no mark, while rows that are off still do. The marks sit 2 pixels below the
    // row top: row 5 has its mark at 22 + 65 = 87.
    for (int i = 0; i < SndItems.amount; i++)
        if (SndMenu[i].string[0])
            VWB_DrawPic(72, 22 + i * MenuRowPitch, SoundRowMarked(i) ? C_SELECTEDPIC : C_NOTSELECTEDPIC);

    DrawMenuGun(&SndItems);
    VH_UpdateScreen();
}

// ---- Control --------------------------------------------------------------------

int CP_Control(int)
{
    DropTitlePicture();
    CacheLump(ControlPicsFirst, ControlPicsLast);
    DrawCtlScreen();
    MenuFadeIn();
    WaitKeyUp();

    int which;
    do {
        which = HandleMenu(&CtlItems, CtlMenu, nullptr);
        switch (which) {
        case CtlMouseMove:
            mousemoveopt = !mousemoveopt;
            if (IN_IsInputGrabbed())
                IN_CenterMouse();
            DrawCtlScreen();
            // The next visit to the custom controls picks its first selectable row afresh.
            // Otherwise the cursor could rest on a device row that has just been switched off.
            CusItems.curpos = -1;
            ShootSnd();
            break;
        case CtlJoystick:
            joystickenabled = !joystickenabled;
            DrawCtlScreen();
            CusItems.curpos = -1;
            ShootSnd();
            break;
        // The row's routine has already run and ended in a fade-out, so this screen must be drawn
        // and faded in again. Waiting for the keys keeps the press that closed the other screen
        // from acting here.
        case CtlMouseSens:
        case CtlCustomize:
            DrawCtlScreen();
            MenuFadeIn();
            WaitKeyUp();
            break;
        default: break;
        }
    } while (which >= 0);

    MenuFadeOut();
    UnCacheLump(ControlPicsFirst, ControlPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
    return 0;
}

void DrawCtlScreen()
{
    ClearMScreen();
    DrawStripes(10);
    VWB_DrawPic(80, 0, C_CONTROLPIC);
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawWindow(16, 81, 284, 60, MenuColour::background);
    WindowX = 0;
    WindowW = 320;
    SETFONTCOLOR(MenuColour::text, MenuColour::background);

    // A joystick switches its row on; nothing switches it off again.
    if (IN_JoyPresent())
        CtlMenu[CtlJoystick].active = 1;
    CtlMenu[CtlMouseSens].active = mouseenabled ? 1 : 0;

    DrawMenu(&CtlItems, CtlMenu);
    // The indent serves as an absolute x here: 56 lies between the cursor column at 24 and the
    // texts at 24 + 56 = 80. The marks are 3 pixels below their row tops, 86 for row 0 and 112 for
    // row 2.
    const int x = CtlItems.indent;
    VWB_DrawPic(x, 89, mousemoveopt ? C_SELECTEDPIC : C_NOTSELECTEDPIC);
    VWB_DrawPic(x, 115, joystickenabled ? C_SELECTEDPIC : C_NOTSELECTEDPIC);

    // Catches the first visit (-1) as well as a kept row that has since gone off, such as the
    // sensitivity row once the mouse is disabled.
    if (CtlItems.curpos < 0 || !CtlMenu[CtlItems.curpos].active)
        MoveToFirstOnRow(CtlItems, CtlMenu);
    DrawMenuGun(&CtlItems);
    VH_UpdateScreen();
}

int MouseSensitivity(int)
{
    // The setting is changed live while the slider moves; this copy is what cancelling restores.
    // Going from 5 to 7 and pressing Escape leaves 5.
    const int oldMA = mouseadjustment;
    DrawMouseSens();

    enum { Stay, Accept, Cancel } exit = Stay;
    do {
        Clock_Delay(5);
        CursorInfo ci;
        ReadAnyControl(&ci);
        bool changed = false;
        switch (ci.dir) {
        case dir_North:
        case dir_West:
            if (mouseadjustment > 0) {
                mouseadjustment--;
                changed = true;
            }
            break;
        case dir_South:
        case dir_East:
            // Together with the test for > 0 above, this holds the value to 0-9, the range the
            // slider's track has room for.
            if (mouseadjustment <= 8) {
                mouseadjustment++;
                changed = true;
            }
            break;
        default: break;
        }
        if (changed) {
            DrawSensSlider();
            VH_UpdateScreen();
            SD_PlaySound(MOVEGUN1SND);
            // Sets the repeat rate: a held direction moves one step per 20 tics, roughly 0.3
            // seconds, while letting go ends the wait early.
            TicDelay(20);
        }

        // Accepting is tested first and wins if both kinds of button are down.
        if (ci.button0 || Keyboard[SDLK_SPACE] || Keyboard[SDLK_RETURN])
            exit = Accept;
        else if (ci.button1 || Keyboard[SDLK_ESCAPE])
            exit = Cancel;
    } while (exit == Stay);

    if (exit == Cancel) {
        mouseadjustment = oldMA;
        SD_PlaySound(ESCPRESSEDSND);
    } else {
        SD_PlaySound(SHOOTSND);
    }
    WaitKeyUp();
    MenuFadeOut();
    return 0;
}

void DrawMouseSens()
{
    ClearMScreen();
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawWindow(10, 80, 300, 30, MenuColour::background);

    WindowX = 0;
    WindowW = 320;
    PrintY = 82;
    SETFONTCOLOR(74, MenuColour::background);
    US_CPrint("Adjust Mouse Sensitivity");

    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    PrintX = 14;
    PrintY = 95;
    US_Print("Slow");
    PrintX = 269;
    US_Print("Fast");

    // Drawn after the window, whose fill would cover it. Unlike the sound and control screens,
    // this one fades itself in.
    DrawSensSlider();
    VH_UpdateScreen();
    MenuFadeIn();
}

// ---- Custom controls ----------------------------------------------------------------

int CustomControls(int)
{
    DrawCustomScreen();
    int which;
    do {
        which = HandleMenu(&CusItems, CusMenu, FixupCustom);
        switch (which) {
        case CusMouse: DefineMouseBtns(); break;
        case CusJoystick: DefineJoyBtns(); break;
        case CusKeyButtons: DefineKeyBtns(); break;
        case CusKeyMove: DefineKeyMove(); break;
        default: break;
        }
        // EnterCtrlData leaves the row's window blank, so the bindings have to be printed again,
        // highlighted because the cursor is still there.
        if (which >= 0)
            DrawBindings(which, 1);
    } while (which >= 0);
    MenuFadeOut();
    return 0;
}

void DrawCustomScreen()
{
    ClearMScreen();
    WindowX = 0;
    WindowW = 320;
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawStripes(10);
    VWB_DrawPic(80, 0, C_CUSTOMIZEPIC);
    VWB_DrawPic(128, 48, C_MOUSEPIC);
    VWB_DrawPic(40, 88, C_JOYSTICKPIC);
    VWB_DrawPic(112, 120, C_KEYBOARDPIC);

    // Each group comes before its bindings, since its window would paint over them. The y values
    // are those of binding rows 2, 5, 8 and 10; the first is 48 + 13 * 2 = 74.
    DrawBindingGroup(74, buttonHeadings);
    DrawCustMouse(0);
    DrawBindingGroup(113, buttonHeadings);
    DrawCustJoy(0);
    DrawBindingGroup(152, buttonHeadings);
    DrawCustKeybd(0);
    DrawBindingGroup(178, moveHeadings);
    DrawCustKeys(0);

    // Relies on the device rows having been drawn above: with the mouse disabled, row 0 is off by
    // now and the cursor starts further down.
    if (CusItems.curpos < 0)
        MoveToFirstOnRow(CusItems, CusMenu);
    VH_UpdateScreen();
    MenuFadeIn();
}

// The first argument is the binding index, two more than the menu row in CusMenu. It must agree
// with the index the matching Define function passes to EnterCtrlData.
void DrawCustMouse(int hilight) { DrawBindingRow(2, hilight, PrintCustMouse, CusMouse, mouseenabled); }
void DrawCustJoy(int hilight) { DrawBindingRow(5, hilight, PrintCustJoy, CusJoystick, joystickenabled); }
void DrawCustKeybd(int hilight) { DrawBindingRow(8, hilight, PrintCustKeybd, -1, true); }
void DrawCustKeys(int hilight) { DrawBindingRow(10, hilight, PrintCustKeys, -1, true); }

void PrintCustMouse(int i) { PrintDeviceButton(buttonmouse, i); }
void PrintCustJoy(int i) { PrintDeviceButton(buttonjoy, i); }

void PrintCustKeybd(int i)
{
    PrintX = static_cast<word>(ColumnX(i));
    US_Print(IN_GetScanName(buttonscan[order[i]]));
}

void PrintCustKeys(int i)
{
    PrintX = static_cast<word>(ColumnX(i));
    US_Print(IN_GetScanName(dirscan[moveorder[i]]));
}

// HandleMenu calls this whenever it draws the cursor, also when the row has not changed; the old
// row is dimmed only if it differs. Moving from row 0 to row 3 lights 3 and reprints 0 in the
// normal colour.
void FixupCustom(int w)
{
    DrawCursorLines(w);
    DrawBindings(w, 1);
    if (lastwhich >= 0) {
        DrawCursorLines(lastwhich);
        if (lastwhich != w)
            DrawBindings(lastwhich, 0);
    }
    lastwhich = w;
}

void EnterCtrlData(int index, CustomCtrls* cust, void (*DrawRtn)(int), void (*PrintRtn)(int), int type)
{
    ShootSnd();
    // PrintY doubles as the row's position for the rest of the function and for CaptureBinding.
    // DrawRtn sets it too, so `index` has to be the row that DrawRtn draws.
    PrintY = static_cast<word>(CustomTop + MenuRowPitch * index);
    IN_ClearKeysDown();
    int column = NextColumn(*cust, -1, 1);
    bool redraw = true;
    bool exit = false;

    while (!exit) {
        if (redraw) {
            const int x = ColumnX(column);
            DrawWindow(5, PrintY - 1, 310, 13, MenuColour::background);
            DrawRtn(1);
            // The box covers the text DrawRtn just printed in this column, which is why PrintRtn
            // prints it once more in the box's colours.
            DrawWindow(x - 2, PrintY, 60, 11, MenuColour::text);
            DrawOutline(x - 2, PrintY, 60, 11, 0, MenuColour::highlight);
            SETFONTCOLOR(0, MenuColour::text);
            PrintRtn(column);
            PrintX = static_cast<word>(x);
            SETFONTCOLOR(MenuColour::text, MenuColour::background);
            VH_UpdateScreen();
            // Without this wait, the press that opened the editor or moved the column would be
            // read again below as a new command.
            WaitKeyUp();
            redraw = false;
        }

        Clock_Delay(5);
        CursorInfo ci;
        ReadAnyControl(&ci);
        // The keyboard's buttons are not device buttons: they start no capture here.
        if ((type == MOUSE || type == JOYSTICK) &&
            (Keyboard[SDLK_RETURN] || Keyboard[SDLK_LCTRL] || Keyboard[SDLK_LALT])) {
            IN_ClearKeysDown();
            ci.button0 = ci.button1 = false;
        }

        // Keyboard rows open a capture with Return and then wait for the key to bind. On device
        // rows the button itself opens it and is normally bound by the same press.
        const bool startCapture = IsKeyboardKind(type) ? LastScan == SDLK_RETURN
                                                       : (ci.button0 || ci.button1 || ci.button2 || ci.button3);
        if (startCapture) {
            CaptureBinding(column, type, ci);
            SETFONTCOLOR(MenuColour::text, MenuColour::background);
            redraw = true;
            WaitKeyUp();
            // Skips the exit test, because `ci` may still hold the button 1 that was just bound.
            continue;
        }

        // On a device row button 1 has already started a capture, so there the ways out are
        // Escape, up and down.
        if (ci.button1 || Keyboard[SDLK_ESCAPE])
            exit = true;

        switch (ci.dir) {
        case dir_West:
        case dir_East:
            column = NextColumn(*cust, column, ci.dir == dir_East ? 1 : -1);
            redraw = true;
            SD_PlaySound(MOVEGUN1SND);
            // One press moves one column: the loop holds until the direction is released.
            while (ci.dir != dir_None) {
                Clock_Delay(5);
                ReadAnyControl(&ci);
            }
            IN_ClearKeysDown();
            break;
        case dir_North:
        case dir_South:
            exit = true;
            break;
        default: break;
        }
    }

    SD_PlaySound(ESCPRESSEDSND);
    WaitKeyUp();
    // Wipes the selection box together with the bindings; CustomControls reprints the row.
    DrawWindow(5, PrintY - 1, 310, 13, MenuColour::background);
}

void DefineMouseBtns()
{
    // The "Run" column takes no mouse button.
    CustomCtrls mouseallowed = {{0, 1, 1, 1}};
    // As column 0 is barred, the box starts on "Open", and going left from there wraps to
    // "Strafe".
    EnterCtrlData(2, &mouseallowed, DrawCustMouse, PrintCustMouse, MOUSE);
}

void DefineJoyBtns()
{
    CustomCtrls joyallowed = {{1, 1, 1, 1}};
    EnterCtrlData(5, &joyallowed, DrawCustJoy, PrintCustJoy, JOYSTICK);
}

void DefineKeyBtns()
{
    CustomCtrls keyallowed = {{1, 1, 1, 1}};
    EnterCtrlData(8, &keyallowed, DrawCustKeybd, PrintCustKeybd, KEYBOARDBTNS);
}

void DefineKeyMove()
{
    CustomCtrls keyallowed = {{1, 1, 1, 1}};
    // The kind makes CaptureBinding store into dirscan through moveorder rather than into
    // buttonscan.
    EnterCtrlData(10, &keyallowed, DrawCustKeys, PrintCustKeys, KEYBOARDMOVE);
}
