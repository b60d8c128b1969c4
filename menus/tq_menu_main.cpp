// The control panel's door: the main menu, the function keys of play, the
// quit and end-game prompts and the picture show.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "menus/tq_text.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"

// Runs the control panel: US_ControlPanel takes the key that opened it, lets CP_CheckQuick handle
// F7 to F10 during a game, opens a single page for F1 to F6, and otherwise loops on the main menu
// until StartGame becomes nonzero. The outcome travels through shared flags: StartGame ends the
// menu loop, while playstate and loadedgame tell play what happened. The panel pictures must be
// cached before the menu draws and are released on the way out, so SetupControlPanel and
// CleanupControlPanel belong in pairs.
CP_itemtype MainMenu[10] = {
    {1, "New Game", CP_NewGame},
    {1, "Sound", CP_Sound},
    {1, "Control", CP_Control},
    {1, "Load Game", CP_LoadGame},
    {0, "Save Game", CP_SaveGame},
    {1, "Change View", CP_ChangeView},
    {2, "Read This!", CP_ReadThis},
    {1, "View Scores", CP_ViewScores},
    {1, "Back to Demo", nullptr},
    {1, "Quit", nullptr},
};
CP_iteminfo MainItems = {76, 55, 10, 0, 24};

const char endStrings[9][80] = {
    "Heroes don't quit, but\ngo ahead and press Y\nif you aren't one.",
    "Press Y to quit,\nor press N to enjoy\nmore violent diversion.",
    "Depressing the Y key means\nyou must return to the\nhumdrum workday world.",
    "Hey, quit or play,\nY or N:\nit's your choice.",
    "Sure you don't want to\nwaste a few more\nproductive hours?",
    "I think you had better\nplay some more. Please\npress N...please?",
    "If you are tough, press N.\nIf not, press Y daintily.",
    "I'm thinkin' that\nyou might wanna press N\nto play more. You do it.",
    "Sure. Fine. Quit.\nSee if we care.\nGet it over with.\nPress Y.",
};

// Nonzero ends the main menu loop; US_ControlPanel clears it first, and a new game, a loaded game,
// an ended game or the back row sets it.
int StartGame = 0;
// Nonzero once a screen opened from play has saved or loaded, which lets F8 and F9 skip the menu.
// Ending the game or starting another clears it, so the next quick key opens the slot screen
// again.
int pickquick = 0;

