// PLACEHOLDER: stand-ins for routines whose modules are not built yet. Each
// does the least: returns, draws nothing, loads nothing. Delete a row when
// its module lands.
#include "actors/tq_anyactor.h"
#include "engine/qe_ca.h"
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

// PLACEHOLDER: engine layer (cache, page file, video, input, sound, text).
void CA_CacheGrChunk(int) {}
void CA_UnCacheGrChunk(int) {}
void CA_CacheScreen(int) {}
void VH_Startup() {}
void VH_UpdateScreen() {}
void VWB_DrawPic(int, int, int) {}
void LoadLatchMem() {}
void US_Startup() {}
void US_Shutdown() {}

// PLACEHOLDER: configuration, file check, messages, view tables.
void ReadConfig() {}
void WriteConfig() {}
void FileCheck::run() {}
void LoadMessages() {}

// PLACEHOLDER: renderer, play simulation, lighting, player, actors.
void VBufInitTables() {}
void ResetMessages() {}
void NewGame(int, int) {}
void GameLoop() {}
void RecordDemo() {}
void InitRedShifts() {}
void LT_Shutdown() {}
void ArrowAttack::readXml() {}
void AnyActor_Init() {}

// PLACEHOLDER: menus and screens.
void IntroScreen() {}
void SetupSaveGames() {}
void EnableEndGameMenuItem() {}
int StartCPMusic(int) { return 0; }
void PG13() {}
void DrawHighScores() {}
// PLACEHOLDER: without a control panel nothing could ever start a game or
// quit, so the title loop would spin for ever; end with a clear message.
void US_ControlPanel(int) { Quit("The control panel is not built yet."); }
