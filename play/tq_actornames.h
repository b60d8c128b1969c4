// Readable names of map object codes, for the renderer's debug display.
#pragma once

constexpr int NUMACTORNAMES = 544;
extern const char* const actornames[NUMACTORNAMES];

// The name of map code 0..511; null for any other code.
const char* GetActorName(int code);
