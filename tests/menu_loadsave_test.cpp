// The load and save screens on slot files in a scratch configuration
// directory: the 32-byte name field, the overwrite question, failed writes
// and reads, and the quick variants.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/qe_us.h"
#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "engine/tq_safefile.h"
#include "engine/tq_savegame.h"
#include "play/tq_game.h"
#include "tests/menu_fixture.h"

namespace {

using Bytes = std::string;

// Our own texts for a slot that cannot be written or read.
constexpr char SaveFailed[] = "Unable to save the game.\nNothing was changed.";
constexpr char LoadFailed[] = "Unable to load the game.";

class SaveSlots : public menutest::MenuTest {
public:
    static inline std::vector<std::string> bodyFailures;
    std::filesystem::path dir;

    void SetUp() override
    {
        MenuTest::SetUp();
        std::string name = (std::filesystem::temp_directory_path() / "vantor_slots_XXXXXX").string();
        ASSERT_TRUE(mkdtemp(name.data()));
        dir = name;
        std::snprintf(configdir, sizeof configdir, "%s/", name.c_str());
        std::snprintf(SaveName, sizeof SaveName, "savegam?.qvd");
        LSItems.curpos = 0;
        lastgameon = 0;
        SetupSaveGames();
        // The slots here hold names before stand-in bodies: what the menus do
        // with the file is tried, not the saved game inside it, whose failed
        // section would otherwise wait for a key.
        savegameseam::onFailure = [](const char* failure) { bodyFailures.push_back(failure); };
        bodyFailures.clear();
    }
    void TearDown() override
    {
        savegameseam::onFailure = nullptr;
        safefile::failBeforeRename = nullptr;
        configdir[0] = '\0';
        loadedgame = false;
        StartGame = 0;
        std::filesystem::remove_all(dir);
        MenuTest::TearDown();
    }

    std::filesystem::path Slot(int w) const { return dir / ("savegam" + std::to_string(w) + ".qvd"); }
    Bytes Contents(int w) const
    {
        std::ifstream in(Slot(w), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteSlot(int w, const Bytes& bytes) const { std::ofstream(Slot(w), std::ios::binary) << bytes; }
    static Bytes Field(const char* name)
    {
        Bytes field(32, '\0');
        std::memcpy(field.data(), name, std::strlen(name));
        return field;
    }
    int FilesInDir() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
            ++n;
        return n;
    }
    // Moves the cursor from slot 0 down to slot `w`.
    void Down(int w)
    {
        for (int i = 0; i < w; ++i)
            script.tap(SDLK_DOWN);
    }
    // At the next step the message box of `text` is on the screen.
    void ExpectMessage(const char* text)
    {
        script.at(400, [text] { EXPECT_TRUE(ShowsMessage(text)) << text; });
    }
};

TEST_F(SaveSlots, SavingWritesTheNameFieldBeforeTheGame)
{
    script.tap(SDLK_RETURN).type("Hero's game").tap(SDLK_RETURN);
    int saved = -1;
    Play([&] { saved = CP_SaveGame(0); });
    EXPECT_EQ(saved, 1);

    const Bytes file = Contents(0);
    ASSERT_GT(file.size(), 32u) << "the game follows the name";
    EXPECT_EQ(file.substr(0, 32), Field("Hero's game"));
    EXPECT_EQ(SaveGamesAvail[0], 1);
    EXPECT_STREQ(SaveGameNames[0], "Hero's game");
    EXPECT_EQ(FilesInDir(), 1);  // no temporary left beside it

    // The names come back at the next start, with the other slots empty.
    std::memset(SaveGamesAvail, 0, sizeof SaveGamesAvail);
    std::memset(SaveGameNames, 'x', sizeof SaveGameNames);
    SetupSaveGames();
    EXPECT_STREQ(SaveGameNames[0], "Hero's game");
    for (int w = 1; w < NumSaveSlots; ++w) {
        EXPECT_EQ(SaveGamesAvail[w], 0) << w;
        EXPECT_STREQ(SaveGameNames[w], "") << w;
    }
}

TEST_F(SaveSlots, NameEntryStopsAt31CharactersOr121Pixels)
{
    const struct {
        char c;
        size_t typed;
    } cases[] = {{'.', 40}, {'W', 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        std::filesystem::remove(Slot(0));
        SetupSaveGames();
        script.tap(SDLK_RETURN).type(std::string(c.typed, c.c)).tap(SDLK_RETURN);
        Play([] { CP_SaveGame(0); });
        const Bytes field = Contents(0).substr(0, 32);
        const size_t length = std::strlen(field.c_str());
        EXPECT_LE(length, 31u);
        EXPECT_EQ(field[31], '\0');
        fontnumber = 0;
        word w, h;
        USL_MeasureString(field.c_str(), &w, &h);
        EXPECT_LE(w, 121);
        // The limit that comes first stops the typing.
        EXPECT_TRUE(length == 31 || w + 6 > 121) << length << " characters, " << w << " pixels";
    }
}

TEST_F(SaveSlots, AFieldWithoutItsEndIsCutTo31Characters)
{
    WriteSlot(4, Bytes(32, 'N') + "game");
    WriteSlot(5, "short");  // damaged: less than a name
    SetupSaveGames();
    EXPECT_EQ(SaveGamesAvail[4], 1);
    EXPECT_EQ(std::string(SaveGameNames[4]), std::string(31, 'N'));
    EXPECT_EQ(SaveGamesAvail[5], 1);
    EXPECT_STREQ(SaveGameNames[5], "short");
}

TEST_F(SaveSlots, OverwriteAnsweredNoLeavesTheFileByteForByte)
{
    const Bytes old = Field("Old game") + "the old body\x01\x02";
    WriteSlot(2, old);
    SetupSaveGames();
    Down(2);
    script.tap(SDLK_RETURN).tap(SDLK_n).tap(SDLK_ESCAPE);
    int saved = -1;
    Play([&] { saved = CP_SaveGame(0); });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Contents(2), old);
    EXPECT_STREQ(SaveGameNames[2], "Old game");
    EXPECT_EQ(LSItems.curpos, 2);
}

TEST_F(SaveSlots, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    const Bytes old = Field("Old game") + "the old body";
    WriteSlot(2, old);
    SetupSaveGames();
    safefile::failBeforeRename = [](const std::string&) { return false; };  // a full disk
    Down(2);
    script.tap(SDLK_RETURN).tap(SDLK_y).type("New").tap(SDLK_RETURN);
    ExpectMessage(SaveFailed);
    script.tap(SDLK_SPACE);
    int saved = -1;
    Play([&] { saved = CP_SaveGame(0); });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Contents(2), old);
    EXPECT_STREQ(SaveGameNames[2], "Old game");
    EXPECT_EQ(FilesInDir(), 1);

