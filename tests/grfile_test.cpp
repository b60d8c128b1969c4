/*
 * Checks how the engine reads its three graphics files: a dictionary, a table of offsets and the
 * packed data. The tests begin with chunk contents held in memory, pack them into file bytes,
 * write those to a scratch directory and run the engine's start-up on them. What the cache then
 * expands is compared with the original chunks. For the failure cases one part of the set is
 * damaged, and the exact quit message is compared, whether it comes at start-up or only when a
 * chunk is cached.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/qe_ca.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"
#include "tools/bytes.h"
#include "tools/grfile.h"

namespace {

using databuild::Bytes;

// The order of the fields matters: members are initialised as declared, and `files` is packed from
// `chunks`, so `chunks` has to come first. Tests that need damage change copies and leave these
// two as the reference.
struct GrFileFixture : testing::Test {
    testenv::ScratchDir dir;
    std::vector<std::vector<uint8_t>> chunks = databuild::SampleGraphicsChunks();
    databuild::GraphicsFiles files = databuild::GraphicsFileBytes(chunks);

    // Supplies only the map and audio files, which are the same for each test. The graphics files
    // are left to the test, which must put them in place before it calls CA_Startup.
    void SetUp() override
    {
        dir.CopyIn(testenv::DataPath("maphead.qvd"), "maphead.qvd");
        dir.CopyIn(testenv::DataPath("gamemaps.qvd"), "gamemaps.qvd");
        // CA_Startup opens the audio file after the graphics.
        dir.CopyIn(testenv::DataPath("audiohed.qvd"), "audiohed.qvd");
        dir.CopyIn(testenv::DataPath("audiot.qvd"), "audiot.qvd");
    }
    void Write(const databuild::GraphicsFiles& f)
    {
        dir.Write("vgadict.qvd", f.dict);
        dir.Write("vgahead.qvd", f.head);
        dir.Write("vgagraph.qvd", f.data);
    }
    // Returns the message the engine quits with. With `chunk` at -1 start-up itself has to quit;
    // with a chunk number the quit may also come from caching that chunk, which is where faults in
    // a single chunk's data show up.
    std::string QuitText(const databuild::GraphicsFiles& f, int chunk = -1)
    {
        Write(f);
        return testenv::ExpectQuit([&] {
                   CA_Startup();
                   if (chunk >= 0)
                       CA_CacheGrChunk(chunk);
               })
            .message;
    }
    void TearDown() override
    {
        CA_Shutdown();
        // This flag is global, so a test that sets it would otherwise change the header check for
        // the tests run after it.
        param_ignorenumchunks = false;
    }
};

// Reads entry `chunk` of the header, three bytes with the lowest first: 0x10, 0x02, 0x00 give 0x10
// + 0x200 = 528.
uint32_t Offset(const std::vector<uint8_t>& head, int chunk)
{
    return head[3 * chunk] | head[3 * chunk + 1] << 8 | head[3 * chunk + 2] << 16;
}

TEST_F(GrFileFixture, SampleSetExpandsToWhatWasWritten)
{
    for (const char* name : {"vgadict.qvd", "vgahead.qvd", "vgagraph.qvd"})
        dir.CopyIn(testenv::DataPath(name), name);
    CA_Startup();
    EXPECT_EQ(mapon, -1);
    ASSERT_NE(pictable, nullptr);
    // Each picture has two 16-bit words, width then height, hence four bytes an entry. The table
    // counts from the first picture, so a chunk number needs STARTPICS taken off before it is used
    // as an index.
    ASSERT_EQ(0, std::memcmp(pictable, chunks[STRUCTPIC].data(), NUMPICS * 4));
    EXPECT_EQ(pictable[SIGNONPIC - STARTPICS].width, 320);
    EXPECT_EQ(pictable[STATUSBARPIC - STARTPICS].height, 40);
    for (int c = STARTFONT; c < ENUMEND; c++) {
        CA_CacheGrChunk(c);
        // An absent chunk is no error: caching it returns normally and leaves its slot null.
        if (chunks[c].empty()) {
            EXPECT_EQ(grsegs[c], nullptr) << "chunk " << c;
            continue;
        }
        ASSERT_NE(grsegs[c], nullptr) << "chunk " << c;
        ASSERT_EQ(0, std::memcmp(grsegs[c], chunks[c].data(), chunks[c].size())) << "chunk " << c;
    }
    // Every start-up chunk is there: fonts, sign-on, title, latched pictures, the tiles.
    for (int c : {1, 2, 31, 90, 92, 155, 169, 170, 171, 186})
        EXPECT_FALSE(chunks[c].empty()) << "chunk " << c;
    for (int c = LATCHPICS_LUMP_START; c <= LATCHPICS_LUMP_END; c++)
        EXPECT_FALSE(chunks[c].empty()) << "chunk " << c;
    // TILE8 has absent chunks after it and no length of its own.
    EXPECT_TRUE(chunks[TILE8 + 1].empty());
    EXPECT_EQ(chunks[TILE8].size(), 4608u);
}

TEST_F(GrFileFixture, CachingTwiceKeepsTheFirstCopyAndAbsentChunksStayAbsent)
{
    Write(files);
    CA_Startup();
    CA_CacheGrChunk(SIGNONPIC);
    byte* first = grsegs[SIGNONPIC];
    CA_CacheGrChunk(SIGNONPIC);
    // The same pointer shows that the second call reused the cached copy and did not expand the
    // chunk again.
    EXPECT_EQ(grsegs[SIGNONPIC], first);
    CA_CacheGrChunk(T_DEMO0);
    EXPECT_EQ(grsegs[T_DEMO0], nullptr);
    UNCACHEGRCHUNK(SIGNONPIC);
    EXPECT_EQ(grsegs[SIGNONPIC], nullptr);
}

TEST_F(GrFileFixture, FullScreenPictureIsDrawnScaled)
{
    Write(files);
    CA_Startup();
    Screen_s saved = screen;
    const unsigned savedScale = scaleFactor;
    screen.swsurf = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 400, 8, 0, 0, 0, 0);
    ASSERT_NE(screen.swsurf, nullptr);
    // At scale 2 each picture pixel fills a 2x2 block, so screen pixel (639, 399) must match
    // picture pixel (319, 199).
    scaleFactor = 2;
    CA_CacheScreen(CREDITSPIC);
    const databuild::Image want = databuild::PictureArt(CREDITSPIC);
    const auto* px = static_cast<const uint8_t*>(screen.swsurf->pixels);
    const int pitch = screen.swsurf->pitch;
    // Mismatches are counted so that a bad picture gives one failure and not up to 256000. Rows
    // are stepped by the pitch, which may be wider than 640 bytes.
    int wrong = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++)
            wrong += px[y * pitch + x] != want.at(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(grsegs[CREDITSPIC], nullptr);  // not kept in the cache
    // Has to come before `screen` is restored, since that overwrites the pointer to this surface.
    SDL_FreeSurface(screen.swsurf);
    screen = saved;
    scaleFactor = savedScale;
}

TEST_F(GrFileFixture, HeaderCountIsChecked)
{
    databuild::GraphicsFiles longer = files;
    // Three bytes make one more offset, taking the count from 206 to 207.
    for (int i = 0; i < 3; i++)
        longer.head.push_back(0xFF);
    EXPECT_EQ(QuitText(longer),
              "Draventa was not compiled for these data files:\nvgahead.qvd contains a wrong number of offsets (207 "
              "instead of 206)!\n\nPlease check whether you are using the right executable!\n(For mod developers: "
              "perhaps you forgot to update NUMCHUNKS?)");
    param_ignorenumchunks = true;
    Write(longer);
    CA_Startup();  // the first 206 offsets are used
    CA_CacheGrChunk(SIGNONPIC);
    EXPECT_EQ(0, std::memcmp(grsegs[SIGNONPIC], chunks[SIGNONPIC].data(), chunks[SIGNONPIC].size()));
    CA_Shutdown();
    databuild::GraphicsFiles shorter = files;
    // 600 bytes are 200 offsets. The ignore flag is still set here, so the test also shows that it
    // excuses extra offsets but not missing ones.
    shorter.head.resize(600);
    EXPECT_EQ(QuitText(shorter), "vgahead.qvd holds fewer than 206 offsets");
}

TEST_F(GrFileFixture, DamagedFilesQuitNamingTheFile)
{
    // Each call damages a fresh copy of the good set, so the cases don't add up.
    auto with = [&](auto change) {
        databuild::GraphicsFiles f = files;
        change(f);
        return f;
    };
    auto setOffset = [](std::vector<uint8_t>& head, int chunk, uint32_t v) {
        head[3 * chunk] = v & 0xFF;
        head[3 * chunk + 1] = (v >> 8) & 0xFF;
        head[3 * chunk + 2] = (v >> 16) & 0xFF;
    };
    // Files rebuilt from changed chunk contents.
    auto withChunk = [&](int chunk, auto change) {
        // Packing the set again keeps offsets, lengths and Huffman data in agreement, so the quit
        // comes from the check on the expanded contents and not from an earlier one.
        auto changed = chunks;
        change(changed[chunk]);
        return databuild::GraphicsFileBytes(changed);
    };
    // Where the sign-on chunk's data starts, with its four-byte expanded length first. Moving the
    // next chunk's offset to 2 bytes past this cuts into that length; 200 bytes past it leaves the
    // length whole but cuts the stream.
    const uint32_t signon = Offset(files.head, SIGNONPIC);
    const auto& size = chunks[0];  // the picture table: width and height words
    const int at = 4 * (SIGNONPIC - STARTPICS);
    // The words are stored low byte first: a width of 320 is 0x40, 0x01, or 64 + 256. Reading the
    // size from the table keeps the expected message in step with the sample art.
    const std::string signonSize =
        std::to_string(size[at] | size[at + 1] << 8) + "x" + std::to_string(size[at + 2] | size[at + 3] << 8);
    // A `chunk` of -1 marks damage that start-up must catch by itself; the other cases name the
    // chunk whose caching must fail. An offset of 0xFFFFFF means absent, while 0xFFFFF0 is an
    // ordinary offset of 16777200, too large for the data file. In the dictionary case the bytes
    // 0xFF, 0x01 form 0x01FF = 511; node links are stored with 256 added, so this asks for node
    // 255, one past the last. The glyph case sets the 16-bit position of 'A' (65), at bytes 132
    // and 133, to 0xFFFF.
    struct Case {
        const char* what;
        databuild::GraphicsFiles files;
        int chunk;
        std::string message;
    } cases[] = {
        {"short dictionary", with([](auto& f) { f.dict.resize(1000); }), -1,
         "vgadict.qvd: huffman dictionary is truncated (1000 of 1020 bytes)"},
        {"node past the tree", with([](auto& f) { f.dict[0] = 0xFF, f.dict[1] = 0x01; }), -1,
         "vgadict.qvd: a huffman node points past node 254"},
        {"offset past the end", with([&](auto& f) { setOffset(f.head, 40, 0xFFFFF0); }), -1,
         "vgahead.qvd: chunk 40 starts at 16777200, past the end of vgagraph.qvd"},
        {"offsets out of order", with([&](auto& f) { setOffset(f.head, 40, 10); }), -1,
         "vgahead.qvd: chunk 40 starts before the chunk ahead of it"},
        {"no picture table", with([&](auto& f) { setOffset(f.head, 0, 0xFFFFFF); }), -1,
         "vgahead.qvd: the picture table (chunk 0) is missing"},
        {"no end offset", with([&](auto& f) { setOffset(f.head, NUMCHUNKS - 1, 0xFFFFFF); }), ORVELGUYSPALETTE,
         "vgahead.qvd: chunk 199 has no end offset after it"},
        {"huffman stream cut short", with([&](auto& f) { setOffset(f.head, SIGNONPIC + 1, signon + 200); }),
         SIGNONPIC, "vgagraph.qvd: chunk 31: huffman data ends early"},
        {"lying expanded length", with([&](auto& f) { Bytes b{f.data}; b.put32(signon, 0x7FFFFFFF); f.data = b.data; }),
         SIGNONPIC, "vgagraph.qvd: chunk 31 has a bad expanded length 2147483647"},
        {"chunk too short for its length", with([&](auto& f) { setOffset(f.head, SIGNONPIC + 1, signon + 2); }),
         SIGNONPIC, "vgagraph.qvd: chunk 31 is too short for its length"},
        {"picture smaller than its size", withChunk(SIGNONPIC, [](auto& c) { c.resize(100); }), SIGNONPIC,
         "vgagraph.qvd: chunk 31 holds 100 bytes, too few for its " + signonSize + " picture"},
        {"font shorter than its tables", withChunk(STARTFONT, [](auto& c) { c.resize(700); }), STARTFONT,
         "vgagraph.qvd: chunk 1 is too short for a font (700 bytes)"},
        {"glyph past the font", withChunk(STARTFONT, [](auto& c) { c[2 + 2 * 'A'] = c[3 + 2 * 'A'] = 0xFF; }),
         STARTFONT, "vgagraph.qvd: chunk 1: glyph 65 lies outside the font"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuitText(c.files, c.chunk), c.message) << c.what;
        // Start-up may have stopped halfway, so the cache is shut down before the next case writes
        // its files and starts again.
        CA_Shutdown();
    }
}

TEST_F(GrFileFixture, ExpansionPreconditions)
{
    byte out[4] = {};
    huffnode tree[255] = {};
    // The destination is a real buffer, so it is the zero length that triggers the quit. The blank
    // tree only fills the argument.
    EXPECT_EQ(testenv::ExpectQuit([&] { CAL_HuffExpand(out, 4, out, 0, tree, "t"); }).message,
              "length or dest is null!");
    // NUMCHUNKS is the first index out of range. Only the text of the failed condition is looked
    // for, so the rest of the assertion message is free to change.
    EXPECT_NE(testenv::ExpectQuit([] { GRFILEPOS(NUMCHUNKS); }).message.find("idx < lengthof(grstarts)"),
              std::string::npos);
}

} // namespace
