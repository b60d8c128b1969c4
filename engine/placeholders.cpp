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
// PLACEHOLDER: no messages file is read yet, so no message number has a text.
const char* msgs[66] = {};

// PLACEHOLDER: renderer, play simulation, lighting, player, actors.
void RecordDemo() {}
void LT_Shutdown() {}
void ArrowAttack::readXml() {}
void AnyActor_Init() {}

// PLACEHOLDER: menus and screens.
void SetupSaveGames() {}
void EnableEndGameMenuItem() {}
// PLACEHOLDER: the least the menus need: stop the song, start menu song `song`.
int StartCPMusic(int song)
{
    int position = SD_MusicOff();
    SD_StartMusic(STARTMUSIC + song);
    return position;
}
// PLACEHOLDER: without a control panel nothing could ever start a game or
// quit, so the title loop would spin for ever; end with a clear message.
void US_ControlPanel(int) { Quit("The control panel is not built yet."); }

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

// PLACEHOLDER: entry `sound` of soundnames_str once the menus' table exists.
const char* SD_SoundName(int sound)
{
    static char name[16];
    std::snprintf(name, sizeof name, "sound %d", sound);
    return name;
}
