// Time per frame of the overlays drawn over the 3D view: all four boss health
// bars, and the boss timer with its longest text and with its largest digits,
// at 640x400 and 1920x1200 in the full-screen view. Reported in microseconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_healthmeter.h"
#include "player/tq_led.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

namespace {

void OpenScreen(int w, int h)
{
    fullscreen = false;
    screen.w = w;
    screen.h = h;
    screen.bits = 8;
    VL_SetVGAPlaneMode();
    NewViewSize(21);
}

// The frame's view buffer, as the frame road locks it.
void LockView()
{
    vbuf = VBufOffset(VBufLockSurface(), viewscreeny * screen.swsurf->pitch + viewscreenx);
}

void BM_FourBars(benchmark::State& state, int w, int h)
{
    OpenScreen(w, h);
    HealthMeter_Reset();
    for (int i = 1; i <= 4; i++) {
        objlist[i].starthitpoints = 400;
        objlist[i].hitpoints = int16_t(100 * i - 30);
        HealthMeter_NewBarEnemy(&objlist[i], SPR_HOS, 16, 2, 32, 30);
    }
    HealthMeter_SetBarFlashing(4, true);
    LockView();
    for (auto _ : state)
        HealthMeter_Draw();
    vbuf = VBufUnlockSurface();
    HealthMeter_Reset();
}

void BM_Timer(benchmark::State& state, int w, int h, int32_t timer)
{
    OpenScreen(w, h);
    gamestate.brassick_timer = timer;
    LockView();
    for (auto _ : state)
        LedDraw();
    vbuf = VBufUnlockSurface();
    gamestate.brassick_timer = 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(VANTOR_DATA_DIR) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hud_bench: cannot open the sample data in %s\n", VANTOR_DATA_DIR);
        return 1;
    }
    PM_Startup();  // the bars' faces come from sprites
    if (chdir(old) != 0)
        return 1;
    VBufInitTables();
    tics = 1;

    const struct {
        int w, h;
    } sizes[] = {{640, 400}, {1920, 1200}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        benchmark::RegisterBenchmark(("HealthMeter_Draw/four_bars/" + size).c_str(), BM_FourBars, s.w, s.h)
            ->Unit(benchmark::kMicrosecond);
        // The most characters a timer can show, small; and the largest digits, under ten seconds.
        benchmark::RegisterBenchmark(("LedDraw/longest_text/" + size).c_str(), BM_Timer, s.w, s.h, INT32_MAX)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LedDraw/largest_digits/" + size).c_str(), BM_Timer, s.w, s.h, 699)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
