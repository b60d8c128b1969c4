// PLACEHOLDER: stand-ins for routines of modules not built yet. Each does
// the least its callers rely on; delete a row when its module lands.
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/qe_vh.h"
#include "engine/qe_in.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"

// PLACEHOLDER: the menu engine's wait while a direction is held.
void TicDelay(int count)
{
    const uint32_t start = Clock_GetTicks();
    CursorInfo ci;
    do {
        Clock_Delay(5);
        ReadAnyControl(&ci);
    } while ((Clock_GetTicks() - start) * 7 / 100 < unsigned(count) && ci.dir != dir_None);
}
// PLACEHOLDER: the menu engine keeps no song cached yet.
void FreeMusic() {}
// PLACEHOLDER: the menu engine's backdrop, stripes and picture caching.
void DrawStripes(int y)
{
    VWB_Bar(0, y, 320, 22, 0);
    VWB_Hlin(0, 319, y + 23, 0);
}
void ClearMScreen()
{
    VWB_DrawPic(0, 0, C_BACKDROPPIC);
}
void CacheLump(int lumpstart, int lumpend)
{
    for (int i = lumpstart; i <= lumpend; ++i)
        CA_CacheGrChunk(i);
}
void UnCacheLump(int lumpstart, int lumpend)
{
    for (int i = lumpstart; i <= lumpend; ++i)
        if (grsegs[i])
            UNCACHEGRCHUNK(i);
}
// PLACEHOLDER: the tally records and the high-score table the configuration keeps.
LevelRatio LevelRatios[NUMLEVELRATIOS];
HighScore Scores[MaxScores] = {
    {"Archer", 10000, 1, 0}, {"Warden", 10000, 1, 0}, {"Scout", 10000, 1, 0},
    {"Ranger", 10000, 1, 0}, {"Fletcher", 10000, 1, 0}, {"Bowyer", 10000, 1, 0},
};
