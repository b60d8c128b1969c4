// The configuration file: its layout, what a damaged or foreign one gives,
// and the corrections made on reading.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "engine/tq_config.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "menus/tq_inter.h"
#include "play/tq_autoplay.h"
#include "tests/support/scratch_dir.h"

namespace {

// Runs WriteConfig with the capture hook set and returns the bytes it was handed.
std::vector<uint8_t> Written()
{
    std::vector<uint8_t> bytes;
    configseam::captureWrite = [&](const std::vector<uint8_t>& b) { bytes = b; };
    WriteConfig();
    // The hook refers to the local vector, so it must be cleared before returning; a later
    // WriteConfig would otherwise write into a dead object.
    configseam::captureWrite = nullptr;
    return bytes;
}

// Overwrites four bytes, lowest first, with no bounds check, so offset + 3 must lie inside the
// vector. 30 becomes 1E 00 00 00 and -3 becomes FD FF FF FF.
void Put(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
}

struct Config : testing::Test {
    testenv::ScratchDir dir;

    void SetUp() override
    {
        std::strcpy(configname, "config.qvd");
        configdir[0] = '\0';
        // The expected sound defaults and the AdLib correction both depend on no card being
        // present.
        AdLibPresent = SoundBlasterPresent = false;
        MousePresent = true;
    }
    void TearDown() override
    {
        // A rejected file leaves these tables alone, so reading defaults wouldn't restore them,
        // and changes would carry over into later tests.
        dirscan[0] = 273;
        buttonscan[bt_attack] = 306;
        buttonmouse[0] = bt_attack;
        buttonjoy[31] = bt_nobutton;
        std::strcpy(Scores[0].name, "Ilse Marrow");
        std::strcpy(Scores[5].name, "Cass Dunmore");
    }
    void Store(const std::vector<uint8_t>& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // ReadConfig opens it.
        std::ofstream(ConfigPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Settings a file changes, put to values no default has.
    void Scramble()
    {
        viewsize = 7;
        mouseadjustment = 2;
        mousemoveopt = false;
        mouseenabled = false;
        // The binding and the name belong to the tables that must survive a rejected file; the
        // settings above must go back to their defaults.
        dirscan[0] = 97;
        std::strcpy(Scores[0].name, "mine");
    }
};

TEST_F(Config, AShortOrForeignFileGivesTheDefaultsAndKeepsTheTables)
{
    std::vector<uint8_t> whole = Written();
    ASSERT_EQ(whole.size(), size_t(ConfigFileSize));
    EXPECT_EQ(whole[0], 0xFA);
    EXPECT_EQ(whole[1], 0xFE);
    std::vector<std::vector<uint8_t>> files;
    // Cuts the file at every length from 0 to one byte short, so the end falls inside each field
    // once.
    for (size_t length = 0; length < whole.size(); ++length)
        files.emplace_back(whole.begin(), whole.begin() + long(length));
    std::vector<uint8_t> foreign = whole;
    // Full length with one wrong byte in the two-byte mark at the start, which is enough to make
    // it foreign.
    foreign[1] = 0xFF;
    files.push_back(foreign);
    for (const auto& file : files) {
        SCOPED_TRACE(file.size());
        Store(file);
        // Needed in each round, or the defaults left by the round before would satisfy the checks.
        Scramble();
        ReadConfig();
        EXPECT_EQ(viewsize, 19);
        EXPECT_EQ(mouseadjustment, 5);
        EXPECT_TRUE(mousemoveopt);
        EXPECT_TRUE(mouseenabled);
        EXPECT_EQ(SoundMode, sdm_PC);
        EXPECT_EQ(MusicMode, smm_Off);
        EXPECT_EQ(DigiMode, sds_Off);
        // The bindings and the scores stay as they were.
        EXPECT_EQ(dirscan[0], 97);
        EXPECT_STREQ(Scores[0].name, "mine");
    }
}

TEST_F(Config, AWrittenFileReadsBackToTheSameBytes)
{
    viewsize = 12;
    mouseadjustment = 8;
    mousemoveopt = false;
    buttonjoy[31] = bt_use;
    buttonscan[bt_attack] = 99;
    Scores[5].score = 123456;
    Scores[5].completed = 21;
    std::strcpy(Scores[5].name, "Somebody");
    const std::vector<uint8_t> first = Written();
    Store(first);
    Scramble();
    ReadConfig();
    EXPECT_EQ(viewsize, 12);
    EXPECT_EQ(mouseadjustment, 8);
    EXPECT_FALSE(mousemoveopt);
    EXPECT_EQ(buttonjoy[31], bt_use);
    EXPECT_STREQ(Scores[5].name, "Somebody");
    // Comparing whole images covers the fields not checked one by one, among them the scrambled
    // key and first name.
    EXPECT_EQ(Written(), first);
    // The layout's landmarks.
    EXPECT_EQ(first[2 + 5 * 68 + 60], 123456 & 0xFF);
    // Score records take 68 bytes each from offset 2, so record 5 starts at 342, with its score at
    // 402 and this field at 406.
    EXPECT_EQ(first[2 + 5 * 68 + 64], 21);
    EXPECT_EQ(first[446], 99);
    // The last joystick entry takes bytes 710 to 713, right before the view size at 714.
    EXPECT_EQ(first[586 + 31 * 4], bt_use);
    EXPECT_EQ(first[714], 12);

    // And it reaches the disk whole, readable by others as a created file is.
    WriteConfig();
    std::ifstream in(ConfigPath(), std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}), first);
    struct stat st {};
    ASSERT_EQ(stat(ConfigPath().c_str(), &st), 0);
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // file must have mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
}

TEST_F(Config, FieldsOutOfRangeAreCorrected)
{
    const std::vector<uint8_t> base = Written();
    // Each case puts one value into a four-byte field. Sizes and sensitivity move to the nearest
    // limit (2 to 4, 30 to 21), while unknown modes and bindings fall back to a fixed value. The
    // last row is the highest valid button and must be kept.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
        std::function<bool()> holds;
    } cases[] = {
        {"view size 2", 714, 2, [] { return viewsize == 4; }},
        {"view size 30", 714, 30, [] { return viewsize == 21; }},
        {"mouse sensitivity -3", 718, -3, [] { return mouseadjustment == 0; }},
        {"mouse sensitivity 12", 718, 12, [] { return mouseadjustment == 9; }},
        {"AdLib music without AdLib", 414, smm_AdLib, [] { return SoundMode == sdm_PC && MusicMode == smm_Off; }},
        {"an unknown sound mode", 410, 7, [] { return SoundMode == sdm_PC; }},
        {"an unknown music mode", 414, -1, [] { return MusicMode == smm_Off; }},
        {"an unknown digitised mode", 418, 99, [] { return DigiMode == sds_Off; }},
        {"a key past the keyboard", 430, NumCodes, [] { return dirscan[0] == 0; }},
        {"a negative key", 446, -5, [] { return buttonscan[bt_attack] == 0; }},
        {"a mouse button past the buttons", 562, NUMBUTTONS, [] { return buttonmouse[0] == bt_nobutton; }},
        {"a joystick button below none", 586 + 31 * 4, -2, [] { return buttonjoy[31] == bt_nobutton; }},
        {"the last button", 586, NUMBUTTONS - 1, [] { return buttonjoy[0] == NUMBUTTONS - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that only one field is wrong.
        std::vector<uint8_t> bytes = base;
        Put(bytes, c.offset, c.value);
        Store(bytes);
        ReadConfig();
        EXPECT_TRUE(c.holds());
    }

    // A name without its terminator is cut to 57 characters; switches become
    // exactly on or off, and a mouse that is not there is off.
    std::vector<uint8_t> bytes = base;
    // Fills 58 bytes from the start of the first record, leaving no NUL among them.
    std::memset(bytes.data() + 2, 'x', 58);
    bytes[422] = 5;
    MousePresent = false;
    Store(bytes);
    ReadConfig();
    EXPECT_EQ(std::string(Scores[0].name), std::string(57, 'x'));
    EXPECT_FALSE(mouseenabled);
    // The same file is read again, so the stored 5 counts as on once a mouse is present.
    MousePresent = true;
    ReadConfig();
    EXPECT_TRUE(mouseenabled);
}

TEST_F(Config, TheFileLivesInTheConfigurationDirectory)
{
    std::strcpy(configdir, "settings/");
    // ConfigPath adds its own slash after a directory, hence two here, which the system treats as
    // one. For an empty directory it adds none, or the path would lead to the root.
    EXPECT_EQ(ConfigPath(), "settings//config.qvd");
    std::filesystem::create_directory("settings");
    viewsize = 9;
    WriteConfig();
    EXPECT_TRUE(std::filesystem::exists("settings/config.qvd"));
    viewsize = 15;
    ReadConfig();
    EXPECT_EQ(viewsize, 9);
    configdir[0] = '\0';
    EXPECT_EQ(ConfigPath(), "config.qvd");
}

TEST_F(Config, AFileThatCannotBeWrittenIsSkipped)
{
    std::strcpy(configdir, "no/such/dir/");
    WriteConfig();
    // Cleared first, so that the check looks in the working directory, where the file must not
    // turn up instead.
    configdir[0] = '\0';
    EXPECT_FALSE(std::filesystem::exists("config.qvd"));
}

} // namespace
