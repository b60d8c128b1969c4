/*
 * Checks how the program starts and how it ends: data set names, configuration directory, joystick
 * index, video driver, and the exit codes, texts and pauses of quitting. The tests stand at three
 * distances from the code. Those of DataSet call CheckForEpisodes in a scratch directory and catch
 * a quit within the test process; QuitExit forks, so that the real exit ends only a child; the
 * Binary tests run the built game and judge it by exit code, output and files. The in-process
 * tests work on shared globals such as param_mission, configdir and pictable.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/qe_ca.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "engine/tq_platform.h"
#include "menus/tq_dataset.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// A fresh empty directory, removed at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "vantor_startup_XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the created name; an empty
        // path_ means that creation failed.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a filesystem error from being thrown out of the
        // destructor, which would end the whole test program.
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs the test body in `dir`, back in the old working directory afterwards.
class InDir {
public:
    // The old directory is read in the initialiser, before the body changes it. The InDir must die
    // before the TempDir it entered, so that the process has left the directory when it is
    // removed; a local in a DataSet test does, since the fixture outlives the test body.
    explicit InDir(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

// Creates an empty file, and empties one that already exists.
void Touch(const std::string& path) { std::ofstream(path, std::ios::binary); }

// Every data file of the sample set in a scratch directory; while the set
// has no page file of its own yet, an empty one stands in for it.
void CopySampleData(const TempDir& dir)
{
    testenv::CopySampleData(dir.path());
    if (!fs::exists(dir / "vswap.qvd"))
        Touch(dir / "vswap.qvd");
}

// Each test gets a fixture of its own and so a new empty directory. TearDown runs even after a
// fatal assertion, so the parameters are reset in that case too.
class DataSet : public testing::Test {
protected:
    void SetUp() override { Params_Reset(); }
    void TearDown() override { Params_Reset(); }
    TempDir dir;
};

TEST_F(DataSet, MissionChoosesTheExtensionOfTheDataSetFiles)
{
    struct Case {
        int mission;
        const char* ext;
    };
    // The last case repeats the first, so names left over from mission 3 would show. The page
    // files of earlier cases stay in the directory: by then all four are present and param_mission
    // alone decides.
    const Case cases[] = {{0, "qvd"}, {1, "qv1"}, {2, "qv2"}, {3, "qv3"}, {0, "qvd"}};
    InDir in(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        Touch(std::string("vswap.") + c.ext);
        param_mission = c.mission;
        CheckForEpisodes();
        const std::string ext = c.ext;
        EXPECT_EQ(extension, ext);
        // Graphics and audio keep qvd in every mission; the names below follow the mission.
        EXPECT_STREQ(graphext, "qvd");
        EXPECT_STREQ(audioext, "qvd");
        // Named afresh each call: the same after a second one.
        EXPECT_EQ(configname, "config." + ext);
        EXPECT_EQ(SaveName, "savegam?." + ext);
        EXPECT_EQ(demoname, "DEMO?." + ext);
        EXPECT_EQ(helpfilename, "helpart." + ext);
        EXPECT_EQ(endfilename, "endart1." + ext);
    }
}

TEST_F(DataSet, MissingPageFileOrMissionIsFatalBeforeTheGraphics)
{
    InDir in(dir.path());
    // A null pictable stands for graphics not loaded yet. It decides the pause: 800 ms here,
    // against 1600 ms for a fatal error after loading.
    pictable = nullptr;
    Touch("vswap.qvd");  // the page file of another mission does not count
    param_mission = 1;
    auto missing = testenv::ExpectQuit([] { CheckForEpisodes(); });
    EXPECT_EQ(missing.message, "NO TARVOK DATA FILES TO BE FOUND!");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.pauseMs, 800u);
    EXPECT_FALSE(missing.configWritten);

    // One past the last mission in the table above. The different text shows that the number is
    // refused, not a missing file reported.
    param_mission = 4;
    EXPECT_EQ(testenv::ExpectQuit([] { CheckForEpisodes(); }).message, "UNSUPPORTED MISSION!");
}

TEST_F(DataSet, ConfigurationDirectoryIsCreatedOrKept)
{
    InDir in(dir.path());
    Touch("vswap.qvd");

    std::snprintf(configdir, sizeof configdir, "%s", "saves/");
    CheckForEpisodes();
    EXPECT_TRUE(fs::is_directory("saves"));
    Touch("saves/config.qvd");
    CheckForEpisodes();  // an existing one is used as it is
    EXPECT_TRUE(fs::exists("saves/config.qvd"));

    // Two ways to fail: the parents do not exist, or the name already belongs to a regular file.
    for (const char* bad : {"no/such/parent/", "vswap.qvd/"}) {
        SCOPED_TRACE(bad);
        std::snprintf(configdir, sizeof configdir, "%s", bad);
        auto ev = testenv::ExpectQuit([] { CheckForEpisodes(); });
        EXPECT_EQ(ev.message, std::string("The configuration directory \"") + bad + "\" could not be created.");
        EXPECT_EQ(ev.exitCode, 1);
    }
}

TEST(Startup, JoystickIndexCheck)
{
    struct Case {
        int index, count;
        const char* error;
    };
    // An empty text means accepted. Indexes -1 and 0 pass even with no joystick. With n joysticks
    // the range is -1 to n - 1, so 3 of 3 is refused with a limit of 2; with none, other indexes
    // get the text without a range.
    const Case cases[] = {
        {0, 0, ""},
        {-1, 0, ""},
        {1, 2, ""},
        {-1, 3, ""},
        {1, 0, "No joysticks are available to SDL!\n"},
        {-2, 0, "No joysticks are available to SDL!\n"},
        {1, 1, "The joystick index must be between -1 and 0!\n"},
        {3, 3, "The joystick index must be between -1 and 2!\n"},
        {-2, 3, "The joystick index must be between -1 and 2!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(JoystickIndexError(c.index, c.count), c.error);
    }
}

TEST(Startup, VideoDriverChoiceLeavesTheEnvironmentAlone)
{
    // The user's choice is never replaced, not even an empty one; only an
    // unset variable takes the platform's preference.
    struct Case {
        const char* user;
        const char* preferred;
        const char* requested;
    } cases[] = {
        {"dummy", "directx", nullptr}, {"", "directx", nullptr}, {nullptr, "directx", "directx"},
        {nullptr, nullptr, nullptr},   {"x11", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = platform::VideoDriverToRequest(c.user, c.preferred);
        // A std::string must not be built from null, and the substitute text also keeps null
        // distinct from an empty name.
        EXPECT_EQ(got ? std::string(got) : "(none)", c.requested ? std::string(c.requested) : "(none)")
            << (c.user ? c.user : "(unset)") << " / " << (c.preferred ? c.preferred : "(none)");
    }
#ifdef _WIN32
    EXPECT_STREQ(platform::preferredVideoDriver, "directx");
#else
    EXPECT_EQ(platform::preferredVideoDriver, nullptr);
#endif

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::ChooseVideoDriver();
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
#ifndef _WIN32
    // With no platform preference, an unset variable has to stay unset.
    unsetenv("SDL_VIDEODRIVER");
    platform::ChooseVideoDriver();
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
    // Tests that run later in this process, and the children they start, get the dummy driver
    // again.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
#endif
}

// ---- the real exit: Quit in a child process ----

struct ChildResult {
    // Also -1 when the child was ended by a signal; no case expects that value.
    int exitCode = -1;
    std::string output;
};

// A clock that reports each delay on standard output, then takes no time.
class ReportingClock : public vclock::Source {
public:
    // Time stands still here, so a body that looped until ticks() advanced would hang the test.
    uint32_t ticks() override { return 0; }
    void delay(uint32_t ms) override { std::printf("[pause %u]\n", ms); }
};

// Runs `body` in a forked child with the real exit path (no Quit handler);
// returns its exit code and what it wrote to standard output.
template <typename F>
ChildResult RunChild(F&& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // The child inherits a copy of unflushed stdout text and would write it into the pipe as its
    // own output.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        static ReportingClock clock;
        vclock::SetSource(&clock);
        quitseam::SetHandler(nullptr);
        body();
        // 99 differs from the expected 0 and 1, so a body that returns fails its case. _exit also
        // skips the exit handlers inherited from the test program.
        _exit(99);  // body should not return
    }
    // read reports the end only when every write end is closed; with this one open the loop below
    // would never finish.
    close(fds[1]);
    ChildResult result;
    char chunk[512];
    ssize_t n;
    // Reading comes before waitpid, because a child that fills the pipe blocks until someone
    // reads, and waiting first could deadlock.
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0)
        result.output.append(chunk, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(QuitExit, TheThreeEndingsExitWithTheirCodesTextsAndPauses)
{
    struct Case {
        const char* name;
        bool graphicsLoaded;
        const char* message;  // null: Quit with no message
        int exitCode;
        const char* output;
    };
    // A null message is a normal end, code 0, only once the graphics are loaded; before that it
    // gives 1. A pause line appears only where there was a message to read.
    const Case cases[] = {
        {"before the graphics", false, "Can't open vswap.qvd!", 1, "Can't open vswap.qvd!\n[pause 800]\n"},
        {"before the graphics, no message", false, nullptr, 1, ""},
        {"normal quit", true, nullptr, 0, ""},
        {"fatal error", true, "MoveObj: bad dir!", 1, "MoveObj: bad dir!\n[pause 1600]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RunChild([&] {
            // Shut-down frees the picture table, as the cache would.
            pictable = c.graphicsLoaded ? static_cast<pictabletype*>(calloc(1, sizeof(pictabletype))) : nullptr;
            if (c.message)
                Quit("%s", c.message);
            // Reached only without a message, since the Quit above ends the child.
            Quit(nullptr);
        });
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.output, c.output);
    }
    // The children changed only their own copies of pictable; this clears the parent's before the
    // next fork.
    pictable = nullptr;

    // Unlike Quit, QuitEarly is expected to add neither a newline nor a pause.
    auto early = RunChild([] { QuitEarly("Unable to init SDL: no driver\n"); });
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_EQ(early.output, "Unable to init SDL: no driver\n");
}

// ---- the game binary ----

TEST(Binary, WithoutDataFilesItEndsAtOnce)
{
    TempDir dir;
    auto r = testenv::RunVantor("--nowait", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "NO TARVOK DATA FILES TO BE FOUND!\n");
    EXPECT_FALSE(fs::exists(dir / "config.qvd"));
}

TEST(Binary, EmptyPageFileFailsWithAMessageNotACrash)
{
    TempDir dir;
    Touch(dir / "vswap.qvd");
    auto r = testenv::RunVantor("--nowait --nosound", dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_FALSE(r.output.empty());
    // A sanitizer report can also end the program with code 1, so the exit code alone would not
    // tell a crash from a refusal.
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
}

TEST(Binary, LevelTestOutsideTheMapHeaderEndsWithAMessage)
{
    // 60 is the first value past the limit of 59, the others lie below and far above the range.
    for (const char* level : {"60", "-2", "1000000"}) {
        SCOPED_TRACE(level);
        TempDir dir;
        CopySampleData(dir);
        auto r = testenv::RunVantor(std::string("--nowait --nosound --tedlevel ") + level, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find("The tedlevel option must be between 0 and 59!\n"), std::string::npos) << r.output;
    }
}

TEST(Binary, BadJoystickIndexEndsBeforeTheEngineStarts)
{
    TempDir dir;
    CopySampleData(dir);
    auto r = testenv::RunVantor("--nosound --joystick 99", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // The number of joysticks depends on the machine, so either text will do; 99 is out of range
    // unless at least 100 are attached.
    bool none = r.output == "No joysticks are available to SDL!\n";
    bool range = r.output.rfind("The joystick index must be between -1 and ", 0) == 0;
    EXPECT_TRUE(none || range) << r.output;
}

} // namespace
