// The control panel and its menus: the menu engine every screen is built on,
// the main menu and its quick keys, and the screens it opens. Everything is
// laid out in the virtual 320x200 space.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

struct CursorInfo;

// ---- Menu engine ----------------------------------------------------------

// One menu row. `active` 0 is off (never selectable), 1 on, 2 lit; it also
// indexes the colour tables.
struct CP_itemtype {
    int16_t active;
    char string[36];                // the first character is the row's jump letter
    int (*routine)(int);            // called with 0 when chosen; null: the caller acts
};

// A menu's geometry and cursor.
struct CP_iteminfo {
    int16_t x, y;                   // cursor column, top of the first row
    int16_t amount;                 // rows
    int16_t curpos;                 // the cursor's row; kept between visits (-1: first on row)
    int16_t indent;                 // from x to the row texts
};

constexpr int MenuRowPitch = 13;

// Palette colours of the control panel.
namespace MenuColour {
constexpr int background = 109;     // menu areas
constexpr int deactivated = 106;    // off rows; top and left window edges
constexpr int edge = 108;           // bottom and right window edges
constexpr int text = 23;            // normal text, message-box fill
constexpr int highlight = 19;
constexpr int black = 0;
} // namespace MenuColour

// Text colours by `active`: the row under the cursor and the others.
extern const int color_hlite[4];
extern const int color_norml[4];

// Kept for the whole run; written by HandleMenu, StartCPMusic and CheckPause.
extern int lastitem;                // the row the last HandleMenu returned
extern int redrawitem;              // the next HandleMenu reprints its first row
extern int SoundStatus;             // the pause toggle's next act: 1 music off, 0 on
extern int lastmusic;               // the song StartCPMusic started last

// Songs of the menus and screens (audio chunk STARTMUSIC + n).
namespace MenuSong {
constexpr int menu = 14;
constexpr int pictureShow = 18;
constexpr int highScores = 20;
constexpr int help = 21;
constexpr int title = 23;
} // namespace MenuSong

// Menu time: 70 Hz tics from the millisecond clock.
uint32_t MenuTics();

// The chosen row, or -1 when the menu was left. `routine` is called with the
// row whenever the cursor is drawn on it.
int HandleMenu(CP_iteminfo* item_i, CP_itemtype* items, void (*routine)(int w));
void DrawMenu(CP_iteminfo* item_i, CP_itemtype* items);
void SetTextColor(CP_itemtype* item, int hlight);
void DrawGun(CP_iteminfo* item_i, CP_itemtype* items, int x, int* y, int which, int basey, void (*routine)(int w));
void EraseGun(CP_iteminfo* item_i, CP_itemtype* items, int x, int y, int which);
void DrawHalfStep(int x, int y);
void DrawMenuGun(CP_iteminfo* item_i);

// One reading of keyboard, mouse and joystick.
void ReadAnyControl(CursorInfo* ci);
// Waits up to `count` tics while a direction is held.
void TicDelay(int count);
// Waits until every button, Space, Enter and Escape is up.
void WaitKeyUp();

void DrawWindow(int x, int y, int w, int h, int wcolor);
void DrawOutline(int x, int y, int w, int h, int color1, int color2);
void DrawStripes(int y);
void ClearMScreen();

// A framed message box centred on the screen width and the window height.
void Message(const char* string);
// Message with a blinking prompt; 1 for yes (Y, button 0), 0 for no.
int Confirm(const char* string);

// Loads or drops the graphics chunks lumpstart..lumpend.
void CacheLump(int lumpstart, int lumpend);
void UnCacheLump(int lumpstart, int lumpend);

// Stops the current song and starts menu song `song` afresh; returns the
// position the stopped song had reached.
int StartCPMusic(int song);
// Drops the cached copy of the song StartCPMusic started last.
void FreeMusic();
// The pause key in a menu: music off, or on again.
void CheckPause();
void ShootSnd();

// Key names by key code (323 codes); codes with no name read "?".
extern const std::array<const char*, 323> ScanNames;
const char* IN_GetScanName(int scan);

// Fades of the menus: 10 steps.
void MenuFadeOut();
void MenuFadeIn();

// ---- Main menu and quick keys ---------------------------------------------

enum menuitems { newgame, soundmenu, control, loadgame, savegame, changeview, readthis, viewscores, backtodemo, quit };

extern CP_itemtype MainMenu[10];
extern CP_iteminfo MainItems;
extern const char endStrings[9][80];

// Set when the main menu must close (a game started, loaded, resumed or ended).
extern int StartGame;
// The quick keys may save to or load from the last slot directly.
extern int pickquick;

