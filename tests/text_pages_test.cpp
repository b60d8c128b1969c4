// Text pages on the sample data set: the builder's articles laid out in the
// real font, the help pages read with the keys, the end texts and the logs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/tq_params.h"
#include "menus/tq_inter.h"
#include "menus/tq_text.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "tests/menu_fixture.h"
#include "tests/text_canvas.h"
#include "tools/articles.h"

namespace {

using texttest::Op;

// Records like the test canvas, but measures in the game's font and sizes
// pictures by the picture table, as the screen does.
class MeasuringCanvas : public texttest::RecordingCanvas {
public:
    // The type needs its leading colons, because inside the class the name word means the canvas
    // method.
    int measure(const char* text) override
    {
        ::word w, h;
        VW_MeasurePropString(text, &w, &h);
        return w;
    }
    bool pictureSize(int picnum, int& w, int& h) override
    {
        // The table holds pictures alone, so chunk numbers are shifted down by STARTPICS to index
        // it.
        w = pictable[picnum - STARTPICS].width;
        h = pictable[picnum - STARTPICS].height;
        return true;
    }
};

struct Rect {
    int x, y, w, h;
    // The comparisons are strict, so rectangles that merely touch do not overlap: one covering x
    // 0..9 and one starting at x 10 are apart.
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

class SampleArticles : public testenv::SampleGraphics {};

TEST_F(SampleArticles, EveryPageFitsItsRowsAndNoWordRunsIntoAPicture)
{
    fontnumber = 0;
    std::vector<databuild::Article> all = databuild::SampleArticles("qvd");
    for (const auto& a : databuild::LogArticles("qvd"))
        all.push_back(a);
    MeasuringCanvas canvas;
    SetTextCanvas(&canvas);
    for (const auto& [name, bytes] : all) {
        SCOPED_TRACE(name);
        // The counting pass looks for ^E within a limited length, and a mark behind 30000 bytes of
        // text is not found.
        EXPECT_LT(bytes.size(), 30000u);
        const std::vector<char> article(bytes.begin(), bytes.end());
        SetArticle(article.data(), article.size());
        CacheLayoutGraphics();
        if (name == "helpart.qvd") {
            EXPECT_EQ(textlayout.numpages, 3);
        }
        for (int page = 1; page <= textlayout.numpages; ++page) {
            canvas.ops.clear();
            // Pages are laid out in order from where the last call stopped, so the loop has to run
            // through them without skipping one.
            PageLayout(true);
            // Text beyond the last row is dropped without a message, so the row counter is what
            // tells that a page was too long.
            EXPECT_LT(textlayout.rowon, TEXTROWS) << "page " << page << " ran past its last row";
            std::vector<Rect> pictures;
            for (const Op& op : canvas.ops)
                if (op.kind == "picture") {
                    EXPECT_TRUE(op.a >= 3 && op.a <= 185);
                    const pictabletype size = pictable[op.a - STARTPICS];
                    const Rect r{op.x, op.y, size.width, size.height};
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 320 && r.y + r.h <= 200)
                        << "picture " << op.a << " on page " << page;
                    pictures.push_back(r);
                }
            for (const Op& op : canvas.ops) {
                // Page numbers are left out, since they stand below the text rows and do not
                // follow the margins.
                if (op.kind != "word" || op.text.rfind("pg ", 0) == 0)
                    continue;
                const Rect w{op.x, op.y, canvas.measure(op.text.c_str()), 10};
                // Wrapping cannot help a word wider than its row, so the right edge is checked
                // here in the real font's widths.
                EXPECT_LE(w.x + w.w, 304) << op.text;
                for (const Rect& p : pictures)
                    EXPECT_FALSE(w.overlaps(p)) << "'" << op.text << "' over a picture on page " << page;
            }
        }
    }
    // The canvas is a local of this test, so the global pointer must not outlive it.
    SetTextCanvas(nullptr);
}

class TextPages : public menutest::MenuTest {
public:
    void SetUp() override
    {
        MenuTest::SetUp();
        NewGame(1, 0);
        VL_SetPalette(gamepal);
        // Starting with a lit screen gives the later checks of screenfaded their meaning: the page
        // code must have set it.
        screenfaded = false;
        std::snprintf(helpfilename, sizeof helpfilename, "helpart.qvd");
    }
    static std::vector<byte> Shot() { return testenv::ScreenShot(); }
    static bool Shows(int chunk, int x, int y) { return testenv::ShowsPicture(chunk, x, y); }
};

TEST_F(TextPages, TheHelpPagesTurnWithTheKeysAndPageTwoComesBackAlike)
{
    std::vector<std::vector<byte>> shots;
    auto keep = [&] { shots.push_back(Shot()); };
    bool pictureOnPageOne = false;
    script.at(400, [&] {
              keep();
              pictureOnPageOne = Shows(L_GUYPIC, 8, 16) && Pixel(0, 0) == 17;
          }, "page 1")
        .tap(SDLK_DOWN).at(400, keep, "page 2")
        .tap(SDLK_RETURN).at(400, keep, "page 3")
        .tap(SDLK_RIGHT).at(400, keep, "still page 3")  // forward from the last page ends the article
        .tap(SDLK_ESCAPE);
    // The article ended on the forward key: the Escape is left over.
    Play([] { HelpScreens(); });
    // The fourth shot falls after the forward key that ended the article, so it is counted but not
    // compared.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_TRUE(screenfaded) << "the help fades out at its end";
    EXPECT_TRUE(pictureOnPageOne) << "page 1's picture, left of the text, on the page's colour";
    EXPECT_FALSE(shots[0] == shots[1]);
    EXPECT_FALSE(shots[1] == shots[2]);

    shots.clear();
    // The first reading left the screen faded out, so the palette is put back before the second.
    VL_SetPalette(gamepal);
    // Shots 0 to 2 are pages 1, 2 and 3. Going back, shot 3 is page 2 and shot 4 is page 1, and
    // the third backward key leaves shot 5 on page 1. Escape then ends the reading in the middle
    // of the article.
    script.at(400, keep).tap(SDLK_PAGEDOWN).at(400, keep).tap(SDLK_PAGEDOWN).at(400, keep)
        .tap(SDLK_UP).at(400, keep).tap(SDLK_LEFT).at(400, keep).tap(SDLK_PAGEUP).at(400, keep)
        .tap(SDLK_ESCAPE);
    Play([] { HelpScreens(); });
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_TRUE(shots[3] == shots[1]) << "page 2 laid out again going back from page 3";
    EXPECT_TRUE(shots[4] == shots[0]);
    EXPECT_TRUE(shots[5] == shots[0]) << "no page before the first";
}

TEST_F(TextPages, AOnePageEndTextIgnoresBackwardKeysAndEndsOnAForwardOne)
{
    gamestate.mapon = 1;  // "endart12.": after level 2
    std::vector<byte> first, afterBack;
    bool ended = false;
    script.at(400, [&] { first = Shot(); })
        .tap(SDLK_UP).tap(SDLK_LEFT).at(400, [&] { afterBack = Shot(); })
        .tap(SDLK_DOWN);
    Play([&] {
        EndText(ENDTEXT_TYPE_LEVEL);
        ended = true;
    });
    EXPECT_TRUE(ended);
    // Two shots that were never taken would be equal as well, so the first must hold pixels.
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == afterBack);
    EXPECT_TRUE(screenfaded);
}

