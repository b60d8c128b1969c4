// Time per frame of the whole lit 3D view: ThreeDRefresh called directly
// (never through the 70 Hz frame timing) from fixed camera poses on the larger
// sample map and under the skies of maps 1 and 15, at one window size per
// process. Without --res the binary runs itself once for each of 320x200,
// 640x400, 1280x800 and 1920x1200.
//
// Each pose runs twice: with the data set's stored lightmaps ("stored") and
// from a copy of the data set without them ("computed"), where the faces show
// the placeholder board and are refined as the frames go by. After each frame
// the lightmaps are refined with the budget of a frame at the normal tic rate.
//
// Each benchmark reports the median and the 95th percentile of the frame
// times in milliseconds (and the least, and the median of the thread's
// processor time), the pixels of the view per frame, the median and
// largest refinement time per frame against its budget, and the bound: a
// memset of the frame and the depth buffer timed right after the frames, in
// the same process, with the median frame's ratio to it. Every pose draws the
// knife over the view; one also faces a squad of guards.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_sprites.h"
#include "engine/tq_view.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "render/tq_vbuf.h"

namespace {

struct Pose {
    const char* name;
    int map;
    double x, y;  // map tiles
    int angle;    // degrees
    bool guards;  // a squad stands in view
};

// Map 1 of the sample set, the depot: down the long passage south of the
// warehouse, across the open yard from its east end, along the yard's south
// side toward a squad of guards, and at the gap in the yard, which shows the
// parallax sky above and below. Map 15: the deck under sky box 4, looking out
// to sea.
const Pose kPoses[] = {
    {"corridor", 1, 1.5, 16.5, 0, false},
    {"open_room", 1, 41.5, 17.5, 170, false},
    {"facing_guards", 1, 2.5, 17.5, 0, true},
    {"parallax_sky", 1, 28.5, 16.5, 180, false},
    {"skybox", 15, 3.5, 4.5, 0, false},
};

// Standing guards, eight pictures by the angle they are seen from.
statetype guardStand = {0, 1, SPR_GRD_S_1, 0, nullptr, nullptr, &guardStand, 0, nullptr, 0.0, nullptr};

// The squad is spawned on the depot, once for each time it is set up.
bool squadSpawned = false;

void SpawnSquad()
{
    if (squadSpawned)
        return;
    squadSpawned = true;
    const int tiles[][2] = {{6, 16}, {8, 18}, {10, 17}, {13, 16}, {15, 18}, {18, 17}, {21, 16}, {24, 18}};
    int dir = 0;
    for (const auto& t : tiles) {
        SpawnNewObj(t[0], t[1], &guardStand);
        newobj->obclass = guardobj;
        newobj->dir = dirtype(dir++ % 8);
    }
}

// The data set without its stored lightmaps: every other entry linked in.
std::string ComputedDataDir()
{
    static const std::string dir = [] {
        char scratch[] = "/tmp/vantor_render_bench_XXXXXX";
        if (!mkdtemp(scratch))
            return std::string();
        for (const auto& entry : std::filesystem::directory_iterator(VANTOR_DATA_DIR))
            if (entry.path().filename() != "lightdata")
                std::filesystem::create_symlink(entry.path(), std::filesystem::path(scratch) / entry.path().filename());
        return std::string(scratch);
    }();
    return dir;
}

// Sets up map `map` from the sample data set, with or without its stored
// lightmaps (the sky boxes are read from it too).
bool SetupLevel(int map, bool stored)
{
    char old[4096];
    const std::string dir = stored ? std::string(VANTOR_DATA_DIR) : ComputedDataDir();
    if (dir.empty() || !getcwd(old, sizeof old) || chdir(dir.c_str()) != 0)
        return false;
    gamestate.mapon = static_cast<int16_t>(map);
    gamestate.episode = 0;
    SetupGameLevel();
    squadSpawned = false;
    return chdir(old) == 0;
}

bool OpenLevel(int w, int h)
{
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(VANTOR_DATA_DIR) != 0)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    fullscreen = false;
    screen.w = w;
    screen.h = h;
    screen.bits = 8;
    VL_SetVGAPlaneMode();
    PM_Startup();
    CA_Startup();
    BuildTables();
    SetupWalls();
    NewViewSize(21);
    return chdir(old) == 0 && SetupLevel(1, true);
}

double Median(std::vector<double>& v) { return v[v.size() / 2]; }