// Held together as the main menu returns: the picture show.
namespace MenuKeys {
constexpr SDLKey pictureShow[2] = {SDLK_t, SDLK_m};
} // namespace MenuKeys

// Runs the control panel: 0 the main menu, F1-F6 one screen, F7-F10 during
// a game the quick keys.
void US_ControlPanel(int scancode);
// 1 when `scancode` was a quick key (F7-F10) and has been handled.
int CP_CheckQuick(int scancode);
void SetupControlPanel();
void CleanupControlPanel();
void DrawMainMenu();
void DrawVersion();
// The "View Scores" row becomes "End Game", with no routine.
void EnableEndGameMenuItem();
// Puts the "View Scores" row back (after a victory).
void RestoreViewScoresItem();
// After a configuration file was read: "Read This!" selectable, the cursor
// on the first row.
void MainMenu_AfterConfigRead();
// The quit prompt for two random numbers a and b.
int QuitPromptIndex(int a, int b);

int CP_EndGame(int);
int CP_Quit(int);
int CP_ViewScores(int);
int CP_ReadThis(int);

// ---- Sound, control and custom controls -----------------------------------

extern CP_itemtype SndMenu[12];
extern CP_iteminfo SndItems;
extern CP_itemtype CtlMenu[4];
extern CP_iteminfo CtlItems;
extern CP_itemtype CusMenu[9];
extern CP_iteminfo CusItems;

// Which of the four columns of a binding row may be edited.
struct CustomCtrls {
    int16_t allowed[4];
};

// What a binding row edits.
enum ControlKind { MOUSE, JOYSTICK, KEYBOARDBTNS, KEYBOARDMOVE };

// Logical button of each button column ("Run", "Open", "Fire", "Strafe"),
// and the dirscan entry of each movement column ("Left", "Right", "Frwd", "Bkwrd").
extern const int8_t order[4];
extern const int moveorder[4];

int CP_Sound(int);
int CP_Control(int);
int MouseSensitivity(int);
int CustomControls(int);
void DrawSoundMenu();
void DrawCtlScreen();
void DrawMouseSens();
void DrawCustomScreen();
void DrawCustMouse(int hilight);
void DrawCustJoy(int hilight);
void DrawCustKeybd(int hilight);
void DrawCustKeys(int hilight);
void PrintCustMouse(int i);
void PrintCustJoy(int i);
void PrintCustKeybd(int i);
void PrintCustKeys(int i);
void FixupCustom(int w);
// The binding editor for the row at 48 + 13 * index.
void EnterCtrlData(int index, CustomCtrls* cust, void (*DrawRtn)(int), void (*PrintRtn)(int), int type);
void DefineMouseBtns();
void DefineJoyBtns();
void DefineKeyBtns();
void DefineKeyMove();

// ---- Load and save ---------------------------------------------------------

constexpr int NumSaveSlots = 10;
constexpr int SaveNameField = 32;      // bytes of the name in front of a saved game

// Filled by SetupSaveGames, kept current by every save.
extern int SaveGamesAvail[NumSaveSlots];
extern char SaveGameNames[NumSaveSlots][SaveNameField];
extern CP_itemtype LSMenu[NumSaveSlots];
extern CP_iteminfo LSItems;            // curpos: the quick keys' slot
extern int lastgameon;

// Reads the names of the ten saved-game slots.
void SetupSaveGames();
// The file of slot `slot`, in the configuration directory when one is set.
const char* SaveGamePath(int slot);
// 1 when a game was saved or loaded; quick: the slot under the cursor, no menu.
int CP_SaveGame(int quick);
int CP_LoadGame(int quick);
void DrawLoadSaveScreen(int loadsave);
void PrintLSEntry(int w, int color);
void TrackWhichGame(int w);
void DrawLSAction(int which);

// ---- New game and view size ------------------------------------------------

extern CP_itemtype NewMenu[4];
extern CP_iteminfo NewItems;

int CP_NewGame(int);
void DrawNewGame();
void DrawNewGameDiff(int w);
int CP_ChangeView(int);
void DrawChangeView(int view);

// ---- Other screens ----------------------------------------------------------

// The jukebox: one row for each of the game's songs, row r playing song r.
constexpr int NUMJUKEBOXSONGS = 24;
extern CP_itemtype MusicMenu[NUMJUKEBOXSONGS];
extern CP_iteminfo MusicItems;
extern int jukeboxVisits;  // visits so far, modulo the three pages
// The first row of the page the jukebox shows on visit `visit`.
int JukeboxPageStart(int visit);
void DoJukebox();
// One debug key; true asks for the view border to be redrawn.
bool DebugKeys();