TEST_F(TextPages, EndTextNamesAndAMissingArticle)
{
    char name[32];
    gamestate.episode = 0;
    // Both numbers in the name count from one: episode 0 gives "1" and map 11 gives "12", joined
    // to "endart112". A victory has the episode alone, and a new game puts 0 in place of the
    // level.
    gamestate.mapon = 11;
    EndTextFileName(ENDTEXT_TYPE_LEVEL, name, sizeof name);
    EXPECT_STREQ(name, "endart112.qvd") << "one character longer than the name template holds";
    EndTextFileName(ENDTEXT_TYPE_VICTORY, name, sizeof name);
    EXPECT_STREQ(name, "endart1.qvd");
    EndTextFileName(ENDTEXT_TYPE_NEWGAME, name, sizeof name);
    EXPECT_STREQ(name, "endart10.qvd");

    // No article after level 12: nothing is shown and the screen stays on.
    const uint32_t before = script.now;
    EndText(ENDTEXT_TYPE_LEVEL);
    // Reading a page waits on the script's clock, so a clock that has not moved shows that no page
    // was opened.
    EXPECT_EQ(script.now, before);
    EXPECT_FALSE(screenfaded);
}

TEST_F(TextPages, ALogComesFromTheArchiveAndIsSkippedInAutomaticPlay)
{
    texttest::RecordingCanvas log;
    // No script presses keys here, so the reader's Escape comes from the canvas. The hook is a
    // plain function pointer, so the lambda captures nothing and sets the global key table.
    log.onShow = [] { Keyboard[SDLK_ESCAPE] = true; };
    SetTextCanvas(&log);
    gamestate.mapon = 0;
    LogDiscScreens("3");
    EXPECT_EQ(log.Text(), "RECORDED MESSAGE If you are hearing this, the hostages are held beyond the machine hall. "
                          "Free them before the guards move them deeper.");
    EXPECT_TRUE(screenfaded);

    // Emptied so that the checks below see just what the later calls draw.
    log.ops.clear();
    param_autoplay = true;
    LogDiscScreens("3");
    // Switched off before the next call, which must draw nothing because the log is missing and
    // not because play is automatic.
    param_autoplay = false;
    EXPECT_TRUE(log.ops.empty());
    LogDiscScreens("9");  // no such log
    EXPECT_TRUE(log.ops.empty());
    SetTextCanvas(nullptr);
}

} // namespace
