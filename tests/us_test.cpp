/*
 * Checks printing, character rotation, window drawing and line input. The printing tests swap the
 * measure and draw function pointers for fakes with fixed sizes that record each string with its
 * pen and colour, so positions can be worked out by hand. The window tests draw with the sample
 * graphics and read pixels back. Line input tests queue their keys first and then call
 * US_LineInput, whose waits on the clock release one step at a time, so a queue has to close with
 * a key that ends the line. The fixtures put the pointers and the clock back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/gfx_chunks.h"
#include "engine/qe_in.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "tests/support/sample_graphics.h"
#include "tests/support/test_env.h"

namespace {

using testenv::ScreenPixel;

// ---- printing, through a recording print routine ----

struct Drawn {
    std::string text;
    int x, y;
    byte color;
};
// Kept outside the fixture because the fake draw routine is a plain function and has no object to
// record into.
std::vector<Drawn> drawn;

// Every character 6 wide, lines 10 high.
void FakeMeasure(const char* s, word* w, word* h)
{
    *w = static_cast<word>(6 * std::strlen(s));
    *h = 10;
}
void FakeDraw(const char* s)
{
    // The pen is recorded before it moves. Moving it on by the string's width is part of the
    // routine's job, since the next print starts there.
    drawn.push_back({s, px, py, fontcolor});
    px += static_cast<int>(6 * std::strlen(s));
}

class Printing : public testing::Test {
protected:
    void SetUp() override
    {
        drawn.clear();
        USL_MeasureString = FakeMeasure;
        USL_DrawString = FakeDraw;
        WindowX = 20;
        WindowY = 30;
        WindowW = 100;
        WindowH = 50;
        PrintX = 20;
        PrintY = 30;
    }
    void TearDown() override
    {
        USL_MeasureString = VW_MeasurePropString;
        USL_DrawString = VWB_DrawPropString;
    }
};

TEST_F(Printing, NewlinesReturnToTheWindowEdge)
{
    // Starting away from the window's edge tells the two apart: the first piece begins at 50, the
    // one after the newline at WindowX, 20.
    PrintX = 50;
    US_Print("ab\ncde");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 50);
    EXPECT_EQ(drawn[0].y, 30);
    EXPECT_EQ(drawn[1].text, "cde");
    EXPECT_EQ(drawn[1].x, 20);
    EXPECT_EQ(drawn[1].y, 40);
    EXPECT_EQ(PrintX, 20 + 18);
    EXPECT_EQ(PrintY, 40);

    US_PrintSigned(-42);
    US_PrintUnsigned(7);
    EXPECT_EQ(drawn[2].text, "-42");
    EXPECT_EQ(drawn[3].text, "7");
    // Number printing goes on from the pen: "-42" starts at 38 and is 18 wide, so "7" starts at
    // 56.
    EXPECT_EQ(drawn[3].x, 38 + 18);
}

TEST_F(Printing, CentringInTheWindow)
{
    US_CPrint("abcd\nab");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 20 + (100 - 24) / 2);
    EXPECT_EQ(drawn[0].y, 30);
    EXPECT_EQ(drawn[1].x, 20 + (100 - 12) / 2);
    EXPECT_EQ(drawn[1].y, 40);
    // Centred printing moves down after its last line too, from 40 to 50, whereas US_Print stays
    // on the line it ended on.
    EXPECT_EQ(PrintY, 50);

    US_PrintCentered("ab");
    EXPECT_EQ(drawn[2].x, 20 + (100 - 12) / 2);
    EXPECT_EQ(drawn[2].y, 30 + (50 - 10) / 2);

    // Wider than the window: from its left edge.
    US_CPrintLine("abcdefghijklmnopqrstuvwxyz");
    // 26 characters take 156 pixels, and (100 - 156) / 2 would put the start 28 pixels left of the
    // window.
    EXPECT_EQ(drawn[3].x, 20);
}

TEST_F(Printing, GamePrintHasAShadowAndRestoresThePrinter)
{
    fontcolor = 14;
    PrintY = 60;
    US_GamePrint("abc");
    ASSERT_EQ(drawn.size(), 2u);
    // The shadow, one pixel right and down in colour 0, has to come first or it would cover the
    // text. For 18 pixels the text starts at (320 - 18) / 2 = 151 and the shadow at 152.
    EXPECT_EQ(drawn[0].color, 0);
    EXPECT_EQ(drawn[0].x, (320 - 18) / 2 + 1);
    EXPECT_EQ(drawn[0].y, 61);
    EXPECT_EQ(drawn[1].color, 14);
    EXPECT_EQ(drawn[1].x, (320 - 18) / 2);
    EXPECT_EQ(fontcolor, 14);
    EXPECT_EQ(PrintX, 20);
    EXPECT_EQ(PrintY, 60);
}

TEST(RotateChar, WrapsThroughThePadAlphabet)
{
    // The alphabet is a ring that begins with the blank and closes with "9". A character outside
    // it, such as "a" or the zero byte, is treated as the blank, so one step up gives "A" and one
    // down gives "9".
    const struct {
        char from;
        int step;
        char to;
    } cases[] = {{' ', 1, 'A'}, {'9', 1, ' '}, {' ', -1, '9'}, {'Z', 1, '.'}, {'a', 1, 'A'}, {'\0', -1, '9'}};
    for (const auto& c : cases)
        EXPECT_EQ(USL_RotateChar(c.from, c.step), c.to) << "'" << c.from << "' " << c.step;
}

// ---- windows and line input on the sample graphics ----

class TextWindows : public testenv::SampleGraphics {};

TEST_F(TextWindows, DrawWindowClearsAndFramesIt)
{
    US_DrawWindow(4, 5, 10, 6);
    // The arguments are in tiles of 8 pixels: 4 * 8 = 32, 5 * 8 = 40, 10 * 8 = 80 and 6 * 8 = 48.
    EXPECT_EQ(WindowX, 32);
    EXPECT_EQ(WindowY, 40);
    EXPECT_EQ(WindowW, 80);
    EXPECT_EQ(WindowH, 48);
    EXPECT_EQ(PrintX, 32);
    EXPECT_EQ(PrintY, 40);
    EXPECT_EQ(ScreenPixel(2 * 32, 2 * 40), 15);
    // The window's last pixel is 32 + 80 - 1 = 111 across and 40 + 48 - 1 = 87 down, and the
    // screen holds two pixels for each of these both ways.
    EXPECT_EQ(ScreenPixel(2 * 111 + 1, 2 * 87 + 1), 15);

    // Corner and edge tiles one tile outside the window.
    auto tileAt = [](int vx, int vy, int tile) {
        // Counts the pixels that differ from the tile's picture, so 0 means an exact match. Tiles
        // lie eight to a row in the source.
        int misses = 0;
        for (int j = 0; j < 8; j++)
            for (int i = 0; i < 8; i++)
                misses += ScreenPixel(2 * (vx + i), 2 * (vy + j)) !=
                          testenv::SurfacePixel(latchpics[0], (tile % 8) * 8 + i, (tile / 8) * 8 + j);
        return misses;
    };
    // The frame lies outside the window: 32 - 8 = 24 and 32 + 80 = 112 across, 40 - 8 = 32 and 40
    // + 48 = 88 down.
    EXPECT_EQ(tileAt(24, 32, 0), 0);
    EXPECT_EQ(tileAt(112, 32, 2), 0);
    EXPECT_EQ(tileAt(24, 88, 5), 0);
    EXPECT_EQ(tileAt(112, 88, 7), 0);
    EXPECT_EQ(tileAt(64, 32, 1), 0);
    EXPECT_EQ(tileAt(64, 88, 6), 0);
    EXPECT_EQ(tileAt(24, 56, 3), 0);
    EXPECT_EQ(tileAt(112, 56, 4), 0);
}

// Key presses handed to the program one at a time: each time line input
// waits, the next step's events are pushed. A line input that never ends
// runs out of steps and fails the test instead of hanging.
struct OutOfScript {};

struct ScriptedKeys : vclock::ManualSource {
    std::deque<std::vector<SDL_Event>> steps;
    // Counts the waits after the steps ran out, over the whole life of the object.
    int idle = 0;
    void delay(uint32_t ms) override
    {
        ManualSource::delay(ms);
        if (!steps.empty()) {
            for (SDL_Event& ev : steps.front())
                SDL_PushEvent(&ev);
            steps.pop_front();
        } else if (++idle > 2000) {
            // The exception unwinds out of the line input's own loop; Run catches it and reports
            // the failure.
            throw OutOfScript{};
        }
    }
    static SDL_Event Key(Uint8 type, SDLKey sym)
    {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = sym;
        return ev;
    }
    // Down and up arrive in the same wait. Where a key must still be held when that wait returns,
    // press and release take a step each.
    void tap(SDLKey sym) { steps.push_back({Key(SDL_KEYDOWN, sym), Key(SDL_KEYUP, sym)}); }
    void press(SDLKey sym) { steps.push_back({Key(SDL_KEYDOWN, sym)}); }
    void release(SDLKey sym) { steps.push_back({Key(SDL_KEYUP, sym)}); }
    void type(const char* text)
    {
        // Works for characters whose SDL key number is their ASCII code, such as lower-case
        // letters, "-" and "."; no shift key is sent.
        for (const char* c = text; *c; c++)
            tap(static_cast<SDLKey>(*c));
    }
};

class LineInput : public testenv::SampleGraphics {
protected:
    ScriptedKeys keys;
    void SetUp() override
    {
        SampleGraphics::SetUp();
        vclock::SetSource(&keys);
        fontcolor = 14;
        backcolor = 0;
    }
    void TearDown() override
    {
        // The keys are a member of this fixture, so the global clock must stop pointing at them
        // before they are destroyed.
        vclock::SetSource(&testenv::Clock());
        SampleGraphics::TearDown();
    }
    // Taking the array by reference keeps its size in the type, so US_LineInput can be bounded by
    // the caller's buffer.
    template <size_t N>
    bool Run(char (&buf)[N], const char* def = nullptr, bool escok = true, int maxchars = 0, int maxwidth = 0)
    {
        bool accepted = false;
        try {
            accepted = US_LineInput(40, 50, buf, def, escok, maxchars, maxwidth);
        } catch (const OutOfScript&) {
            ADD_FAILURE() << "line input did not end";
        }
        return accepted;
    }
};

TEST_F(LineInput, TypingEditingAndReturn)
{
    char buf[32] = "unchanged";
    // The line goes "vantr", "vant", "vantor", then "xvantor" with the cursor behind the x, and
    // "xantor" after the delete. End and one step left put the cursor before the "r", where the
    // dash goes in.
    keys.type("vantr");
    keys.tap(SDLK_BACKSPACE);
    keys.type("or");
    keys.tap(SDLK_HOME);
    keys.type("x");
    keys.tap(SDLK_DELETE);  // the "v" after the cursor
    keys.tap(SDLK_END);
    keys.tap(SDLK_LEFT);
    keys.type("-");
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(buf));
    EXPECT_STREQ(buf, "xanto-r");
}

TEST_F(LineInput, DefaultTextAndItsDrawing)
{
    char buf[32];
    keys.type(".");
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(buf, "Hi"));
    EXPECT_STREQ(buf, "Hi.");
    // The text is on the screen where the line was edited.
    int ink = 0;
    // The line was edited at (40, 50), which is (80, 100) on the doubled screen; 14 is the font
    // colour from SetUp.
    for (int y = 100; y < 120; y++)
        for (int x = 80; x < 120; x++)
            ink += ScreenPixel(x, y) == 14;
    EXPECT_GT(ink, 0);
}

TEST_F(LineInput, EscapeCancelsOnlyWhenAllowed)
{
    char buf[16] = "kept";
    keys.type("abc");
    keys.tap(SDLK_ESCAPE);
    EXPECT_FALSE(Run(buf, "def"));
    // A cancelled line leaves the caller's buffer alone: neither the default nor the typed text
    // reaches it.
    EXPECT_STREQ(buf, "kept");

    keys.type("ab");
    keys.tap(SDLK_ESCAPE);  // ignored
    keys.type("c");
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(buf, nullptr, false));
    EXPECT_STREQ(buf, "abc");
}

TEST_F(LineInput, LengthLimits)
{
    // The caller's buffer bounds the line, whatever the count allows.
    char small[4];
    // Filled without a zero byte, so the string check also proves that the terminator was written.
    std::memset(small, 'z', sizeof small);
    keys.type("abcdef");
    keys.tap(SDLK_BACKSPACE);
    keys.type("x");
    keys.tap(SDLK_RETURN);
    // Four bytes hold three characters and the terminator: "d", "e" and "f" are refused, backspace
    // leaves "ab" and the "x" fits again.
    EXPECT_TRUE(Run(small, nullptr, true, 100));
    EXPECT_STREQ(small, "abx");

    char buf[32];
    keys.type("abcdef");
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(buf, nullptr, true, 2));
    EXPECT_STREQ(buf, "ab");

    // A default longer than the limits is cut to them.
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(small, "longer default"));
    EXPECT_STREQ(small, "lon");

    // A pixel limit: nothing more once the line reaches it.
    keys.type("iiiiiiiiiiiiiiii");
    keys.tap(SDLK_RETURN);
    // A character count of 0 sets no limit of its own, so here the width alone can stop the line.
    EXPECT_TRUE(Run(buf, nullptr, true, 0, 8));
    word w, h;
    VW_MeasurePropString(buf, &w, &h);
    // The line may reach or pass 8 pixels with its last character, but then takes no more, so
    // fewer than the 16 typed arrive.
    EXPECT_GE(w, 8);
    EXPECT_LT(std::strlen(buf), 16u);
}

TEST_F(LineInput, PadDirectionsRotateCharacters)
{
    char buf[16];
    // Up on an empty line turns the blank into "A", the same step that USL_RotateChar makes from a
    // blank.
    keys.press(SDLK_UP);  // a new character: the one after the blank
    keys.release(SDLK_UP);
    keys.press(SDLK_RIGHT);  // past the end: a blank
    keys.release(SDLK_RIGHT);
    keys.press(SDLK_DOWN);  // the blank back one: "9"
    keys.release(SDLK_DOWN);
    keys.tap(SDLK_RETURN);
    EXPECT_TRUE(Run(buf));
    EXPECT_STREQ(buf, "A9");
}

} // namespace
