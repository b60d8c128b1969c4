// The load and save screens and their quick variants. A slot's file holds
// the slot's name in its first 32 bytes, then the saved game.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "engine/tq_safefile.h"
#include "engine/tq_savegame.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"

// Shows the save slots as a menu, writes a chosen slot to disk and reads one back. SetupSaveGames
// scans the slot files into SaveGamesAvail and SaveGameNames; the screens then draw and decide
// from those arrays, so a successful save has to update them. CP_SaveGame and CP_LoadGame take a
// quick flag: nonzero acts at once on the slot at LSItems.curpos, or falls through to the menu if
// that slot is empty. Both return 1 when a game was saved or loaded, else 0.
int SaveGamesAvail[NumSaveSlots];
char SaveGameNames[NumSaveSlots][SaveNameField];
// The rows carry no text or routine: PrintLSEntry paints the names, and the screens act on the
// index HandleMenu returns.
CP_itemtype LSMenu[NumSaveSlots] = {
    {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr},
    {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr}, {1, "", nullptr},
};
CP_iteminfo LSItems = {85, 55, 10, 0, 24};
// Row TrackWhichGame highlighted last, kept so the next move can repaint it in the plain colour.
int lastgameon = 0;

namespace {

constexpr int LSM_X = 85, LSM_Y = 55, LSM_W = 160;
constexpr int LSA_X = 96, LSA_Y = 80, LSA_W = 130, LSA_H = 42;
constexpr int MaxNameChars = SaveNameField - 1;

constexpr int DiskPicsFirst = C_DISKLOADING1PIC, DiskPicsLast = C_LOADGAMEPIC;

constexpr char OverwriteQuestion[] = "There's already a game\nsaved at this position.\n      Overwrite?";
constexpr char SaveFailed[] = "Unable to save the game.\nNothing was changed.";
constexpr char LoadFailed[] = "Unable to load the game.";

int NameBoxX() { return LSM_X + LSItems.indent; }
int SlotY(int w) { return LSM_Y + w * MenuRowPitch; }

// Clears the name box of slot `w`.
void ClearNameBox(int w)
{
    VWB_Bar(NameBoxX() + 1, SlotY(w) + 1, LSM_W - LSItems.indent - 1, 10, MenuColour::background);
}

// A message the player must acknowledge.
void ShowFailure(const char* text)
{
    Message(text);
    IN_ClearKeysDown();
    IN_Ack();
}

// Writes slot `w` afresh through a temporary file, so a failure keeps the
// old file; `name` goes into the 32-byte name field, zero-padded.
bool WriteSlot(int w, const char* name, int x, int y)
{
    // Zero-filled and given at most 31 characters, so the last byte stays NUL even when the name
    // is too long.
    char field[SaveNameField] = {};
    std::strncpy(field, name, MaxNameChars);
    return SafeWriteFile(SaveGamePath(w), [&](FILE* file) {
        if (std::fwrite(field, 1, sizeof field, file) != sizeof field)
            return false;
        return SaveTheGame(file, nullptr, x, y);
    });
}

// Slot `w` opened and placed after its name; null when it cannot be opened
// or holds nothing after the name.
FILE* OpenSlotForLoad(int w)
{
    FILE* file = std::fopen(SaveGamePath(w), "rb");
    if (!file)
        return nullptr;
    char field[SaveNameField];
    // Reading one byte past the name proves there is a body; a file of exactly 32 bytes is
    // refused. That byte is consumed, hence the seek back to offset 32 before the loader gets the
    // file.
    const bool body = std::fread(field, 1, sizeof field, file) == sizeof field && std::fgetc(file) != EOF;
    if (!body || std::fseek(file, SaveNameField, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Takes over the open file and closes it. Leaves loadedgame set, which the quick path must clear
// itself.
void LoadFromSlot(FILE* file, int x, int y)
{
    loadedgame = true;
    // A section that fails its check is reported by the loader; play goes on.
    LoadTheGame(file, x, y);
    std::fclose(file);
}

// Fades first so the picture swap happens off screen, then brings back the heading that the main
// menu draws.
void LeaveLoadSaveScreen()
{
    MenuFadeOut();
    UnCacheLump(DiskPicsFirst, DiskPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
}

// The heading is freed only if present, since a screen reached by a function key may come here
// without it loaded.
void EnterLoadSaveScreen(int loadsave)
{
    if (grsegs[C_OPTIONSPIC])
        UNCACHEGRCHUNK(C_OPTIONSPIC);
    CacheLump(DiskPicsFirst, DiskPicsLast);
    DrawLoadSaveScreen(loadsave);
}

} // namespace

// The result points to one static buffer that the next call overwrites, so use it before asking
// for another slot. The slot number replaces the character at index 7 with a single digit, slot 3
// giving '3', so slots must be 0 to 9. With configdir empty the name is relative to the current
// directory.
const char* SaveGamePath(int slot)
{
    static char path[300];
    char name[sizeof SaveName];
    std::memcpy(name, SaveName, sizeof name);
    name[7] = static_cast<char>('0' + slot);
    if (configdir[0])
        std::snprintf(path, sizeof path, "%s/%s", configdir, name);
    else
        std::snprintf(path, sizeof path, "%s", name);
    return path;
}

// A file that opens marks its slot used, even if it is too short to load; OpenSlotForLoad makes
// the stricter test.
void SetupSaveGames()
{
    for (int i = 0; i < NumSaveSlots; i++) {
        SaveGamesAvail[i] = 0;
        SaveGameNames[i][0] = '\0';
        FILE* file = std::fopen(SaveGamePath(i), "rb");
        if (!file)
            continue;
        // A field with no terminating NUL, or a short file, is cut at 31 characters.
        char field[SaveNameField] = {};
        const size_t got = std::fread(field, 1, sizeof field, file);
        std::fclose(file);
        SaveGamesAvail[i] = 1;
        std::memset(SaveGameNames[i], 0, SaveNameField);
        std::memcpy(SaveGameNames[i], field, got < size_t(MaxNameChars) ? got : size_t(MaxNameChars));
    }
}

int CP_SaveGame(int quick)
{
    if (quick) {
        const int which = LSItems.curpos;
        if (SaveGamesAvail[which]) {
            if (WriteSlot(which, SaveGameNames[which], 0, 0))
                return 1;
            ShowFailure(SaveFailed);
            return 0;
        }
    }

    int result = 0;
    EnterLoadSaveScreen(1);
    int which;
    do {
        which = HandleMenu(&LSItems, LSMenu, TrackWhichGame);
        if (which < 0)
            break;

        if (SaveGamesAvail[which]) {
            const int overwrite = Confirm(OverwriteQuestion);
            // The question was drawn over the list, so the screen is rebuilt whichever answer came
            // back.
            DrawLoadSaveScreen(1);
            if (!overwrite)
                continue;
            PrintLSEntry(which, MenuColour::highlight);
            VH_UpdateScreen();
        }

        ShootSnd();
        char input[SaveNameField];
        // A used slot offers its old name for editing. US_LineInput gets this one buffer for both
        // string arguments, so working on a copy keeps the slot's name intact on cancel.
        std::memcpy(input, SaveGameNames[which], sizeof input);
        input[MaxNameChars] = '\0';
        fontnumber = 0;
        if (!SaveGamesAvail[which])
            ClearNameBox(which);
        VH_UpdateScreen();

        if (US_LineInput(NameBoxX() + 2, SlotY(which) + 1, input, input, true, MaxNameChars,
                         LSM_W - LSItems.indent - 16)) {
            DrawLSAction(1);
            if (WriteSlot(which, input, LSA_X + 8, LSA_Y + 5)) {
                SaveGamesAvail[which] = 1;
                // Clearing first supplies the terminator that the copy omits and removes the tail
                // of a longer old name.
                std::memset(SaveGameNames[which], 0, SaveNameField);
                std::memcpy(SaveGameNames[which], input, std::strlen(input));
                ShootSnd();
                result = 1;
            } else {
                ShowFailure(SaveFailed);
            }
            fontnumber = 1;
            break;
        }

        // Cancelled: the slot and its file stay as they were.
        ClearNameBox(which);
        PrintLSEntry(which, MenuColour::highlight);
        VH_UpdateScreen();
        SD_PlaySound(ESCPRESSEDSND);
    } while (which >= 0);

    LeaveLoadSaveScreen();
    return result;
}

int CP_LoadGame(int quick)
{
    if (quick) {
        const int which = LSItems.curpos;
        if (SaveGamesAvail[which]) {
            FILE* file = OpenSlotForLoad(which);
            if (!file) {
                ShowFailure(LoadFailed);
                return 0;
            }
            LoadFromSlot(file, 0, 0);
            // Play carries on in the running loop with the new state, so the flag is dropped and
            // the status bar and music are brought up to date here.
            loadedgame = false;
            DrawFace();
            DrawHealth();
            DrawCoins();
            DrawLevel();
            DrawAmmo();
            DrawKeys();
            DrawWeapon();
            DrawScore();
            ContinueMusic(lastgamemusicoffset);
            return 1;
        }
    }

    int result = 0;
    EnterLoadSaveScreen(0);
    int which;
    do {
        which = HandleMenu(&LSItems, LSMenu, TrackWhichGame);
        // In a do-while, continue still tests the condition: an empty slot goes back to the menu,
        // a negative choice ends the loop.
        if (which < 0 || !SaveGamesAvail[which])
            continue;

        ShootSnd();
        FILE* file = OpenSlotForLoad(which);
        if (!file) {
            ShowFailure(LoadFailed);
            DrawLoadSaveScreen(0);
            continue;
        }
        DrawLSAction(0);
        // Stays set: the caller starts play on the loaded game.
        LoadFromSlot(file, LSA_X + 8, LSA_Y + 5);
        StartGame = 1;
        ShootSnd();
        MainMenu[readthis].active = 1;
        result = 1;
        break;
    } while (which >= 0);

    LeaveLoadSaveScreen();
    return result;
}

void DrawLoadSaveScreen(int loadsave)
{
    ClearMScreen();
    CA_CacheGrChunk(STARTFONT + 1);
    fontnumber = 1;
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawWindow(LSM_X - 10, LSM_Y - 5, LSM_W + 15, 140, MenuColour::background);
    DrawStripes(10);
    VWB_DrawPic(60, 0, loadsave ? C_SAVEGAMEPIC : C_LOADGAMEPIC);
    for (int i = 0; i < NumSaveSlots; i++)
        PrintLSEntry(i, MenuColour::text);
    DrawMenu(&LSItems, LSMenu);
    VH_UpdateScreen();
    MenuFadeIn();
    WaitKeyUp();
}

void PrintLSEntry(int w, int color)
{
    SETFONTCOLOR(color, MenuColour::background);
    DrawOutline(NameBoxX(), SlotY(w), LSM_W - LSItems.indent, 11, color, color);
    PrintX = static_cast<word>(NameBoxX() + 2);
    PrintY = static_cast<word>(SlotY(w) + 1);
    fontnumber = 0;
    US_Print(SaveGamesAvail[w] ? SaveGameNames[w] : "      - empty -");
    fontnumber = 1;
}

void TrackWhichGame(int w)
{
    PrintLSEntry(lastgameon, MenuColour::text);
    PrintLSEntry(w, MenuColour::highlight);
    lastgameon = w;
}

// The disk picture sits at LSA_X + 8, LSA_Y + 5, the same position the menu's save and load calls
// pass on; change them together.
void DrawLSAction(int which)
{
    DrawWindow(LSA_X, LSA_Y, LSA_W, LSA_H, MenuColour::text);
    DrawOutline(LSA_X, LSA_Y, LSA_W, LSA_H, 0, MenuColour::highlight);
    VWB_DrawPic(LSA_X + 8, LSA_Y + 5, C_DISKLOADING1PIC);
    fontnumber = 1;
    SETFONTCOLOR(0, MenuColour::text);
    PrintX = LSA_X + 46;
    PrintY = LSA_Y + 13;
    US_Print(which ? "Saving..." : "Loading...");
    VH_UpdateScreen();
}
