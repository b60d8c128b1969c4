#include "menus/tq_dataset.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_vh.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"

namespace {

// Data-set extension by mission number.
constexpr const char* missionExtensions[] = {"qvd", "qv1", "qv2", "qv3"};

bool FileExists(const char* name)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// The directory exists afterwards (something else by that name counts as a failure).
bool MakeDirectory(const char* dir)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return true;
    return std::filesystem::create_directory(dir, ec) && !ec;
}

} // namespace

void CheckForEpisodes()
{
    if (configdir[0] && !MakeDirectory(configdir))
        Quit("The configuration directory \"%s\" could not be created.", configdir);

    if (param_mission < 0 || param_mission > 3)
        Quit("UNSUPPORTED MISSION!");
    const char* ext = missionExtensions[param_mission];
    char pagefile[16];
    std::snprintf(pagefile, sizeof pagefile, "vswap.%s", ext);
    if (!FileExists(pagefile))
        Quit("NO TARVOK DATA FILES TO BE FOUND!");

    // Built from the templates each time, so a second call names the same files.
    std::snprintf(extension, sizeof extension, "%s", ext);
    std::snprintf(graphext, sizeof graphext, "qvd");
    std::snprintf(audioext, sizeof audioext, "qvd");
    std::snprintf(configname, sizeof configname, "config.%s", ext);
    std::snprintf(SaveName, sizeof SaveName, "savegam?.%s", ext);
    std::snprintf(demoname, sizeof demoname, "DEMO?.%s", ext);
    std::snprintf(helpfilename, sizeof helpfilename, "helpart.%s", ext);
    std::snprintf(endfilename, sizeof endfilename, "endart1.%s", ext);
}

void IntroScreen()
{
    // Three columns of ten segments, always drawn, brightest at the top.
    for (int column : {49, 89, 129})
        for (int i = 0; i < 10; i++)
            VWB_Bar(column, 163 - 8 * i, 6, 5, 79 - i);

    constexpr int MarkX = 164, MarkColor = 14;
    if (MousePresent)
        VWB_Bar(MarkX, 82, 12, 2, MarkColor);
    if (IN_JoyPresent())
        VWB_Bar(MarkX, 105, 12, 2, MarkColor);
    if (AdLibPresent && !SoundBlasterPresent)
        VWB_Bar(MarkX, 128, 12, 2, MarkColor);
    if (SoundBlasterPresent)
        VWB_Bar(MarkX, 151, 12, 2, MarkColor);
}
