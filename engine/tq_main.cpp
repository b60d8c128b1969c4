/*
 * Takes the program from its command line to the endless title and menu loop. SDL_main runs
 * CheckParameters first, because its results steer everything after it; InitGame then starts SDL
 * and the managers, reads the configuration and loads the start-up graphics and data. DemoLoop
 * alternates title pictures, menu and game, or goes straight to one map through LevelTest. The
 * stages share the param_ globals and the startgame and loadedgame flags, and leave by way of Quit
 * or QuitEarly rather than by returning.
 */
#include "engine/tq_main.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "actors/tq_anyactor.h"
#include "engine/gamepal.h"
#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_pm.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_config.h"
#include "engine/tq_filecheck.h"
#include "engine/tq_msgs.h"
#include "engine/tq_params.h"
#include "engine/tq_platform.h"
#include "engine/tq_quit.h"
#include "engine/tq_view.h"
#include "lighting/lt_tilevis.h"
#include "lighting/lt_world.h"
#include "menus/tq_dataset.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

// Either flag being true when the menu or the demo recording returns sends DemoLoop into GameLoop.
bool startgame = false;
bool loadedgame = false;

namespace {

// Held at the title loop in debug mode: record a demo instead of the menu.
constexpr int DemoRecordKey = SDLK_TAB;

constexpr unsigned SignonPauseMs = 1680;

// ---- command line ----

// Plain decimal conversion: text that is not a number reads as 0. Clamped so
// that a huge number stays a defined value.
int ReadNumber(const char* text)
{
    // Reading stops at the first character that does not fit, so "12abc" gives 12. strtol itself
    // stops at the limits of long, which may be wider than int, hence the second clamp below.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Copies a directory option, ending it in a separator; false when too long.
// An empty directory stays empty (the working directory), never "/".
bool CopyDirectory(char (&dest)[256], const char* dir)
{
    size_t len = std::strlen(dir);
    // Leaves room for an added separator and the terminator, so 254 characters is the longest
    // directory accepted. On failure dest keeps its old contents.
    if (len + 2 > sizeof dest)
        return false;
    std::memcpy(dest, dir, len + 1);
    // Either kind of slash counts as an ending. The length test comes first because an empty
    // string has no last character to look at.
    if (len > 0 && dir[len - 1] != '/' && dir[len - 1] != '\\') {
        dest[len] = '/';
        dest[len + 1] = '\0';
    }
    return true;
}

struct UsageLine {
    const char* synopsis;  // null: a continuation of the line before
    const char* text;
};

constexpr UsageLine usageLines[] = {
    {"--help", "This help page"},
    {"--tedlevel <level>", "Starts the game in the given level"},
    {"--baby", "Sets the difficulty to baby for tedlevel"},
    {"--easy", "Sets the difficulty to easy for tedlevel"},
    {"--normal", "Sets the difficulty to normal for tedlevel"},
    {"--hard", "Sets the difficulty to hard for tedlevel"},
    {"--nowait", "Skips intro screens"},
    {"--windowed[-mouse]", "Starts the game in a window [and grabs mouse]"},
    {"--res <width> <height>", "Sets the screen resolution"},
    {nullptr, "(must be multiple of 320x200 or 320x240)"},
    {"--resf <w> <h>", "Sets any screen resolution >= 320x200"},
    {nullptr, "(which may result in graphic errors)"},
    {"--bits <b>", "Sets the screen color depth"},
    {nullptr, "(use this when you have palette/fading problems"},
    {nullptr, "allowed: 8, 16, 24, 32, default: \"best\" depth)"},
    {"--nodblbuf", "Don't use SDL's double buffering"},
    {"--extravbls <vbls>", "Sets a delay after each frame, which may help to"},
    {nullptr, "reduce flickering (unit is currently 8 ms, default: 0)"},
    {"--joystick <index>", "Use the index-th joystick if available"},
    {nullptr, "(-1 to disable joystick, default: 0)"},
    {"--joystickhat <index>", "Enables movement with the given coolie hat"},
    {"--samplerate <rate>", "Sets the sound sample rate (given in Hz, default: 44100)"},
    {"--audiobuffer <size>", "Sets the size of the audio buffer (-> sound latency)"},
    {nullptr, "(given in bytes, default: 2048 / (44100 / samplerate))"},
    {"--ignorenumchunks", "Ignores the number of chunks in VGAHEAD.*"},
    {nullptr, "(may be useful for some broken mods)"},
    {"--configdir <dir>", "Directory where config file and save games are stored"},
    {nullptr, "(default: current directory)"},
    {"--mission <mission>", "Mission number to play (0-3)"},
    {nullptr, "(default: 0 -> .qvd, 1-3 -> .qv*)"},
    {"--nosound", "Disable sound"},
    {"--autoplay", "Enables autoplay"},
    {"--wasdweapons", "Enables WASD weapon select scheme"},
};

std::string BuildUsage()
{
    constexpr size_t SynopsisWidth = 23;
    std::string text = "Vantor V1.01x\n\nUsage: Vantor [options]\nOptions:\n";
    for (const UsageLine& line : usageLines) {
        std::string lead = line.synopsis ? std::string(" ") + line.synopsis : std::string();
        // The resize pads a short lead but would also cut a long one, so a synopsis may have at
        // most 23 characters. The longest, "--res <width> <height>", has 22. Continuation lines
        // start from an empty lead and become pure indentation.
        lead.resize(1 + SynopsisWidth, ' ');
        text += lead + line.text + "\n";
    }
    return text;
}

// ---- title loop ----

void FadeOut() { VL_FadeOut(0, 255, 0, 0, 0, 30); }
void FadeIn() { VL_FadeIn(0, 255, gamepal, 30); }

// The chunk is held only while it is drawn. The caller must still call VH_UpdateScreen to show the
// result.
void DrawPicture(int chunk)
{
    CA_CacheGrChunk(chunk);
    VWB_DrawPic(0, 0, chunk);
    UNCACHEGRCHUNK(chunk);
}

// Title picture, credits, high scores, until a key or button.
void TitleSequence()
{
    // Each picture is drawn and updated while the screen is faded out, then faded in. A key or
    // button returns with the picture still lit, which is why DemoLoop fades out right after this
    // call.
    for (;;) {
        US_InitRndT(1);
        // The low bit of one random number chooses the picture: odd takes the first, even the
        // second.
        DrawPicture((US_RndT() & 1) ? VANTORTITLEPIC1 : VANTORTITLEPIC2);
        VH_UpdateScreen();
        FadeIn();
        if (IN_UserInput(1050))
            return;

        FadeOut();
        CA_CacheScreen(CREDITSPIC);
        VH_UpdateScreen();
        FadeIn();
        if (IN_UserInput(700))
            return;

        FadeOut();
        DrawHighScores();
        VH_UpdateScreen();
        FadeIn();
        if (IN_UserInput(700))
            return;
        FadeOut();
    }
}

// Starts the game straight on map --tedlevel; quits when the game loop ends.
[[noreturn]] void LevelTest()
{
    param_nowait = true;
    // --tedlevel takes any number; the map header holds NUMMAPS maps.
    if (param_tedlevel < 0 || param_tedlevel >= NUMMAPS)
        Quit("The tedlevel option must be between 0 and %i!", NUMMAPS - 1);
    EnableEndGameMenuItem();
    NewGame(param_difficulty, 0);
    // Set after NewGame, so the requested map replaces whatever map NewGame chose, and before
    // GameLoop, which plays it.
    gamestate.episode = 0;
    gamestate.mapon = static_cast<int16_t>(param_tedlevel);
    GameLoop();
    // A quit without a message, the kind that also writes the configuration. It must not return,
    // since this function is declared noreturn.
    Quit(nullptr);
}

} // namespace

const std::string& UsageText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string usage = BuildUsage();
    return usage;
}

