// The lighting world of the level and its lightmap cache file.
#pragma once

// Closes and frees the lightmap cache file.
void LT_Shutdown();
// Rebuilds the lighting world of the current map (level set-up).
void LT_ResetWorld();
// Hands this frame's map data to the lighting world.
void LT_PrepareWorldForFrame();
void LT_SpawnAreaLights();
// Refines lightmaps for up to `ms` milliseconds; returns the time left over.
int LT_CacheSurfs(int ms);
