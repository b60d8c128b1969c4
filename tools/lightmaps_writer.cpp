// The lightmap files "lightdata/N.qvd" of the sample maps: each map is set up
// in the data set just written, as the game sets it up, and the lighting mode
// stores every surface through a file written to disk. Play then starts with
// finished lightmaps.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/qe_pm.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "lighting/lt_world.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "render/tq_vbuf.h"
#include "tools/databuild.h"
#include "tools/lightmaps.h"
#include "tools/textmap.h"

namespace databuild {

bool BakeLightmaps(const std::string& dataDir, const std::vector<int>& mapNumbers)
{
    namespace fs = std::filesystem;
    const fs::path old = fs::current_path();
    std::error_code ec;
    fs::current_path(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "vantor_databuild: cannot enter %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return false;
    }
    fs::create_directories("lightdata", ec);
    bool ok = !ec;
    if (ok) {
        // The nearest-shade tables are built from the game's shade table.
        VBufInitTables();
        PM_Startup();
        CA_Startup();
        const bool writeSwitch = param_writelightmaps;
        param_writelightmaps = true;
        for (int number : mapNumbers) {
            // A stored file is only ever read: the old one goes first.
            const std::string path = "lightdata/" + std::to_string(number) + ".qvd";
            fs::remove(path, ec);
            const auto t0 = std::chrono::steady_clock::now();
            NewGame(1, 0);
            gamestate.mapon = int16_t(number);
            SetupGameLevel();
            LT_PrepareWorldForFrame();
            LightingMode::run();
            LT_Shutdown();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("vantor_databuild: %s in %.2f s\n", path.c_str(), s);
            ok = ok && fs::exists(path);
        }
        param_writelightmaps = writeSwitch;
        CA_Shutdown();
        PM_Shutdown();
    }
    fs::current_path(old, ec);
    return ok;
}

} // namespace databuild

DATABUILD_WRITER(lightmaps, 90)
{
    if (!databuild::bakeLightmaps)
        return true;
    std::vector<databuild::TextMap> maps;
    std::string error;
    if (!databuild::LoadAllMaps(ctx.sourceDir + "/maps", maps, error)) {
        std::fprintf(stderr, "vantor_databuild: %s\n", error.c_str());
        return false;
    }
    std::vector<int> numbers;
    for (const auto& map : maps)
        numbers.push_back(map.number);
    return databuild::BakeLightmaps(ctx.outDir, numbers);
}