// Goes through the whole line before it stops, so that one run reports every mistake found. Values
// are stored as they are met, which lets the last of several difficulty options win.
void CheckParameters(int argc, char** argv)
{
    Params_Reset();
    std::string errors;
    // Kept apart from the text because an unknown word is an error that adds an empty string.
    bool hasError = false;
    bool showHelp = false;
    bool sampleRateGiven = false;
    bool audioBufferGiven = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto fail = [&](const char* text) {
            errors += text;
            hasError = true;
        };
        // The next word as an argument, or null (with its text) when none.
        auto next = [&](const char* missing) -> const char* {
            // Advances the loop's own index, so the word taken is not read again as an option. It
            // is taken whatever it looks like: "--tedlevel --baby" reads "--baby" as level 0 and
            // leaves the difficulty alone.
            if (i + 1 < argc)
                return argv[++i];
            fail(missing);
            return nullptr;
        };
        // The next two words as numbers; with fewer, the words that follow
        // are read as options in their turn.
        auto nextPair = [&](const char* missing, int& a, int& b) {
            // Both words must be there before either is taken. With "--res 640" alone, i is 1 and
            // argc is 3, so the test fails; 640 is then met as an unknown word.
            if (i + 2 < argc) {
                a = ReadNumber(argv[++i]);
                b = ReadNumber(argv[++i]);
                return true;
            }
            fail(missing);
            return false;
        };

        if (arg == "--debugmodega") {
            param_debugmode = true;
        } else if (arg == "--writelightmaps") {
            param_writelightmaps = true;
        } else if (arg == "--baby") {
            param_difficulty = 0;
        } else if (arg == "--easy") {
            param_difficulty = 1;
        } else if (arg == "--normal") {
            param_difficulty = 2;
        } else if (arg == "--hard") {
            param_difficulty = 3;
        } else if (arg == "--nowait") {
            param_nowait = true;
        } else if (arg == "--tedlevel") {
            if (const char* w = next("The tedlevel option is missing the level argument!\n"))
                param_tedlevel = ReadNumber(w);
        } else if (arg == "--windowed") {
            fullscreen = false;
        } else if (arg == "--windowed-mouse") {
            fullscreen = false;
            forcegrabmouse = true;
        } else if (arg == "--res") {
            if (nextPair("The res option needs the width and/or the height argument!\n", screen.w, screen.h)) {
                // The width sets the scale and the height must match it. 640 gives factor 2, so
                // 400 and 480 pass; 800 fails because 800 % 320 is 160.
                int factor = screen.w / 320;
                // A width under 320 would pass the multiple test with 0x0.
                if (screen.w < 320 || screen.w % 320 != 0 ||
                    (screen.h != factor * 200 && screen.h != factor * 240))
                    fail("Screen size must be a multiple of 320x200 or 320x240!\n");
            }
        } else if (arg == "--resf") {
            if (nextPair("The resf option needs the width and/or the height argument!\n", screen.w, screen.h)) {
                // Two separate tests, so a size too small both ways gets both messages.
                if (screen.w < 320)
                    fail("Screen width must be at least 320!\n");
                if (screen.h < 200)
                    fail("Screen height must be at least 200!\n");
            }
        } else if (arg == "--bits") {
            if (const char* w = next("The bits option is missing the color depth argument!\n")) {
                screen.bits = ReadNumber(w);
                if (screen.bits != 8 && screen.bits != 16 && screen.bits != 24 && screen.bits != 32)
                    fail("Screen color depth must be 8, 16, 24, or 32!\n");
            }
        } else if (arg == "--nodblbuf") {
            usedoublebuffering = false;
        } else if (arg == "--extravbls") {
            if (const char* w = next("The extravbls option is missing the vbls argument!\n")) {
                extravbls = ReadNumber(w);
                if (extravbls < 0)
                    fail("Extravbls must be positive!\n");
            }
        } else if (arg == "--joystick") {
            if (const char* w = next("The joystick option is missing the index argument!\n"))
                param_joystickindex = ReadNumber(w);
        } else if (arg == "--joystickhat") {
            if (const char* w = next("The joystickhat option is missing the index argument!\n"))
                param_joystickhat = ReadNumber(w);
        } else if (arg == "--samplerate") {
            if (const char* w = next("The samplerate option is missing the rate argument!\n")) {
                param_samplerate = ReadNumber(w);
                sampleRateGiven = true;
                // Above 44100 (or 0) the buffer rule divides by zero; below
                // 700 the music hook would never finish a tic.
                if (param_samplerate < 700 || param_samplerate > 44100)
                    fail("The samplerate option must be between 700 and 44100!\n");
            }
        } else if (arg == "--audiobuffer") {
            if (const char* w = next("The audiobuffer option is missing the size argument!\n")) {
                param_audiobuffer = ReadNumber(w);
                // Remembers that the size was chosen by hand, so the rule after the loop does not
                // replace it.
                audioBufferGiven = true;
            }
        } else if (arg == "--mission") {
            if (const char* w = next("The mission option is missing the mission argument!\n")) {
                param_mission = ReadNumber(w);
                if (param_mission < 0 || param_mission > 3)
                    fail("The mission option must be between 0 and 3!\n");
            }
        } else if (arg == "--configdir") {
            if (const char* w = next("The configdir option is missing the dir argument!\n")) {
                if (!CopyDirectory(configdir, w))
                    fail("The config directory is too long!\n");
            }
        } else if (arg == "--sounddir") {
            if (const char* w = next("The sounddir option is missing the dir argument!\n")) {
                if (!CopyDirectory(sounddir, w))
                    fail("The sound directory is too long!\n");
            }
        } else if (arg == "--ignorenumchunks") {
            param_ignorenumchunks = true;
        } else if (arg == "--help") {
            showHelp = true;
        } else if (arg == "--nosound") {
            param_nosound = true;
        } else if (arg == "--nofade") {
            param_nofade = true;
        } else if (arg == "--fakedblbuf") {
            param_fakedblbuf = true;
        } else if (arg == "--atm") {
            param_atm = true;
        } else if (arg == "--autoplay") {
            param_autoplay = true;
            ammocheat = true;
            godmode = 2;
        } else if (arg == "--wasdweapons") {
            param_wasdweapons = true;
        } else if (arg == "--nofilecheck") {
            param_nofilecheck = true;
        } else {
            fail("");  // an unknown word has no text of its own
        }
    }

    // Errors win over --help, and the usage text follows them in either case.
    if (hasError)
        QuitEarly(errors + "\n" + UsageText());
    if (showHelp)
        QuitEarly(UsageText());
    // Waits until the whole line is read, so the order of the two options does not matter. The
    // range test above keeps the divisor at 1 or more. The inner division drops its fraction:
    // 22050 gives 2048 / 2 = 1024, while 30000 gives 2048 / 1 = 2048.
    if (sampleRateGiven && !audioBufferGiven)
        param_audiobuffer = 2048 / (44100 / param_samplerate);
}