    // The same from the quick key.
    LSItems.curpos = 2;
    ExpectMessage(SaveFailed);
    script.tap(SDLK_SPACE);
    Play([&] { saved = CP_SaveGame(1); });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Contents(2), old);
}

TEST_F(SaveSlots, LoadingIgnoresEmptySlotsAndStaysWhenAFileCannotBeRead)
{
    WriteSlot(1, Field("Cut short"));  // a name and nothing after it
    WriteSlot(3, Field("Good") + "body");
    SetupSaveGames();
    std::filesystem::remove(Slot(3));  // gone since the start

    // Slot 0 is empty; slots 1 and 3 cannot be read: each time the screen stays.
    script.tap(SDLK_RETURN);
    Down(1);
    script.tap(SDLK_RETURN);
    ExpectMessage(LoadFailed);
    script.tap(SDLK_SPACE);
    Down(2);
    script.tap(SDLK_RETURN);
    ExpectMessage(LoadFailed);
    script.tap(SDLK_SPACE).tap(SDLK_ESCAPE);
    int loaded = -1;
    Play([&] { loaded = CP_LoadGame(0); });
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(loadedgame);
    EXPECT_EQ(StartGame, 0);
    EXPECT_EQ(LSItems.curpos, 3);
}

TEST_F(SaveSlots, ALoadClosesTheMenuWithTheGameLoaded)
{
    WriteSlot(6, Field("Keep") + "body");
    SetupSaveGames();
    MainMenu[readthis].active = 2;
    Down(6);
    script.tap(SDLK_RETURN);
    int loaded = -1;
    Play([&] { loaded = CP_LoadGame(0); });
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(loadedgame);  // the caller starts play on it
    EXPECT_EQ(StartGame, 1);
    EXPECT_EQ(MainMenu[readthis].active, 1);
}

TEST_F(SaveSlots, QuickSaveAndLoadUseTheSlotLastChosen)
{
    WriteSlot(7, Field("Quick") + "old body");
    SetupSaveGames();
    LSItems.curpos = 7;
    // No screen may open: one would wait for this step until the deadline.
    script.when([] { return false; }, {}, "no screen at all");
    Play([this] {
        EXPECT_EQ(CP_SaveGame(1), 1);
        EXPECT_EQ(CP_LoadGame(1), 1);
        script.clear();
    });
    const Bytes file = Contents(7);
    EXPECT_EQ(file.substr(0, 32), Field("Quick"));
    EXPECT_NE(file.substr(32), "old body");
    EXPECT_FALSE(loadedgame);  // set only while the game is read

    // An empty slot under the cursor opens the screen instead.
    LSItems.curpos = 8;
    script.tap(SDLK_ESCAPE);
    int saved = -1;
    Play([&] { saved = CP_SaveGame(1); });
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(std::filesystem::exists(Slot(8)));
}

TEST_F(SaveSlots, F8SavesStraightAwayOnlyAfterASaveFromPlay)
{
    ingame = true;
    pickquick = 0;
    LSItems.curpos = 3;
    // The first F8 opens the save screen on the slot last chosen.
    script.tap(SDLK_RETURN).type("From play").tap(SDLK_RETURN);
    int handled = 0;
    Play([&] { handled = CP_CheckQuick(SDLK_F8); });
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(pickquick, 1);
    ASSERT_EQ(Contents(3).substr(0, 32), Field("From play"));

    // The next one saves there at once, with only the "Saving..." box.
    WriteSlot(3, Field("From play") + "older body");
    script.when([] { return false; }, {}, "no screen at all");
    Play([&] {
        CP_CheckQuick(SDLK_F8);
        script.clear();
    });
    EXPECT_TRUE(ShowsMessage("Saving..."));
    EXPECT_EQ(Contents(3).substr(0, 32), Field("From play"));
    EXPECT_NE(Contents(3).substr(32), "older body");

    // A new game clears the quick keys: F8 opens the screen again.
    pickquick = 0;
    script.tap(SDLK_ESCAPE);
    Play([] { CP_CheckQuick(SDLK_F8); });
    EXPECT_EQ(pickquick, 0);
    ingame = false;
}

} // namespace
