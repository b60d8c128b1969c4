// The lighting world of the level and its lightmap cache file.
#pragma once

// Closes and frees the lightmap cache file.
void LT_Shutdown();
