// The text pages' layout language, laid out on a canvas that records what
// would be drawn. Articles are held in buffers of exactly their length, so a
// scan past the end shows under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/qe_vh.h"
#include "menus/tq_text.h"
#include "tests/support/test_env.h"
#include "tests/text_canvas.h"

namespace {

using texttest::Op;
using texttest::RecordingCanvas;
using texttest::Word;

// Hands the layout code a recording canvas and an article held as a member, so the pointers it is
// given stay good while a test body keeps calling PageLayout. The usual order is Load, then
// CacheLayoutGraphics to count the pages, then one PageLayout per page.
struct TextLayoutTest : testing::Test {
    RecordingCanvas canvas;
    std::vector<char> article;  // exactly the article's bytes

    void SetUp() override
    {
        SetTextCanvas(&canvas);
        // Word() expects colour 0 when none is given, so the printer has to start there.
        fontcolor = 0;
    }
    // The canvas dies with the fixture, so the global pointer to it must be cleared first.
    void TearDown() override { SetTextCanvas(nullptr); }

    void Load(const std::string& text)
    {
        // No terminator is added: the buffer ends at the article's last byte, and an empty text
        // gives a size of 0.
        article.assign(text.begin(), text.end());
        SetArticle(article.data(), article.size());
    }
    // Counts the pages, then lays out the first page; returns its words.
    std::vector<Op> First(const std::string& text)
    {
        Load(text);
        CacheLayoutGraphics();
        // The counting pass records the pictures it caches; dropping those leaves just the page's
        // own drawing.
        canvas.ops.clear();
        PageLayout(false);
        return canvas.Of("word");
    }
    std::string QuitText(const std::string& text)
    {
        // The message may come from the counting pass or from the layout, so both run inside the
        // expected quit.
        return testenv::ExpectQuit([&] {
                   First(text);
                   PageLayout(false);
               })
            .message;
    }
};


TEST_F(TextLayoutTest, WordsWrapAtTheRightMarginAndSpacesAreSevenPixels)
{
    // 60-pixel words: four fit between 16 and 304, the fifth wraps.
    const auto words = First("^P\naaaaaaaaaa bbbbbbbbbb  cccccccccc dddddddddd eeeeeeeeee\nf\n^E");
    ASSERT_EQ(words.size(), 6u);
    // A word starts at the end of the one before plus 7 for a space: 16 + 60 + 7 = 83, then 83 +
    // 60 + 14 = 157 and 157 + 60 + 7 = 224. A fifth word would start at 291 and end at 351, past
    // 304.
    EXPECT_EQ(words[0], Word(16, 16, "aaaaaaaaaa"));
    EXPECT_EQ(words[1], Word(83, 16, "bbbbbbbbbb"));
    EXPECT_EQ(words[2], Word(157, 16, "cccccccccc"));  // two spaces
    EXPECT_EQ(words[3], Word(224, 16, "dddddddddd"));
    EXPECT_EQ(words[4], Word(16, 26, "eeeeeeeeee"));
    EXPECT_EQ(words[5], Word(16, 36, "f"));
    EXPECT_EQ(canvas.ops.front(), (Op{"fill", 0, 0, 17}));
}

TEST_F(TextLayoutTest, PicturesBesideTheTextMoveTheMarginsOfTheirRows)
{
    // The row that holds the picture's bottom edge counts as covered: 16 + 40 = 56 and (56 - 16) /
    // 10 = 4, while 76 + 20 = 96 gives row 8. The command's numbers are y, x and picture.
    canvas.sizes[40] = {64, 40};  // rows 0..4 from y 16
    canvas.sizes[41] = {64, 20};  // rows 6..8 from y 76
    const auto words = First("^P\n"
                             "^G 16,35,40\n"  // middle 67: the left margin moves to 35 + 64 + 8
                             "^G 76,200,41\n"  // middle 232: the right margin moves to 192
                             "a\nb\nc\nd\ne\nf\n"
                             "gggggggggggggggggggggggggggg hhhhh\n"  // row 6: 168 pixels, then 30 more
                             "^E");
    const auto pictures = canvas.Of("picture");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], (Op{"picture", 32, 16, 40}));  // x rounded down to 8
    EXPECT_EQ(pictures[1], (Op{"picture", 200, 76, 41}));
    for (int row = 0; row < 5; ++row) {
        // The margin comes from the x as written, 35 + 64 + 8 = 107, although the picture itself
        // is drawn at the rounded 32.
        EXPECT_EQ(textlayout.leftmargin[row], 107) << row;
        EXPECT_EQ(textlayout.rightmargin[row], 304) << row;
    }
    for (int row = 6; row <= 8; ++row) {
        EXPECT_EQ(textlayout.leftmargin[row], 16) << row;
        EXPECT_EQ(textlayout.rightmargin[row], 192) << row;
    }
    EXPECT_EQ(textlayout.leftmargin[5], 16);
    EXPECT_EQ(textlayout.rightmargin[5], 304);
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words[0], Word(107, 16, "a"));  // the pen moved to the new margin
    EXPECT_EQ(words[4], Word(107, 56, "e"));
    EXPECT_EQ(words[5], Word(16, 66, "f"));
    EXPECT_EQ(words[6], Word(16, 76, "gggggggggggggggggggggggggggg"));
    EXPECT_EQ(words[7], Word(16, 86, "hhhhh"));  // 191 + 30 passes the pulled margin
}

