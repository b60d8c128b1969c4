// The control panel and its menus.
#pragma once

// Runs the control panel on the page of function key `scancode` (0: main menu).
void US_ControlPanel(int scancode);
// Stops the current song and starts menu song `song`; returns the old position.
int StartCPMusic(int song);
void EnableEndGameMenuItem();
// Reads the descriptions of the ten saved-game slots.
void SetupSaveGames();

struct CursorInfo;
// One reading of keyboard, mouse and joystick.
void ReadAnyControl(CursorInfo* ci);
// Waits up to `count` tics while a direction is held.
void TicDelay(int count);
// Drops the cached copy of the song StartCPMusic started last.
void FreeMusic();
void DrawStripes(int y);
void ClearMScreen();
// Loads or drops the graphics chunks lumpstart..lumpend.
void CacheLump(int lumpstart, int lumpend);
void UnCacheLump(int lumpstart, int lumpend);
// A centred message window with the text.
void Message(const char* text);
// Puts the main menu's "View Scores" entry back (after a victory).
void RestoreViewScoresItem();
void DoJukebox();
// One debug key; true asks for the view border to be redrawn.
bool DebugKeys();