// This thread's processor time: on a busy machine the frame's own work,
// without the time other processes had the core.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median time of clearing the whole frame and depth buffer: the least a
// frame that writes every pixel and its depth could take.
double MemsetBoundMs()
{
    // A sky-box level leaves the screen keyed, its pixels reachable only
    // under a lock.
    byte* pixels = VL_LockSurface(screen.swsurf);
    if (!pixels)
        return 0;
    std::vector<double> ms(301);
    for (size_t i = 0; i < ms.size(); i++) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memset(pixels, int(i & 0xFF), size_t(screen.swsurf->pitch) * screen.h);
        std::memset(screen.zbuf, int(i & 0xFF), sizeof(int32_t) * screen.w * screen.h);
        benchmark::ClobberMemory();
        ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    VL_UnlockSurface(screen.swsurf);
    std::sort(ms.begin(), ms.end());
    return Median(ms);
}

void BM_Frame(benchmark::State& state, Pose pose, bool stored)
{
    // Each run starts from a fresh level, so the computed lightmaps start
    // from the board every time.
    if (!SetupLevel(pose.map, stored)) {
        state.SkipWithError("cannot set up the map");
        return;
    }
    if (pose.guards)
        SpawnSquad();
    camobj->x = static_cast<fixed>(pose.x * 65536);
    camobj->y = static_cast<fixed>(pose.y * 65536);
    camobj->tilex = static_cast<word>(camobj->x >> 16);
    camobj->tiley = static_cast<word>(camobj->y >> 16);
    camobj->angle = static_cast<int16_t>(pose.angle);
    camobj->fineangle = static_cast<int16_t>(pose.angle * 10);
    std::vector<double> ms, cpu, refine;
    ms.reserve(4096);
    cpu.reserve(4096);
    refine.reserve(4096);
    const int budget = 100 / GetBrakTicRate();
    for (auto _ : state) {
        LT_PrepareWorldForFrame();
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        ThreeDRefresh();
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(ThreadCpuMs() - c0);
        LT_CacheSurfs(budget);
        const auto t2 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        refine.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(refine.begin(), refine.end());
    const double bound = MemsetBoundMs();
    state.counters["median_ms"] = Median(ms);
    state.counters["memset_ms"] = bound;
    state.counters["x_memset"] = bound > 0 ? Median(ms) / bound : 0;
    state.counters["min_ms"] = ms.front();  // the least disturbed on a busy machine
    state.counters["cpu_median_ms"] = Median(cpu);
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["pixels"] = static_cast<double>(viewwidth) * viewheight;
    state.counters["refine_median_ms"] = Median(refine);
    state.counters["refine_max_ms"] = refine.back();
    state.counters["refine_budget_ms"] = budget;
}

// Start-up cost of the two prepared shade tables.
void BM_ShadeTables(benchmark::State& state)
{
    for (auto _ : state)
        VBufInitTables();
}

// Runs this binary once per window size, passing the other arguments on.
int RunEverySize(int argc, char** argv)
{
    const char* sizes[] = {"320x200", "640x400", "1280x800", "1920x1200"};
    int worst = 0;
    for (const char* size : sizes) {
        const pid_t pid = fork();
        if (pid < 0)
            return 1;
        if (pid == 0) {
            std::vector<char*> args = {argv[0], const_cast<char*>("--res"), const_cast<char*>(size)};
            for (int i = 1; i < argc; i++)
                args.push_back(argv[i]);
            args.push_back(nullptr);
            execv(argv[0], args.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        worst = std::max(worst, WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    int w = 0, h = 0;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--res") == 0 && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2)
            i++;
        else
            rest.push_back(argv[i]);
    }
    if (w <= 0 || h <= 0)
        return RunEverySize(argc, argv);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VBufInitTables();
    if (!OpenLevel(w, h)) {
        std::fprintf(stderr, "render_bench: cannot open the sample data in %s\n", VANTOR_DATA_DIR);
        return 1;
    }
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (bool stored : {true, false})
        for (const Pose& pose : kPoses)
            benchmark::RegisterBenchmark(
                ("ThreeDRefresh/" + size + "/" + (stored ? "stored/" : "computed/") + pose.name).c_str(), BM_Frame,
                pose, stored)
                ->Unit(benchmark::kMillisecond);
    if (w == 320)
        benchmark::RegisterBenchmark("VBufInitTables", BM_ShadeTables)->Unit(benchmark::kMillisecond);

    int restc = static_cast<int>(rest.size());
    benchmark::Initialize(&restc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!ComputedDataDir().empty())
        std::filesystem::remove_all(ComputedDataDir(), ec);
    return 0;
}
