/*
 * Checks the pseudo-random dissolve at three levels: the register chosen for a screen size, the
 * positions FizzleWalk hands out, and the finished copy made by FizzleFade. The tests share the
 * global screen, so each sets its size, directly with VH_Startup or through OpenScreen, before it
 * walks or fades. The fade tests draw a nonzero pattern in screen.swsurf, fade it onto a cleared
 * surface and compare pixels. Time comes from a replaceable clock, which lets one test measure a
 * fade and another press a key during a wait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/qe_fizzle.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/test_env.h"

namespace {

using testenv::OpenScreen;

// The highest set bit of rndmask gives the register's width: 0x40023 has bit 18 on top, so 19 bits
// for 640x400.
struct RegisterCase {
    int w, h;
    unsigned rndbits_y, rndmask;
};

TEST(FizzleRegister, FitsTheScreenSize)
{
    const RegisterCase cases[] = {
        {640, 400, 9, 0x40023},    // 10 + 9 bits
        {320, 200, 8, 0x12000},    // 9 + 8, the smallest register
        {960, 600, 10, 0x90000},   // 10 + 10
        {4096, 4096, 12, 0xE10000},  // 12 + 12 = 24 bits
        {8192, 8192, 13, 0x1200000}, // 26 bits, lowered to 25
    };
    for (const RegisterCase& c : cases) {
        screen.w = c.w;
        screen.h = c.h;
        // Must follow the two size assignments, since the expected register values depend on them.
        VH_Startup();
        EXPECT_EQ(rndbits_y, c.rndbits_y) << c.w << "x" << c.h;
        EXPECT_EQ(rndmask, c.rndmask) << c.w << "x" << c.h;
    }
}

// How often the walk hands out each position of a w x h rectangle.
std::vector<int> WalkCounts(unsigned w, unsigned h, unsigned* first = nullptr)
{
    std::vector<int> seen(static_cast<size_t>(w) * h, 0);
    FizzleWalk walk(w, h);
    unsigned x, y;
    bool isFirst = true;
    while (walk.next(x, y)) {
        EXPECT_LT(x, w);
        EXPECT_LT(y, h);
        // The EXPECTs above do not stop the loop; without this break a bad position would write
        // outside seen.
        if (x >= w || y >= h)
            break;
        if (isFirst && first)
            *first = y * w + x;
        isFirst = false;
        seen[static_cast<size_t>(y) * w + x]++;
    }
    return seen;
}

// The screen size sets the register, the rectangle sets what the walk must cover, so the two can
// differ.
struct CoverCase {
    int screenW, screenH;
    unsigned rectW, rectH;
};

class FizzleCoverage : public testing::TestWithParam<CoverCase> {};

// The register alone misses one value; at 960x600 that is (896, 0), inside
// the screen. Every position must still come out exactly once.
TEST_P(FizzleCoverage, EveryPixelExactlyOnceTopLeftFirst)
{
    const CoverCase c = GetParam();
    screen.w = c.screenW;
    screen.h = c.screenH;
    VH_Startup();
    // Stays ~0 if the walk yields nothing, which then fails the check for position 0.
    unsigned first = ~0u;
    std::vector<int> seen = WalkCounts(c.rectW, c.rectH, &first);
    EXPECT_EQ(first, 0u);
    // Counts every bad position, though just the first five are printed.
    int wrong = 0;
    for (size_t i = 0; i < seen.size(); i++)
        if (seen[i] != 1 && wrong++ < 5)
            ADD_FAILURE() << "(" << i % c.rectW << ", " << i / c.rectW << ") copied " << seen[i] << " times";
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FizzleCoverage,
                         testing::Values(CoverCase{640, 400, 640, 400}, CoverCase{640, 400, 320, 200},
                                         CoverCase{960, 600, 960, 600}, CoverCase{960, 720, 960, 720},
                                         CoverCase{1600, 1000, 1600, 1000}, CoverCase{1920, 1200, 1920, 1200},
                                         CoverCase{320, 200, 320, 200},
                                         // 26 bits lowered to 25: columns from 4096 on are past the register
                                         CoverCase{8192, 4097, 8192, 2}),
                         [](const testing::TestParamInfo<CoverCase>& info) {
                             const CoverCase& c = info.param;
                             // Both sizes go into the name because test names must be unique and
                             // 320x200 is walked on two screens.
                             return std::to_string(c.rectW) + "x" + std::to_string(c.rectH) + "_on_" +
                                    std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
                         });

// A test pattern in the source, the destination cleared to another colour.
void FillPattern(SDL_Surface* s)
{
    // Values run from 1 to 250, never 0, so a pixel still cleared to 0 cannot pass for a copied
    // one. Rows advance by pitch, which may exceed the width.
    auto* p = static_cast<byte*>(s->pixels);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            p[y * s->pitch + x] = static_cast<byte>(1 + (x * 7 + y * 13) % 250);
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A w x h screen whose buffer holds the pattern, and a cleared 8-bit surface
// of the same size to fade into.
SurfacePtr PatternScene(int w, int h)
{
    OpenScreen(w, h);
    FillPattern(screen.swsurf);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, screen.w, screen.h, 8, 0, 0, 0, 0);
    SDL_FillRect(s, nullptr, 0);
    return SurfacePtr(s, &SDL_FreeSurface);
}

int Mismatches(SDL_Surface* a, SDL_Surface* b, int x1, int y1, int w, int h)
{
    // Both surfaces must be 8-bit and are read at the same coordinates, each with its own pitch.
    int n = 0;
    for (int y = y1; y < y1 + h; y++)
        for (int x = x1; x < x1 + w; x++)
            n += static_cast<byte*>(a->pixels)[y * a->pitch + x] != static_cast<byte*>(b->pixels)[y * b->pitch + x];
    return n;
}

TEST(FizzleFade, CopiesTheWholeRectangleOverItsFrames)
{
    SurfacePtr scene = PatternScene(960, 600);
    SDL_Surface* dest = scene.get();
    const uint32_t start = testenv::Clock().now;

    EXPECT_FALSE(FizzleFade(screen.swsurf, dest, 0, 0, 960, 600, 20, false));
    EXPECT_EQ(Mismatches(screen.swsurf, dest, 0, 0, 960, 600), 0);
    // The position that the register alone misses at this size.
    EXPECT_EQ(static_cast<byte*>(dest->pixels)[896], static_cast<byte*>(screen.swsurf->pixels)[896]);
    // Twenty frames of one tic, the last one not waited for.
    const uint32_t tics = (testenv::Clock().now - start) * 7 / 100;
    // At 70 tics a second, 19 waits last about 271 ms, and 271 * 7 / 100 truncates to 18.
    EXPECT_GE(tics, 18u);
    EXPECT_LE(tics, 21u);
}

TEST(FizzleFade, LeavesEverythingOutsideTheRectangle)
{
    SurfacePtr scene = PatternScene(640, 400);
    SDL_Surface* dest = scene.get();
    EXPECT_FALSE(FizzleFade(screen.swsurf, dest, 100, 50, 320, 200, 10, false));
    EXPECT_EQ(Mismatches(screen.swsurf, dest, 100, 50, 320, 200), 0);
    // The destination began as all zeros, so any nonzero pixel here was written outside columns
    // 100-419 and rows 50-249.
    int outside = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++)
            if (x < 100 || x >= 420 || y < 50 || y >= 250)
                outside += static_cast<byte*>(dest->pixels)[y * dest->pitch + x] != 0;
    EXPECT_EQ(outside, 0);
}

TEST(FizzleFade, DeeperDestinationGetsThePaletteColours)
{
    OpenScreen(640, 400, 32);
    FillPattern(screen.swsurf);
    SDL_FillRect(screen.buf, nullptr, 0);
    EXPECT_FALSE(FizzleFade(screen.swsurf, screen.buf, 0, 0, 640, 400, 5, false));
    // Pixel (5, 3) holds 1 + (35 + 39) % 250 = 75, the palette index looked up below.
    const byte c = static_cast<byte*>(screen.swsurf->pixels)[3 * screen.swsurf->pitch + 5];
    // Pitch is in bytes, so it is divided by 4 to index 32-bit pixels.
    const Uint32 got = static_cast<Uint32*>(screen.buf->pixels)[3 * screen.buf->pitch / 4 + 5];
    EXPECT_EQ(got, SDL_MapRGB(screen.buf->format, curpal[c].r, curpal[c].g, curpal[c].b));
}

void PushKey(SDLKey key)
{
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    SDL_PushEvent(&ev);
}

// A clock that presses a key the first time the fade waits.
struct KeyOnWait : vclock::ManualSource {
    // Limits the clock to one key press until a test clears it again.
    bool pressed = false;
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        if (!pressed)
            PushKey(SDLK_SPACE);
        pressed = true;
    }
};

TEST(FizzleFade, AKeyAbortsOnlyAnAbortableFade)
{
    SurfacePtr scene = PatternScene(640, 400);
    SDL_Surface* dest = scene.get();
    KeyOnWait clock;
    vclock::SetSource(&clock);
    const bool aborted = FizzleFade(screen.swsurf, dest, 0, 0, 640, 400, 30, true);
    const int copied = 640 * 400 - Mismatches(screen.swsurf, dest, 0, 0, 640, 400);

    // Wipes the first fade's pixels, so the final comparison proves what the second one copied.
    SDL_FillRect(dest, nullptr, 0);
    clock.pressed = false;
    const bool completed = !FizzleFade(screen.swsurf, dest, 0, 0, 640, 400, 30, false);
    // The local clock is about to go out of scope, so the shared one must be back in place before
    // the test returns.
    vclock::SetSource(&testenv::Clock());

    EXPECT_TRUE(aborted);
    // One frame of 30 is about 8533 of the 256000 pixels, well under the limit of 25600.
    EXPECT_LT(copied, 640 * 400 / 10);  // stopped after the first frame
    EXPECT_TRUE(completed);
    EXPECT_EQ(Mismatches(screen.swsurf, dest, 0, 0, 640, 400), 0);
}

// A frame count of 0 must still give the full copy and the false return of a completed fade.
TEST(FizzleFade, NoFramesStillFinishes)
{
    SurfacePtr scene = PatternScene(320, 200);
    SDL_Surface* dest = scene.get();
    EXPECT_FALSE(FizzleFade(screen.swsurf, dest, 0, 0, 320, 200, 0, false));
    EXPECT_EQ(Mismatches(screen.swsurf, dest, 0, 0, 320, 200), 0);
}

} // namespace
