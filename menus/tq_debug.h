// Debug keys and the debug screens: cheat and diagnostic toggles, warps, the
// position read-out, an object count, the overhead map, the page-file
// browser with its sprite export, and screenshots.
#pragma once

#include <string>

#include "engine/tq_sprites.h"

constexpr int NUMSOUNDNAMES = 320;

// The name of every sprite shape (unnamed shapes read "#" and their number)
// and of every sound, from the enumerations that number them.
extern const char* const spritestrs[NUMSPRITES];
extern const char* const soundnames_str[NUMSOUNDNAMES];

void CountObjects();
void BasicOverhead();
void PictureGrabber();
void ShapeTest();
void ShapeTestScalePost(int wallheight);

namespace DebugRules {

// The border colour of entry 0..99 of the border prompt, -1 outside it.
int BorderColour(int entry);
// The god mode after `from`, and the text naming it.
int NextGodMode(int from);
const char* GodModeText(int from);
// "WSHOTnnn.BMP": the first number that names no file, 999 when all do.
std::string ScreenshotName();
// The page-file browser's page after key `key` on `page`; `last` is its
// last page.
int BrowserPage(int page, int key, int last, int spriteStart, int soundStart);
// Writes sprite `shape` as a 64 by 64 8-bit picture in the game palette.
bool SaveSprite(int shape, const char* name);

} // namespace DebugRules