namespace {

constexpr char EndGameQuestion[] = "Are you sure you want\nto end the game you\nare playing? (Y or N):";
constexpr char VersionText[] = "V1.01x";

// The control-panel pictures (backdrop, cursors, ticks) and the title.
constexpr int PanelPicsFirst = C_BACKDROPPIC, PanelPicsLast = C_SELECTEDPIC;

void FadeOutSlow()
{
    VL_FadeOut(0, 255, 0, 0, 0, 30);
}

// Acts when the height is no multiple of 200: 480 leaves 80 and clears, 400 leaves 0 and does not.
void ClearOddScreen()
{
    if (screen.h % 200 != 0)
        VL_ClearScreen(0);
}

void DropTitlePicture()
{
    if (grsegs[C_OPTIONSPIC])
        UNCACHEGRCHUNK(C_OPTIONSPIC);
}

// The quit prompt with its random choice; a yes ends the program normally.
void ConfirmQuit()
{
    const int a = US_RndT();
    const int b = US_RndT();
    if (!Confirm(endStrings[QuitPromptIndex(a, b)]))
        return;
    VH_UpdateScreen();
    SD_MusicOff();
    SD_StopSound();
    MenuFadeOut();
    Quit(nullptr);
}

bool ChordHeld()
{
    return Keyboard[MenuKeys::pictureShow[0]] && Keyboard[MenuKeys::pictureShow[1]];
}

void DrawWholePicture(int chunk, int y)
{
    CA_CacheGrChunk(chunk);
    VWB_DrawPic(0, y, chunk);
    UNCACHEGRCHUNK(chunk);
}

// The team pictures in their own palette, until a key.
void PictureShow()
{
    FadeOutSlow();
    StartCPMusic(MenuSong::pictureShow);
    DropTitlePicture();
    UnCacheLump(PanelPicsFirst, PanelPicsLast);
    SD_StopDigitized();

    DrawWholePicture(ORVELGUYS1PIC, 0);
    DrawWholePicture(ORVELGUYS2PIC, 80);
    VH_UpdateScreen();

    // A palette chunk too short for 256 colours shows the pictures in the game's.
    SDL_Color palette[256];
    std::memcpy(palette, gamepal, sizeof palette);
    if (GRFILEPOS(ORVELGUYSPALETTE) >= 0) {
        CAL_GetGrChunkLength(ORVELGUYSPALETTE);
        // 256 colours at three bytes each need 768 bytes; a shorter chunk would be read past its
        // end.
        if (chunkexplen >= 256 * 3) {
            CA_CacheGrChunk(ORVELGUYSPALETTE);
            VL_ConvertPalette(grsegs[ORVELGUYSPALETTE], palette, 256);
            UNCACHEGRCHUNK(ORVELGUYSPALETTE);
        }
    }
    VL_FadeIn(0, 255, palette, 30);

    // Waits until both chord keys are up, so the held chord cannot count as the key that ends the
    // show. Events must be processed here or the Keyboard state would not change.
    while (Keyboard[MenuKeys::pictureShow[0]] || Keyboard[MenuKeys::pictureShow[1]]) {
        IN_ProcessEvents();
        Clock_Delay(5);
    }
    IN_ClearKeysDown();
    IN_Ack();

    FadeOutSlow();
    // The panel pictures and heading were freed for the show, so they must be back before the menu
    // is drawn.
    CacheLump(PanelPicsFirst, PanelPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
    DrawMainMenu();
    StartCPMusic(MenuSong::menu);
    MenuFadeIn();
}

// F8 and F9 when no quick action applies: the screen opened from play.
int ScreenFromPlay(int (*screenRoutine)(int))
{
    CacheLump(PanelPicsFirst, PanelPicsLast);
    CA_CacheGrChunk(C_CURSOR1PIC);
    FadeOutSlow();
    ClearOddScreen();
    lastgamemusicoffset = StartCPMusic(MenuSong::menu);
    const int result = screenRoutine(0);
    SETFONTCOLOR(0, 15);
    IN_ClearKeysDown();
    FadeOutSlow();
    DrawPlayScreen(viewsize);
    // With a new or loaded game pending the old tune is not resumed; a load also sets ex_abort so
    // the running play loop gives way to the loaded game.
    if (!startgame && !loadedgame)
        ContinueMusic(lastgamemusicoffset);
    if (loadedgame)
        playstate = ex_abort;
    // The time spent in the menu is not simulated.
    lasttimecount = CurrentTicCount();
    if (MousePresent && IN_IsInputGrabbed())
        IN_CenterMouse();
    UnCacheLump(PanelPicsFirst, PanelPicsLast);
    return result;
}

// F8 (save) and F9 (load): straight to the slot last used once a screen
// opened from play has saved or loaded there, else that screen.
void QuickSlot(bool save)
{
    const int slot = LSItems.curpos;
    if (!SaveGamesAvail[slot] || !pickquick) {
        // A cancelled screen returns 0 and leaves the quick keys unarmed; a completed one returns
        // 1.
        pickquick = ScreenFromPlay(save ? CP_SaveGame : CP_LoadGame);
        return;
    }
    CA_CacheGrChunk(STARTFONT + 1);
    fontnumber = 1;
    if (save) {
        Message("Saving...");
        CP_SaveGame(1);
    } else {
        char prompt[100];
        std::snprintf(prompt, sizeof prompt, "Load Game called\n\"%s\"?", SaveGameNames[slot]);
        if (Confirm(prompt))
            CP_LoadGame(1);
    }
    fontnumber = 0;
}

} // namespace

// An even b masks a with 7 and picks 0 to 7; an odd b masks it with 8 and picks 0 or 8. So a = 13
// gives 5 with b = 2 and 8 with b = 3, and no result exceeds 8, the last index of endStrings.
int QuitPromptIndex(int a, int b)
{
    return a & (7 + (b & 1));
}

void US_ControlPanel(int scancode)
{
    if (ingame) {
        if (CP_CheckQuick(scancode))
            return;
        lastgamemusicoffset = StartCPMusic(MenuSong::menu);
    } else {
        StartCPMusic(MenuSong::menu);
    }
    SetupControlPanel();

    int (*page)(int) = nullptr;
    switch (scancode) {
    case SDLK_F1: page = [](int) { HelpScreens(); return 0; }; break;
    case SDLK_F2: page = CP_SaveGame; break;
    case SDLK_F3: page = CP_LoadGame; break;
    case SDLK_F4: page = CP_Sound; break;
    case SDLK_F5: page = CP_ChangeView; break;
    case SDLK_F6: page = CP_Control; break;
    default: break;
    }
    if (page) {
        page(0);
        CleanupControlPanel();
        DropTitlePicture();
        return;
    }

    CA_CacheGrChunk(C_OPTIONSPIC);
    DrawMainMenu();
    MenuFadeIn();
    StartGame = 0;

    do {
        const int which = HandleMenu(&MainItems, MainMenu, nullptr);

        IN_ProcessEvents();
        if (ChordHeld())
            PictureShow();

        switch (which) {
        case viewscores:
            // A null routine means the row currently reads "End Game", so it is carried out here;
            // a yes leaves the menu.
            if (MainMenu[viewscores].routine) {
                DrawMainMenu();
                MenuFadeIn();
            } else if (CP_EndGame(0)) {
                StartGame = 1;
            }
            break;
        case backtodemo:
            StartGame = 1;
            if (!ingame)
                StartCPMusic(MenuSong::title);
            MenuFadeOut();
            break;
        case -1:
        case quit:
            CP_Quit(0);
            break;
        default:
            // A routine that set StartGame has finished the menu's work, so redrawing would only
            // flash the menu before leaving.
            if (!StartGame) {
                DrawMainMenu();
                MenuFadeIn();
            }
            break;
        }
    } while (!StartGame);

    CleanupControlPanel();
    if (startgame || loadedgame)
        EnableEndGameMenuItem();
    DropTitlePicture();
}

// Returns 1 when the key was handled, even if the player answered no, and 0 to let the full
// control panel open.
int CP_CheckQuick(int scancode)
{
    switch (scancode) {
    case SDLK_F7:
        CA_CacheGrChunk(STARTFONT + 1);
        // Centred in the view above the status bar.
        WindowH = 160;
        if (Confirm(EndGameQuestion)) {
            playstate = ex_died;
            killerobj = nullptr;
            pickquick = 0;
        }
        WindowH = 200;
        fontnumber = 0;
        MainMenu[savegame].active = 0;
        return 1;

    case SDLK_F8:
        QuickSlot(true);
        return 1;

    case SDLK_F9:
        QuickSlot(false);
        return 1;

    case SDLK_F10:
        CA_CacheGrChunk(STARTFONT + 1);
        WindowX = WindowY = 0;
        WindowW = 320;
        WindowH = 160;
        ConfirmQuit();
        DrawPlayBorder();
        WindowH = 200;
        fontnumber = 0;
        return 1;

    default:
        return 0;
    }
}

int CP_Quit(int)
{
    ConfirmQuit();
    DrawMainMenu();
    return 0;
}

// The menu is redrawn before the answer is tested because the question covered it. On yes, ex_died
// ends play, a null killerobj leaves no killer on record, and the save and scores rows go back to
// their state outside a game.
int CP_EndGame(int)
{
    const int yes = Confirm(EndGameQuestion);
    DrawMainMenu();
    if (!yes)
        return 0;
    pickquick = 0;
    playstate = ex_died;
    killerobj = nullptr;
    MainMenu[savegame].active = 0;
    RestoreViewScoresItem();
    return 1;
}

int CP_ViewScores(int)
{
    fontnumber = 0;
    DropTitlePicture();
    StartCPMusic(MenuSong::highScores);
    DrawHighScores();
    VH_UpdateScreen();
    MenuFadeIn();
    fontnumber = 1;
    IN_Ack();
    StartCPMusic(MenuSong::menu);
    MenuFadeOut();
    CacheLump(PanelPicsFirst, PanelPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
    return 0;
}

int CP_ReadThis(int)
{
    StartCPMusic(MenuSong::help);
    HelpScreens();
    StartCPMusic(MenuSong::menu);
    return 1;
}

// The null routine is the mark US_ControlPanel tests, so the text and the pointer must change
// together.
void EnableEndGameMenuItem()
{
    MainMenu[viewscores].routine = nullptr;
    std::strcpy(MainMenu[viewscores].string, "End Game");
}

void RestoreViewScoresItem()
{
    MainMenu[viewscores].routine = CP_ViewScores;
    std::strcpy(MainMenu[viewscores].string, "View Scores");
}

void MainMenu_AfterConfigRead()
{
    MainMenu[readthis].active = 1;
    MainItems.curpos = 0;
}

// Save Game is enabled when a game is running; outside one the sounds are loaded instead.
void SetupControlPanel()
{
    CA_CacheGrChunk(STARTFONT + 1);
    CacheLump(PanelPicsFirst, PanelPicsLast);
    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    fontnumber = 1;
    WindowH = 200;
    ClearOddScreen();
    if (!ingame)
        CA_LoadAllSounds();
    else
        MainMenu[savegame].active = 1;
    if (IN_IsInputGrabbed())
        IN_CenterMouse();
}

void CleanupControlPanel()
{
    UnCacheLump(PanelPicsFirst, PanelPicsLast);
    fontnumber = 0;
}

void DrawMainMenu()
{
    ClearMScreen();
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawStripes(10);
    VWB_DrawPic(84, 0, C_OPTIONSPIC);
    DrawWindow(68, 52, 178, 136, MenuColour::background);

    // "Back to Demo" outside a game, "Back to Game" lit during one.
    CP_itemtype& back = MainMenu[backtodemo];
    // Both words have four letters, so overwriting the last four characters switches the row:
    // "Back to Demo" has 12, so tail is 8. Any replacement must keep that length.
    const size_t tail = std::strlen(back.string) - 4;
    if (ingame) {
        std::strcpy(back.string + tail, "Game");
        back.active = 2;
    } else {
        std::strcpy(back.string + tail, "Demo");
        back.active = 1;
    }

    DrawMenu(&MainItems, MainMenu);
    DrawVersion();
    VH_UpdateScreen();
}

void DrawVersion()
{
    WindowX = 0;
    WindowW = 320;
    PrintY = 190;
    fontnumber = 0;
    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    word w, h;
    USL_MeasureString(VersionText, &w, &h);
    // Right-aligned with a 4-pixel margin: text 40 wide starts at 276.
    PrintX = static_cast<word>(320 - w - 4);
    US_Print(VersionText);
    fontnumber = 1;
}
