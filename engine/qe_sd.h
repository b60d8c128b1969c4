// Sound manager: mixer, digitised sounds, AdLib effects and music.
#pragma once

void SD_Startup();
void SD_Shutdown();
// Fills the digitised-sound tables and prepares every sample.
void InitDigiMap();

#include "engine/tq_types.h"

// Found by SD_Startup: FM output, digitised output.
extern boolean AdLibPresent, SoundBlasterPresent;
