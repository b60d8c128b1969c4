// Page file: wall textures, sprites and digitised sounds, loaded whole.
#pragma once

void PM_Startup();
void PM_Shutdown();
