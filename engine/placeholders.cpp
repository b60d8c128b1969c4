// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include <cstdio>

#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "lighting/lt_tilevis.h"
#include "lighting/lt_world.h"
#include "menus/tq_dataset.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_parallax.h"

// PLACEHOLDER: renderer, play simulation, lighting, player, actors.
void ResetMessages() {}
void RecordDemo() {}
void InitRedShifts() {}
void LT_Shutdown() {}
void ArrowAttack::readXml() {}
void AnyActor_Init() {}

// PLACEHOLDER: menus and screens.
void SetupSaveGames() {}
void EnableEndGameMenuItem() {}
// PLACEHOLDER: the main menu's entries belong to the control panel.
void MainMenu_AfterConfigRead() {}
// PLACEHOLDER: the least the menus need: stop the song, start menu song `song`.
int StartCPMusic(int song)
{
    int position = SD_MusicOff();
    SD_StartMusic(STARTMUSIC + song);
    return position;
}
void PG13() {}
void DrawHighScores() {}
// PLACEHOLDER: without a control panel nothing could ever start a game or
// quit, so the title loop would spin for ever; end with a clear message.
void US_ControlPanel(int) { Quit("The control panel is not built yet."); }

// PLACEHOLDER: until the status bar and the bevelled border are drawn, the
// screen round the view is filled with the border colour, so that nothing
// left from the screens before play shows round it.
void DrawPlayBorder()
{
    if (viewsize < 21)
        VL_BarScaledCoord(0, 0, screen.w, screen.h, bordercol);
}

void DrawPlayScreen(int size)
{
    if (size == 22) {
        VL_BarScaledCoord(0, 0, screen.w, screen.h, 0);
        return;
    }
    if (size != 21)
        DrawPlayBorder();
}

// PLACEHOLDER: no skybox yet; the palette fades do the whole fade.
bool SkyBoxFadeOut(int, int, int, int, int, int)
{
    return false;
}

// PLACEHOLDER: no skybox yet; the palette fades do the whole fade.
bool SkyBoxFadeIn(int, int, SDL_Color*, int)
{
    return false;
}

// PLACEHOLDER: the menus read the mouse and joystick as well.
void ReadAnyControl(CursorInfo* ci)
{
    IN_ReadControl(0, ci);
}

// PLACEHOLDER: GetMessage(text, MSG_LAST, false, MsgQId::normal) once the message queues exist.
void SD_ShowDebugText(const char* text) { std::fputs(text, stdout); }
// PLACEHOLDER: entry `sound` of soundnames_str once the menus' table exists.
const char* SD_SoundName(int sound)
{
    static char name[16];
    std::snprintf(name, sizeof name, "sound %d", sound);
    return name;
}