// Returns an empty string when the index is acceptable. Index 0 is the default and passes even
// with no joystick attached, and -1 turns the joystick off. With two joysticks, index 2 is refused
// and the text names 1 as the highest.
std::string JoystickIndexError(int index, int count)
{
    if (index == 0 || (index >= -1 && index < count))
        return {};
    if (count == 0)
        return "No joysticks are available to SDL!\n";
    char text[80];
    std::snprintf(text, sizeof text, "The joystick index must be between -1 and %i!\n", count - 1);
    return text;
}

// Draws the picture without updating the screen; InitGame calls FinishSignon for that once its
// tables and graphics are ready.
void SignonScreen()
{
    VL_SetVGAPlaneMode();
    DrawPicture(SIGNONPIC);
}

void FinishSignon()
{
    VL_FadeOutPrepare();
    VH_UpdateScreen();
    if (!param_nowait)
        Clock_Delay(SignonPauseMs);
}

void InitGame()
{
    VBufInitTables();
    AnyActor_Init();
    ResetMessages();

    Uint32 mask = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK;
    if (param_nosound)
        mask &= ~static_cast<Uint32>(SDL_INIT_AUDIO);
    // SDL picks its video driver inside SDL_Init, so the choice has to be made before that call.
    platform::ChooseVideoDriver();
    if (SDL_Init(mask) < 0)
        QuitEarly(std::string("Unable to init SDL: ") + SDL_GetError() + "\n");
    // Registered only once SDL is running, so that later normal exits shut it down.
    std::atexit(SDL_Quit);

    // The count is known only after SDL has started its joystick subsystem, so this option cannot
    // be checked in CheckParameters.
    std::string joystickError = JoystickIndexError(param_joystickindex, SDL_NumJoysticks());
    if (!joystickError.empty())
        QuitEarly(joystickError);

    if (!fullscreen)
        platform::RemoveSystemMenu();

    VH_Startup();
    IN_Startup();
    PM_Startup();
    SD_Startup();
    CA_Startup();
    US_Startup();

    SignonScreen();

    InitDigiMap();
    // Comes after IN_Startup and SD_Startup because it asks for the joystick and hands modes to
    // the sound manager. It must also come before NewViewSize, which uses the viewsize it sets.
    ReadConfig();
    SetupSaveGames();
    IntroScreen();

    CA_CacheGrChunk(STARTFONT);
    CA_CacheGrChunk(STATUSBARPIC_ARMOR);
    CA_CacheGrChunk(STATUSBARPIC_ATM);
    CA_CacheGrChunk(STATUSBARPIC);
    LoadLatchMem();

    BuildTables();
    SetupWalls();
    NewViewSize(viewsize);
    InitRedShifts();

    FinishSignon();

    // Stands before LoadMessages and ArrowAttack::readXml, so a wrong sum ends the program before
    // either of them runs.
    if (!param_nofilecheck)
        FileCheck::run();
    LoadMessages();
    ArrowAttack::readXml();
}

