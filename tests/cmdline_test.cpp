/*
 * Checks which command-line words the parser accepts, what they store in the global settings, and
 * the exact text that a refusal carries. Parse hands the words to CheckParameters and turns a Quit
 * into a return value, so a table row either inspects the settings or compares the whole message.
 * The settings outlive each call, so the rows count on CheckParameters starting from the defaults
 * again, which a test of its own confirms. The last test starts the program itself and compares
 * its output and exit code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "tests/support/test_env.h"

namespace {

// Written out by hand so that the built text is checked, not restated.
const char* const expectedUsage =
    "Vantor V1.01x\n"
    "\n"
    "Usage: Vantor [options]\n"
    "Options:\n"
    " --help                 This help page\n"
    " --tedlevel <level>     Starts the game in the given level\n"
    " --baby                 Sets the difficulty to baby for tedlevel\n"
    " --easy                 Sets the difficulty to easy for tedlevel\n"
    " --normal               Sets the difficulty to normal for tedlevel\n"
    " --hard                 Sets the difficulty to hard for tedlevel\n"
    " --nowait               Skips intro screens\n"
    " --windowed[-mouse]     Starts the game in a window [and grabs mouse]\n"
    " --res <width> <height> Sets the screen resolution\n"
    "                        (must be multiple of 320x200 or 320x240)\n"
    " --resf <w> <h>         Sets any screen resolution >= 320x200\n"
    "                        (which may result in graphic errors)\n"
    " --bits <b>             Sets the screen color depth\n"
    "                        (use this when you have palette/fading problems\n"
    "                        allowed: 8, 16, 24, 32, default: \"best\" depth)\n"
    " --nodblbuf             Don't use SDL's double buffering\n"
    " --extravbls <vbls>     Sets a delay after each frame, which may help to\n"
    "                        reduce flickering (unit is currently 8 ms, default: 0)\n"
    " --joystick <index>     Use the index-th joystick if available\n"
    "                        (-1 to disable joystick, default: 0)\n"
    " --joystickhat <index>  Enables movement with the given coolie hat\n"
    " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: 44100)\n"
    " --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)\n"
    "                        (given in bytes, default: 2048 / (44100 / samplerate))\n"
    " --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*\n"
    "                        (may be useful for some broken mods)\n"
    " --configdir <dir>      Directory where config file and save games are stored\n"
    "                        (default: current directory)\n"
    " --mission <mission>    Mission number to play (0-3)\n"
    "                        (default: 0 -> .qvd, 1-3 -> .qv*)\n"
    " --nosound              Disable sound\n"
    " --autoplay             Enables autoplay\n"
    " --wasdweapons          Enables WASD weapon select scheme\n";

// Runs CheckParameters on the words; the Quit it ended with, if any.
std::optional<quitseam::QuitEvent> Parse(std::vector<std::string> words)
{
    // The parser gets the program name at index 0, as main does. It has to go in before the
    // pointers are collected, because inserting moves the strings and would leave the pointers
    // dangling.
    words.insert(words.begin(), "vantor");
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    // Ends the array with a null pointer, as the language promises for main's argv. The count
    // passed on comes from words and so leaves it out.
    argv.push_back(nullptr);
    try {
        CheckParameters(static_cast<int>(words.size()), argv.data());
    } catch (const quitseam::QuitCalled& q) {
        // The event is copied out here, because the exception object ends with the handler.
        return q.event;
    }
    // An empty result means that CheckParameters returned normally, so the words were accepted.
    return std::nullopt;
}

// The words of a case for failure messages, long ones cut short.
std::string Describe(const std::vector<std::string>& words)
{
    // A word shorter than 20 characters is kept whole, while the 254-character directory shows as
    // 20 letters. An empty word leaves just its space.
    std::string line;
    for (const auto& w : words)
        line += w.substr(0, 20) + " ";
    return line;
}

TEST(CommandLine, UsageTextIsExact)
{
    EXPECT_EQ(UsageText(), expectedUsage);
    // Help alone gives the usage text with nothing before it, whereas a refusal puts at least an
    // empty line in front. The exit code is 1 in both cases.
    auto help = Parse({"--help"});
    // An ASSERT, since the lines below read through the optional and must not run when it is
    // empty.
    ASSERT_TRUE(help);
    EXPECT_EQ(help->message, expectedUsage);
    EXPECT_EQ(help->exitCode, 1);
    EXPECT_EQ(help->pauseMs, 0u);
    EXPECT_FALSE(help->configWritten);
}

TEST(CommandLine, NoOptionsGiveTheDefaults)
{
    // Moves several settings away from their defaults first. Without this the checks below could
    // pass on values that were never reset. The result of the call doesn't matter here.
    Parse({"--hard", "--windowed-mouse", "--res", "960", "600", "--configdir", "x"});
    ASSERT_FALSE(Parse({}));
    EXPECT_FALSE(param_debugmode);
    // The default lies between the 0 that --baby stores and the 2 that --normal stores.
    EXPECT_EQ(param_difficulty, 1);
    // -1 stands for no level given. 0 couldn't do so, as an argument like "abc" already reads as
    // 0.
    EXPECT_EQ(param_tedlevel, -1);
    EXPECT_TRUE(fullscreen);
    EXPECT_FALSE(forcegrabmouse);
    EXPECT_EQ(screen.w, 640);
    EXPECT_EQ(screen.h, 400);
    // 0 is none of the depths that --bits accepts, so it can't be mistaken for a chosen one.
    EXPECT_EQ(screen.bits, 0);
    EXPECT_TRUE(usedoublebuffering);
    EXPECT_EQ(param_joystickindex, 0);
    EXPECT_EQ(param_joystickhat, -1);
    EXPECT_EQ(param_samplerate, 44100);
    // By the formula in the usage text: 2048 / (44100 / 44100) is 2048.
    EXPECT_EQ(param_audiobuffer, 2048);
    EXPECT_EQ(param_mission, 0);
    EXPECT_STREQ(configdir, "");
    EXPECT_STREQ(sounddir, "");
    EXPECT_EQ(godmode, 0);
}

// A row that must parse without a Quit. The check reads the globals, so it has to run before the
// next row is parsed.
struct Accepted {
    std::vector<std::string> words;
    std::function<void()> check;
};

TEST(CommandLine, AcceptedOptionsStoreTheirSettings)
{
    // The longest directory accepted: the slash added to it makes 255 characters. One letter more
    // is refused in the test further down.
    const std::string dir254(254, 'd');
    // The buffer follows the sample rate in whole numbers: 44100 / 22050 is 2 and 2048 / 2 gives
    // 1024, while 700 gives 63 and 2048 / 63 is 32. An explicit --audiobuffer wins whether it
    // comes before or after the rate. Of two difficulty options the later one counts. A level too
    // large for an int stops at 2147483647, and text that isn't a number reads as 0.
    const std::vector<Accepted> cases = {
        {{"--res", "640", "480"}, [] { EXPECT_EQ(screen.w, 640); EXPECT_EQ(screen.h, 480); }},
        {{"--res", "960", "600"}, [] { EXPECT_EQ(screen.w, 960); EXPECT_EQ(screen.h, 600); }},
        {{"--res", "320", "200"}, [] { EXPECT_EQ(screen.w, 320); EXPECT_EQ(screen.h, 200); }},
        {{"--resf", "333", "201"}, [] { EXPECT_EQ(screen.w, 333); EXPECT_EQ(screen.h, 201); }},
        {{"--bits", "16"}, [] { EXPECT_EQ(screen.bits, 16); }},
        {{"--windowed"}, [] { EXPECT_FALSE(fullscreen); EXPECT_FALSE(forcegrabmouse); }},
        {{"--windowed-mouse"}, [] { EXPECT_FALSE(fullscreen); EXPECT_TRUE(forcegrabmouse); }},
        {{"--baby"}, [] { EXPECT_EQ(param_difficulty, 0); }},
        {{"--hard", "--normal"}, [] { EXPECT_EQ(param_difficulty, 2); }},
        {{"--tedlevel", "3", "--nowait"}, [] { EXPECT_EQ(param_tedlevel, 3); EXPECT_TRUE(param_nowait); }},
        {{"--tedlevel", "abc"}, [] { EXPECT_EQ(param_tedlevel, 0); }},
        // An option's argument is the next word, whatever it looks like.
        {{"--tedlevel", "--nowait"}, [] { EXPECT_EQ(param_tedlevel, 0); EXPECT_FALSE(param_nowait); }},
        {{"--tedlevel", "99999999999"}, [] { EXPECT_EQ(param_tedlevel, 2147483647); }},
        {{"--extravbls", "0"}, [] { EXPECT_EQ(extravbls, 0); }},
        {{"--joystick", "-1", "--joystickhat", "2"},
         [] { EXPECT_EQ(param_joystickindex, -1); EXPECT_EQ(param_joystickhat, 2); }},
        {{"--samplerate", "22050"}, [] { EXPECT_EQ(param_samplerate, 22050); EXPECT_EQ(param_audiobuffer, 1024); }},
        {{"--samplerate", "11025"}, [] { EXPECT_EQ(param_audiobuffer, 512); }},
        {{"--samplerate", "44100"}, [] { EXPECT_EQ(param_audiobuffer, 2048); }},
        {{"--samplerate", "700"}, [] { EXPECT_EQ(param_audiobuffer, 2048 / 63); }},
        {{"--samplerate", "22050", "--audiobuffer", "4096"}, [] { EXPECT_EQ(param_audiobuffer, 4096); }},
        {{"--audiobuffer", "4096", "--samplerate", "22050"}, [] { EXPECT_EQ(param_audiobuffer, 4096); }},
        {{"--mission", "3"}, [] { EXPECT_EQ(param_mission, 3); }},
        {{"--configdir", "saves"}, [] { EXPECT_STREQ(configdir, "saves/"); }},
        {{"--configdir", "saves/"}, [] { EXPECT_STREQ(configdir, "saves/"); }},
        {{"--configdir", "saves\\"}, [] { EXPECT_STREQ(configdir, "saves\\"); }},
        // Empty means the working directory, never the file-system root.
        {{"--configdir", ""}, [] { EXPECT_STREQ(configdir, ""); }},
        {{"--configdir", dir254}, [dir254] { EXPECT_EQ(std::string(configdir), dir254 + "/"); }},
        {{"--sounddir", "snd"}, [] { EXPECT_STREQ(sounddir, "snd/"); }},
        {{"--autoplay"}, [] { EXPECT_TRUE(param_autoplay); EXPECT_TRUE(ammocheat); EXPECT_EQ(godmode, 2); }},
        {{"--debugmodega", "--writelightmaps", "--nodblbuf", "--ignorenumchunks", "--nosound", "--nofade",
          "--fakedblbuf", "--atm", "--wasdweapons", "--nofilecheck"},
         [] {
             // Ten switches share one row, so one that wrongly took the next word as its argument
             // would show up as a setting left unchanged. --nodblbuf clears a flag that is on by
             // default; the others turn theirs on.
             EXPECT_TRUE(param_debugmode);
             EXPECT_TRUE(param_writelightmaps);
             EXPECT_FALSE(usedoublebuffering);
             EXPECT_TRUE(param_ignorenumchunks);
             EXPECT_TRUE(param_nosound);
             EXPECT_TRUE(param_nofade);
             EXPECT_TRUE(param_fakedblbuf);
             EXPECT_TRUE(param_atm);
             EXPECT_TRUE(param_wasdweapons);
             EXPECT_TRUE(param_nofilecheck);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.words));
        auto quit = Parse(c.words);
        // The message is streamed only when the check fails, and then quit holds a value. On
        // success the empty optional is never read.
        EXPECT_FALSE(quit) << quit->message;
        c.check();
    }
}

// A row that must end in a Quit. The errors field is empty for words the parser doesn't know,
// which bring up the usage without a text of their own.
struct Refused {
    std::vector<std::string> words;
    std::string errors;  // what comes before the "\n" and the usage text
};

TEST(CommandLine, RefusedOptionsPrintTheirTextsInOrderThenTheUsage)
{
    // One letter more than the longest directory accepted above; with its slash it would come to
    // 256 characters.
    const std::string dir255(255, 'd');
    // 640 is 2 x 320, but 500 is neither 2 x 200 nor 2 x 240. Zero and negative sizes would pass a
    // bare remainder test, yet they are refused as well. One option can give two texts, as 300 by
    // 150 fails on both width and height. Parsing goes on after an error and even after --help, so
    // the last row collects three texts in the order of its words. The limits are tried from both
    // sides: 699 and 44101 fail here, while 700 and 44100 are accepted above.
    const std::vector<Refused> cases = {
        {{"--res", "640", "500"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
        {{"--res", "700", "480"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
        {{"--res", "0", "0"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
        {{"--res", "-320", "-200"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
        {{"--res"}, "The res option needs the width and/or the height argument!\n"},
        // One word only: it is then read as an option (an unknown one here).
        {{"--res", "640"}, "The res option needs the width and/or the height argument!\n"},
        {{"--res", "--bits"},
         "The res option needs the width and/or the height argument!\n"
         "The bits option is missing the color depth argument!\n"},
        // Two words follow: both are numbers, "--bits" reading as 0.
        {{"--res", "640", "--bits"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
        {{"--resf", "300", "150"}, "Screen width must be at least 320!\nScreen height must be at least 200!\n"},
        {{"--resf", "640", "150"}, "Screen height must be at least 200!\n"},
        {{"--resf", "1"}, "The resf option needs the width and/or the height argument!\n"},
        {{"--bits", "15"}, "Screen color depth must be 8, 16, 24, or 32!\n"},
        {{"--extravbls", "-1"}, "Extravbls must be positive!\n"},
        {{"--mission", "4"}, "The mission option must be between 0 and 3!\n"},
        {{"--mission", "-1"}, "The mission option must be between 0 and 3!\n"},
        {{"--samplerate", "0"}, "The samplerate option must be between 700 and 44100!\n"},
        {{"--samplerate", "699"}, "The samplerate option must be between 700 and 44100!\n"},
        {{"--samplerate", "44101"}, "The samplerate option must be between 700 and 44100!\n"},
        {{"--samplerate", "-8000"}, "The samplerate option must be between 700 and 44100!\n"},
        {{"--configdir", dir255}, "The config directory is too long!\n"},
        {{"--sounddir", dir255}, "The sound directory is too long!\n"},
        {{"--tedlevel"}, "The tedlevel option is missing the level argument!\n"},
        {{"--bits"}, "The bits option is missing the color depth argument!\n"},
        {{"--extravbls"}, "The extravbls option is missing the vbls argument!\n"},
        {{"--joystick"}, "The joystick option is missing the index argument!\n"},
        {{"--joystickhat"}, "The joystickhat option is missing the index argument!\n"},
        {{"--samplerate"}, "The samplerate option is missing the rate argument!\n"},
        {{"--audiobuffer"}, "The audiobuffer option is missing the size argument!\n"},
        {{"--mission"}, "The mission option is missing the mission argument!\n"},
        {{"--configdir"}, "The configdir option is missing the dir argument!\n"},
        {{"--sounddir"}, "The sounddir option is missing the dir argument!\n"},
        // Unknown words, wrong case and abbreviations have no text of their own.
        {{"--nope"}, ""},
        {{"--Windowed"}, ""},
        {{"--window"}, ""},
        {{"nowait"}, ""},
        {{"--help", "--bits", "7"}, "Screen color depth must be 8, 16, 24, or 32!\n"},
        {{"--bits", "7", "--nope", "--mission", "9", "--nowait", "--extravbls", "-2"},
         "Screen color depth must be 8, 16, 24, or 32!\n"
         "The mission option must be between 0 and 3!\n"
         "Extravbls must be positive!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.words));
        auto quit = Parse(c.words);
        // Leaves the whole test if a row is accepted by mistake, because the lines below read
        // through quit.
        ASSERT_TRUE(quit);
        // Each error text ends its own line, so the extra newline makes an empty line before the
        // usage. For "--nope" the message starts with that empty line.
        EXPECT_EQ(quit->message, c.errors + "\n" + expectedUsage);
        EXPECT_EQ(quit->exitCode, 1);
        // The event must report neither a pause nor a written configuration, so a mistyped option
        // leaves the saved settings alone.
        EXPECT_EQ(quit->pauseMs, 0u);
        EXPECT_FALSE(quit->configWritten);
    }
}

TEST(CommandLine, TheBinaryPrintsTheUsageAndExitsOne)
{
    // Parse catches the Quit before anything is printed, so only a real run shows that the text
    // reaches the output and that the process returns 1.
    auto help = testenv::RunVantor("--help", ".");
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.output, expectedUsage);

    // Two options give three texts: 300 is below 320, 150 is below 200 and 7 is above 3.
    auto bad = testenv::RunVantor("--resf 300 150 --mission 7", ".");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.output, std::string("Screen width must be at least 320!\n"
                                      "Screen height must be at least 200!\n"
                                      "The mission option must be between 0 and 3!\n"
                                      "\n") +
                              expectedUsage);
}

} // namespace
