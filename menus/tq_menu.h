// The control panel and its menus.
#pragma once

// Runs the control panel on the page of function key `scancode` (0: main menu).
void US_ControlPanel(int scancode);
// Stops the current song and starts menu song `song`; returns the old position.
int StartCPMusic(int song);
void EnableEndGameMenuItem();
// Reads the descriptions of the ten saved-game slots.
void SetupSaveGames();
