// A 640x400 8-bit screen with the sample data set's graphics loaded: the
// picture table, both fonts and the latches. Data files are opened by bare
// name, so the fixture works from the data set's directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "tests/support/test_env.h"
#include "tools/grfile.h"

namespace testenv {

inline void OpenScreen(int w, int h, int bits = 8)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    fullscreen = false;
    screen.w = w;
    screen.h = h;
    screen.bits = bits;
    VL_SetVGAPlaneMode();
    scxtrans = scytrans = 0;
    VH_Startup();
}

inline byte ScreenPixel(int x, int y)
{
    return static_cast<const byte*>(screen.swsurf->pixels)[y * screen.swsurf->pitch + x];
}

// The screen buffer's pixels, row by row.
inline std::vector<byte> ScreenShot()
{
    std::vector<byte> shot(size_t(screen.w) * size_t(screen.h));
    for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x)
            shot[size_t(y) * size_t(screen.w) + size_t(x)] = ScreenPixel(x, y);
    return shot;
}

// Whether the screen shows picture `chunk` of the sample data set at
// (x, y) of the 320x200 layout, each pixel drawn at the scale factor;
// every `step`th pixel is compared.
inline bool ShowsPicture(int chunk, int x, int y, int step = 1)
{
    const databuild::Image pic = databuild::PictureArt(chunk);
    const int f = static_cast<int>(scaleFactor);
    for (int j = 0; j < pic.h; j += step)
        for (int i = 0; i < pic.w; i += step) {
            const int sx = f * (x + i), sy = f * (y + j);
            if (sx >= screen.w || sy >= screen.h || ScreenPixel(sx, sy) != pic.at(i, j))
                return false;
        }
    return true;
}

inline byte SurfacePixel(const SDL_Surface* s, int x, int y)
{
    return static_cast<const byte*>(s->pixels)[y * s->pitch + x];
}

// What the play screen draws from, once the graphics file is open: the
// status-bar backgrounds (chunks) and the latched pictures.
inline void LoadPlayScreenGraphics()
{
    for (int chunk : {STATUSBARPIC, STATUSBARPIC_ARMOR, STATUSBARPIC_ATM})
        CA_CacheGrChunk(chunk);
    LoadLatchMem();
}

class SampleGraphics : public testing::Test {
protected:
    void SetUp() override
    {
        OpenScreen(640, 400);
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(DataPath("vswap.qvd")).parent_path());
        Load();
    }
    void TearDown() override
    {
        CA_Shutdown();
        std::filesystem::current_path(oldDir_);
    }
    // Again after a Quit, which shuts the cache down. What start-up loads:
    // the fonts, the play screen's pictures and the latches.
    void Load()
    {
        CA_Startup();
        CA_CacheGrChunk(STARTFONT);
        CA_CacheGrChunk(STARTFONT1);
        LoadPlayScreenGraphics();
        fontnumber = 0;
        VL_ClearScreen(GamePalHoleForTests);
    }
    // Never drawn by any picture, so a pixel of it was left alone.
    static constexpr byte GamePalHoleForTests = 255;

private:
    std::filesystem::path oldDir_;
};

// The sample graphics with the play screen's pictures, and a new game state
// at full health outside play.
class PlayScreenGraphics : public SampleGraphics {
protected:
    void SetUp() override
    {
        SampleGraphics::SetUp();
        LoadPlayScreenGraphics();
        gamestate = gametype{};
        gamestate.health = 100;
        ingame = false;
    }
};

} // namespace testenv