TEST_F(TextLayoutTest, TheLocateCommandPicksARowAndClampsItToThePage)
{
    struct Case {
        const char* command;
        int row, x;
    };
    // The row is (y - 16) / 10 held to 0..14: 49 gives 33 / 10 = 3, 165 gives 14, and 166 would
    // give 15 and is pulled back to 14. The x is taken as it stands, even left of the margin at
    // 16.
    const Case cases[] = {
        {"^L 46,100", 3, 100}, {"^L 49,0", 3, 0},   {"^L 16,8", 0, 8},
        {"^L 5,40", 0, 40},    {"^L 0,40", 0, 40},  {"^L 165,7", 14, 7},
        {"^L 166,7", 14, 7},   {"^L 9999,7", 14, 7}, {"^L 99999999999999999999,5", 14, 5},
    };
    for (const Case& c : cases) {
        canvas.ops.clear();
        // The line break after the command belongs to the command; if it counted as text, the word
        // would land one row lower.
        const auto words = First(std::string("^P\n") + c.command + "\nword\n^E");
        ASSERT_EQ(words.size(), 1u) << c.command;
        EXPECT_EQ(words[0], Word(c.x, 16 + 10 * c.row, "word")) << c.command;
    }
    // A line ended on the last row ends the page.
    First("^P\n^L 160,16\nlast\nlost\n^P\nnext\n^E");
    EXPECT_TRUE(textlayout.layoutdone);
    EXPECT_EQ(canvas.Of("word"), std::vector<Op>{Word(16, 156, "last")});
}

TEST_F(TextLayoutTest, ColourCommandsReadTwoHexDigitsAndKeepTheOldValueForABadFirstOne)
{
    const auto words = First("^P\n^C1Fa ^CZ3b ^C4Zc ^C0ad ^E");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].a, 0x1F);
    // With 0x1F as the colour before, 0x1F * 16 + 3 = 0x1F3, of which the low byte 0xF3 remains.
    EXPECT_EQ(words[1].a, (0x1F * 16 + 3) & 0xFF);  // the colour before, moved up a digit
    EXPECT_EQ(words[2].a, 0x40);                    // a bad second digit adds nothing
    EXPECT_EQ(words[3].a, 0x0A);
    // Both characters after ^C are consumed even when one is no digit, so neither Z shows up in a
    // word.
    EXPECT_EQ(words[1].text, "b");
    EXPECT_EQ(fontcolor, 0) << "the printer's colour comes back after the page";
}

TEST_F(TextLayoutTest, TabsGoToTheNextMultipleOfEightAndOtherMarksDropTheirCaret)
{
    const auto words = First("^P\nab\tc\td ^>e\n\tf ^Xg\n^;hidden\nh\n^E");
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[1], Word(32, 16, "c"));   // 16 + 12 = 28 -> 32
    EXPECT_EQ(words[2], Word(40, 16, "d"));   // 38 -> 40; exactly on 40 would go to 48
    EXPECT_EQ(words[3], Word(160, 16, "e"));  // ^> sets x 160 after "d"
    // The line starts at 16, already a multiple of eight, so the tab still moves a whole stop to
    // 24.
    EXPECT_EQ(words[4], Word(24, 26, "f"));
    EXPECT_EQ(words[5], Word(37, 26, "Xg"));  // not a command: the caret is dropped
    // The skipped line takes up no row: "f" stands at 26 and "h" directly below it at 36.
    EXPECT_EQ(words[6], Word(16, 36, "h"));   // the comment's line is skipped
    First("^P\nabcd\tx\n^E");
    // Four characters end exactly on 40, and the stop is (40 + 8) / 8 * 8 = 48, not 40 itself.
    EXPECT_EQ(canvas.Of("word")[1], Word(48, 16, "x"));
}

TEST_F(TextLayoutTest, TextPastTheFifteenthRowIsDroppedUpToTheNextPage)
{
    std::string text = "^P\n";
    for (int i = 0; i < 20; ++i)
        text += "w" + std::to_string(i) + "\n";
    text += "^P\nsecond\n^E";
    const auto words = First(text);
    ASSERT_EQ(words.size(), 15u);
    // Row 14 is the last one, at 16 + 14 * 10 = 156. The words w15 to w19 are lost and do not make
    // a page of their own.
    EXPECT_EQ(words.back(), Word(16, 156, "w14"));
    EXPECT_EQ(textlayout.numpages, 2);
    canvas.ops.clear();
    // Layout goes on from where the first page ended, skipping the dropped words up to the next
    // ^P. Passing true adds the page number, the last word recorded.
    PageLayout(true);
    const auto next = canvas.Of("word");
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0], Word(16, 16, "second"));
    EXPECT_EQ(next[1], Word(213, 183, "pg 2 of 2", 79));
}

