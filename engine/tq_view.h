// View size, projection and wall tables.
#pragma once

// View size chosen by the player (4..21), 22 in the cinematic view.
extern int viewsize;

void BuildTables();
void SetupWalls();
void NewViewSize(int size);
