// The jukebox: the game's 24 songs, nine rows at a time; choosing a row
// plays its song at once. Each visit shows the next of three pages.
#include <algorithm>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_play.h"

// The rows stay lit between visits: the table lives for the whole run.
CP_itemtype MusicMenu[NUMJUKEBOXSONGS] = {
    {1, "1 - Night Watch", nullptr},      {1, "2 - The Cell Block", nullptr},  {1, "3 - Lamps of the Depot", nullptr},
    {1, "4 - Range Practice", nullptr},   {1, "5 - The Watch Rooms", nullptr}, {1, "6 - Armoury March", nullptr},
    {1, "7 - Barracks at Dusk", nullptr}, {1, "8 - Serum Works", nullptr},     {1, "9 - Gas and Fire", nullptr},
    {1, "10 - The Yard", nullptr},        {1, "11 - Street Lights", nullptr},  {1, "12 - High Water", nullptr},
    {1, "13 - Down the Sewer", nullptr},  {1, "14 - Moonless", nullptr},       {1, "15 - The Boss Hall", nullptr},
    {1, "16 - Tally Drums", nullptr},     {1, "17 - Last Stand", nullptr},     {1, "18 - Garden of Clouds", nullptr},
    {1, "19 - Flight of the Drone", nullptr}, {1, "20 - Hall of Names", nullptr}, {1, "21 - The Archer Rests", nullptr},
    {1, "22 - Relic Hunt", nullptr},      {1, "23 - Vantor", nullptr},         {1, "24 - Dawn", nullptr},
};
CP_iteminfo MusicItems = {24, 66, 9, 0, 32};
int jukeboxVisits = 0;

namespace {

constexpr int kLastPageStart = 15;  // the last page shows rows 15..23
constexpr int kPages = 3;

} // namespace

int JukeboxPageStart(int visit)
{
    return std::min(kLastPageStart, 9 * (visit % kPages));
}

void DoJukebox()
{
    IN_ClearKeysDown();
    if (!AdLibPresent && !SoundBlasterPresent)
        return;

    MenuFadeOut();
    const int start = JukeboxPageStart(jukeboxVisits);
    jukeboxVisits = (jukeboxVisits + 1) % kPages;
    CP_itemtype* rows = &MusicMenu[start];

    CA_CacheGrChunk(STARTFONT1);
    CacheLump(C_BACKDROPPIC, C_SELECTEDPIC);
    CA_LoadAllSounds();
    fontnumber = 1;
    ClearMScreen();
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    DrawStripes(10);
    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    DrawWindow(22, 60, 280, 130, MenuColour::background);
    DrawMenu(&MusicItems, rows);

    SETFONTCOLOR(71, MenuColour::background);
    WindowX = 0;
    WindowW = 320;
    PrintY = 15;
    US_CPrint("Odrin's Jukebox");
    SETFONTCOLOR(MenuColour::text, MenuColour::background);
    VH_UpdateScreen();
    MenuFadeIn();

    int chosen = -1;  // the row chosen last during this visit
    for (;;) {
        const int which = HandleMenu(&MusicItems, rows, nullptr);
        if (which < 0)
            break;
        if (chosen >= 0)
            MusicMenu[chosen].active = 1;
        chosen = start + which;
        StartCPMusic(chosen);  // row r plays song r
        MusicMenu[chosen].active = 2;
        DrawMenu(&MusicItems, rows);
        VH_UpdateScreen();
    }

    MenuFadeOut();
    IN_ClearKeysDown();
    UnCacheLump(C_BACKDROPPIC, C_SELECTEDPIC);
    DrawPlayScreen(viewsize);
}
