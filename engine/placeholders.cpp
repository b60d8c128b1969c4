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
void LT_Shutdown() {}
void ArrowAttack::readXml() {}
void AnyActor_Init() {}

// PLACEHOLDER: menus and screens.

