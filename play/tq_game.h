// Level set-up, the game loop, new games and the play screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/tq_types.h"
#include "play/tq_gamestate.h"

struct objstruct;

// ---- Level set-up -----------------------------------------------------------

// Level data taken out of the four corner cells of plane 0 at set-up.
extern uint16_t ffDataTopLeft, ffDataTopRight, ffDataBottomRight, ffDataBottomLeft;
extern byte allowvismap[MAPSIZE][MAPSIZE];           // solid tiles the tile tracer may see through
extern objstruct* wallactormap[MAPSIZE][MAPSIZE];    // an object whose sprite textures the walls round its tile

// While true, set-up starts the random table at its head (demo recording).
extern bool demorecord;

void SetupGameLevel();
void ScanInfoPlane();
void SpawnActorTile(int x, int y, int code);
// An ambush marker (plane-0 code 106) becomes open floor of a neighbour's area.
void OpenAmbushTile(int x, int y);
uint16_t RemapObjOnLevel(uint16_t code);
// The level's feature flags: 0x2 parallax sky, 0x40 sky boxes, 0x80 sunk
// floor, 0x100 blinking lights, 0x200 moonlight and night light.
int GetFeatureFlags();

// ---- Game loop ----------------------------------------------------------------

extern bool ingame;          // a level is being played
extern bool fizzlein;        // the next frame fades in with a fizzle
extern bool tarvokflag;      // the relic was taken: go to map 20
extern fixed tarvokx, tarvoky;
extern int16_t tarvokangle;
extern int32_t lastgamemusicoffset;

void NewGame(int difficulty, int episode);
// Ends the gas attack, time warp, boss timer, black-out and boss health bars
// (a new game and a death).
void ResetPlayerEffects();
void GameLoop();
void Died();

namespace SecretLevel {
bool nextLevel(int from, int to, int16_t& mapon);
bool nextLevelAny(int16_t& mapon);
} // namespace SecretLevel

// One level-start snapshot file per map.
namespace LevelStartRecall {
// "savegamlev<map>.qvd", in the configuration directory when one is set.
std::string fileName();
void save();
void load();
} // namespace LevelStartRecall

// ---- Play screen ------------------------------------------------------------

// Redraws the play screen (status bar, border, counters) for a view size:
// 21 draws nothing, 22 the two black bars of the cinematic view.
void DrawPlayScreen(int size);
// Redraws the border round a reduced view: DrawPlayBorderEx(false).
void DrawPlayBorder();
// The status-bar margins (or frame), and unless the view fills the screen
// the border above the bar with its bevel; `hudSwitch` (a status-bar layout
// switch) keeps the view and redraws only the bar's top row.
void DrawPlayBorderEx(bool hudSwitch);
// After a message window: the border strips round a reduced view and its bevel.
void DrawPlayBorderSides();
// Fills the screen round the status bar in `color`, with its bevelled edge.
void DrawStatusBorder(byte color);
// Redraws the status-bar picture inside its outer frame, and every counter.
void ShowActStatus();

// ---- Demo recording -----------------------------------------------------------

// The recording of one level: a 4-byte header, then 3 bytes a frame, written
// by PollControls while `demorecord` is set.
constexpr int kDemoBufferSize = 8192;
extern int8_t* demobuffer;
extern int8_t* demoptr;      // write position
extern int8_t* lastdemoptr;  // one past the buffer's end
// Never set: nothing in the game plays a demo back.
extern bool demoplayback;

// The debug road from the title loop: asks for a level, records it, asks
// for the demo's number and writes the file.
void RecordDemo();
// A new buffer for map index `levelnumber`; recording starts.
void StartDemoRecord(int levelnumber);
// Ends the recording and writes it under the number the player gives.
void FinishDemoRecord();