TEST_F(TextLayoutTest, PagingBackFromThePageThreeLaysPageTwoOutAgainAlike)
{
    canvas.sizes[50] = {64, 64};
    Load("^P\none\n^P\n^G 30,240,50\n^C22two words\non page two\n^T 100,8,51,35\n^P\nthree\n^E");
    CacheLayoutGraphics();
    EXPECT_EQ(canvas.Of("cache"), (std::vector<Op>{{"cache", 0, 0, 50}, {"cache", 0, 0, 51}}));
    PageLayout(true);
    canvas.ops.clear();
    PageLayout(true);
    const std::vector<Op> second = canvas.ops;
    int margins[TEXTROWS];
    // The margins are global and the next layout sets them anew, so page two's are copied before
    // page three is laid out.
    std::memcpy(margins, textlayout.rightmargin, sizeof margins);
    PageLayout(true);
    EXPECT_EQ(textlayout.pagenum, 3);

    BackPage();
    // After a layout the reading position is past that page. One step back would show page three
    // again; the second reaches page two.
    BackPage();
    canvas.ops.clear();
    PageLayout(true);
    EXPECT_EQ(textlayout.pagenum, 2);
    EXPECT_EQ(canvas.ops, second);
    EXPECT_EQ(std::memcmp(margins, textlayout.rightmargin, sizeof margins), 0);
    // The picture at y 30 begins in row (30 - 16) / 10 = 1, and its middle, 272, lies right of the
    // centre, so the right margin is 240 - 8 = 232.
    EXPECT_EQ(margins[1], 232);
    // The timed picture shows the page so far, waits, then draws.
    const std::vector<Op> timed(second.end() - 4, second.end() - 1);
    // The last operation on the page is its number, which is why the range stops one short of the
    // end.
    EXPECT_EQ(timed, (std::vector<Op>{{"show"}, {"delay", 0, 0, 35}, {"picture", 8, 100, 51}}));
}

TEST_F(TextLayoutTest, DamagedArticlesEndWithTheirMessagesOrAreLaidOutWithinTheirBytes)
{
    const std::string longWord(80, 'a');
    struct Case {
        const char* what;
        std::string text;
        const char* quit;  // null: laid out
    };
    // The laid-out cases go on after an ^E that touches the word before it, so reading can run up
    // to the article's last byte: a digit, half a colour or a tab. Others check the bounds
    // themselves, such as 79 against 80 characters in a word, or numbers too large for an int.
    const Case cases[] = {
        {"no page mark", "hello\n^E", "PageLayout: Text not headed with ^P"},
        {"an empty article", "", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"no end mark", "^P\nhello there", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"a caret last", "^P\nhello ^", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"the end mark beyond 30000 bytes", "^P\n" + std::string(30000, ' ') + "^E",
         "CacheLayoutGraphics: No ^E to terminate file!"},
        {"a picture command swallowing the end mark", "^P\n^G 10^E", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"an 80-character word", "^P\n" + longWord + "\n^E", "PageLayout: Word limit exceeded"},
        {"a 79-character word", "^P\n" + longWord.substr(1) + "\n^E", nullptr},
        {"an end mark inside a word, ending in a number", "^P\nend.^E ^L 10,2", nullptr},
        {"ending inside a colour", "^P\nend^E ^C1", nullptr},
        {"ending on a tab", "^P\nx^E\t", nullptr},
        {"a page full at the end", "^P\n^L 160,0\nend^E\nmore", nullptr},
        {"pictures 0 and 300", "^P\n^G 20,30,0\n^G 20,30,300\n^T 20,30,300,70\n^T 20,30,2,9\nword\n^E", nullptr},
        {"huge numbers", "^P\n^B 99999999999,99999999999,99999999999,99999999999\n^G 99999999999,99999999999,40\nx\n^E",
         nullptr},
    };
    for (const Case& c : cases) {
        canvas.ops.clear();
        if (c.quit) {
            // A quit breaks the layout off, so the checks on its final state below hold just for
            // the cases without a message.
            EXPECT_EQ(QuitText(c.text), c.quit) << c.what;
            continue;
        }
        First(c.text);
        EXPECT_TRUE(textlayout.layoutdone) << c.what;
        // The position may come to rest on the end but not beyond it.
        EXPECT_LE(textlayout.text, textlayout.end) << c.what;
        for (const Op& op : canvas.ops)
            if (op.kind == "picture" || op.kind == "cache") {
                EXPECT_TRUE(op.a >= 3 && op.a <= 185) << c.what << ": " << op;
            }
    }
    // The pictures outside 3..185 moved no margin and the word starts the page.
    First("^P\n^G 20,30,0\n^G 20,30,300\nword\n^E");
    // Had the first picture counted, at x 30 and 32 wide, the left margin would be 30 + 32 + 8 =
    // 70 and the word would start there.
    EXPECT_EQ(canvas.Of("word"), std::vector<Op>{Word(16, 16, "word")});
    EXPECT_TRUE(canvas.Of("picture").empty());
}

} // namespace
