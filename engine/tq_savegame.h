// Saved games and the level-start snapshots: checksummed sections of the
// whole game state, records written field by field in a fixed little-endian
// layout with pointers as table indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

// Writes the game at the file's position, after a 32-byte description when
// one is given (the slots have it, the snapshot does not). False when a
// write failed; the caller then keeps the old file.
bool SaveTheGame(FILE* file, const char* description, int x, int y);
// Reads a body written by SaveTheGame (the caller has skipped any
// description). True when every section was whole and sound; then the game
// is the saved one. After a bad section its text is shown and the game goes
// on with sections 1 to 3 and the level rebuilt from the map file (or, when
// one of those three fails, with the game as it was).
bool LoadTheGame(FILE* file, int x, int y);
// With x or y non-zero, the alternating disk picture at (x, y) on screen.
void DiskFlopAnim(int x, int y);

namespace savegameseam {
// One stretch of the written body, in file order.
struct Block {
    enum Kind {
        summed,      // a block summed by one call
        checkpoint,  // the running sum, not summed
        section,     // a section another module wrote and summed in its own layout
    };
    long offset;
    size_t size;
    Kind kind;
};
// Test seam: when set, told of every block and checkpoint SaveTheGame writes.
extern std::function<void(const Block& block)> onBlock;
// Test seam: when set, a failed section's text goes here in place of the
// message window and the wait for a key; the resets follow as ever.
extern std::function<void(const char* message)> onFailure;
} // namespace savegameseam