void DemoLoop()
{
    // -1 stands for no level, so "--tedlevel -1" starts the game as usual, while -2 gets into
    // LevelTest and is refused there. LevelTest does not return.
    if (param_tedlevel != -1)
        LevelTest();

    StartCPMusic(MenuSong::title);
    if (!param_nowait)
        PG13();

    // There is no way out of this loop by break or return; the program ends through a quit in
    // something it calls.
    for (;;) {
        if (!param_nowait)
            TitleSequence();

        FadeOut();
        // A height of 400 skips the clear; 480 leaves a remainder of 80 and gets it.
        if (screen.h % 200 != 0)
            VL_ClearScreen(0);
        StartCPMusic(MenuSong::title);

        // Both conditions are needed: outside debug mode the key has no effect here and the menu
        // opens.
        if (Keyboard[DemoRecordKey] && param_debugmode)
            RecordDemo();
        else
            US_ControlPanel(0);

        if (startgame || loadedgame) {
            GameLoop();
            // The title sequence comes next and needs its music running. With --nowait it is
            // skipped, and the fade and music start at the top of the loop are enough.
            if (!param_nowait) {
                FadeOut();
                StartCPMusic(MenuSong::title);
            }
        }
    }
}

// Stops the managers only; SDL itself is left to the exit handler that InitGame registers.
void ShutdownId()
{
    US_Shutdown();
    SD_Shutdown();
    PM_Shutdown();
    IN_Shutdown();
    VL_Shutdown();
    CA_Shutdown();
    LT_Shutdown();
}

int SDL_main(int argc, char** argv)
{
    try {
        // Comes before CheckForEpisodes and InitGame, so a wrong option or --help ends the program
        // before SDL is started.
        CheckParameters(argc, argv);
        CheckForEpisodes();
        InitGame();
        if (param_debugmode)
            lighting::test::all();
        DemoLoop();
    } catch (const std::exception& e) {
        // An exception that leaves its user ends the program with its text.
        Quit("%s", e.what());
    }
}
