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
#include "engine/tq_config.h"
#include "engine/tq_filecheck.h"
#include "engine/tq_msgs.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "lighting/lt_tilevis.h"
#include "lighting/lt_world.h"
#include "menus/tq_dataset.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "menus/tq_text.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "render/tq_parallax.h"

// PLACEHOLDER: configuration, file check, messages, view tables.
// PLACEHOLDER: no configuration file is read yet; the defaults of a machine
// without one apply, so the sound manager still gets its modes.
void ReadConfig()
{
    bool fm = AdLibPresent || SoundBlasterPresent;
    SD_SetSoundMode(fm ? sdm_AdLib : sdm_PC);
    SD_SetMusicMode(fm ? smm_AdLib : smm_Off);
    SD_SetDigiDevice(SoundBlasterPresent ? sds_SoundBlaster : sds_Off);
    viewsize = 19;
}
void WriteConfig() {}
void FileCheck::run() {}
void LoadMessages() {}

// PLACEHOLDER: renderer, play simulation, lighting, player, actors.
void ResetMessages() {}
void RecordDemo() {}
void InitRedShifts() {}
void LT_Shutdown() {}
void ArrowAttack::readXml() {}
void AnyActor_Init() {}

// PLACEHOLDER: menus and screens.
void PG13() {}
void DrawHighScores() {}
// PLACEHOLDER: the help pages; nothing is shown yet.
void HelpScreens() {}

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

// PLACEHOLDER: GetMessage(text, MSG_LAST, false, MsgQId::normal) once the message queues exist.
void SD_ShowDebugText(const char* text) { std::fputs(text, stdout); }
// PLACEHOLDER: entry `sound` of soundnames_str once the menus' table exists.
const char* SD_SoundName(int sound)
{
    static char name[16];
    std::snprintf(name, sizeof name, "sound %d", sound);
    return name;
}
