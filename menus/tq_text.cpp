// Text pages. Every scan of the article stops at its end, whatever the
// article holds: the layout commands may be missing, cut short or damaged.
#include "menus/tq_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/qe_cafile.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_quit.h"
#include "menus/tq_menu.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"

// The single layout state: the parsing, drawing and paging steps all work on it through the alias
// L, together with the printer's px, py and fontcolor.
TextLayout textlayout;

namespace {

constexpr int kRowHeight = 10;
constexpr int kTop = 16;
constexpr int kLeftMargin = 16;
constexpr int kRightMargin = 304;
constexpr int kSpaceWidth = 7;
constexpr int kBackground = 17;
constexpr int kPageNumberColour = 79;
constexpr int kWordLimit = 80;               // a word this long ends the game
constexpr ptrdiff_t kCacheScanLimit = 30000;  // the end mark must come this early
constexpr int kFirstPicture = STARTPICS;
constexpr int kLastPicture = STARTPICS + NUMPICS - 1;

TextLayout& L = textlayout;

bool IsPicture(int picnum)
{
    return picnum >= kFirstPicture && picnum <= kLastPicture;
}

// Gives 0 at the end of the article, so a mark cut off after its "^" matches no letter. The cast
// keeps bytes above 127 from reaching toupper as negative values.
int Upper(const char* p)
{
    return p < L.end ? std::toupper(static_cast<unsigned char>(*p)) : 0;
}

// A command mark "^" followed by one of the letters.
bool IsMark(const char* p, char a, char b)
{
    if (p >= L.end || *p != '^')
        return false;
    const int c = Upper(p + 1);
    return c == a || c == b;
}

// Compares the bytes left instead of forming a pointer past the end: with one byte left,
// Advance(2) stops at the end.
void Advance(ptrdiff_t n)
{
    L.text = L.end - L.text > n ? L.text + n : L.end;
}

// Expects a letter already raised by Upper; anything else, including the 0 from the end of the
// article, gives -1.
int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Draws on the screen buffer, everything cut to the virtual screen: an
// article may place a bar or a picture anywhere.
class ScreenCanvas : public TextCanvas {
public:
    void fill(int colour) override { VL_ClearScreen(colour); }
    void bar(int x, int y, int w, int h, int colour) override
    {
        int x0, y0, x1, y1;
        if (Clip(x, y, w, h, x0, y0, x1, y1))
            VL_Bar(x0, y0, x1 - x0, y1 - y0, colour);
    }
    void word(const char* text) override { VWB_DrawPropString(text); }
    int measure(const char* text) override
    {
        ::word w = 0, h = 0;
        VW_MeasurePropString(text, &w, &h);
        return w;
    }
    bool pictureSize(int picnum, int& w, int& h) override
    {
        if (!pictable || !IsPicture(picnum))
            return false;
        w = pictable[picnum - STARTPICS].width;
        h = pictable[picnum - STARTPICS].height;
        return w > 0 && h > 0;
    }
    void picture(int x, int y, int picnum) override
    {
        int w, h;
        // Pictures come in whole groups of four columns; a chunk missing
        // from the graphics file is not drawn.
        if (!pictureSize(picnum, w, h) || w % 4 != 0 || !grsegs[picnum])
            return;
        int x0, y0, x1, y1;
        if (!Clip(x, y, w, h, x0, y0, x1, y1))
            return;
        const int f = static_cast<int>(scaleFactor);
        // The source offset skips the columns and rows cut off at the left and top: a picture at x
        // = -8 starts from its column 8. Only the destination is multiplied up to real screen
        // pixels.
        VL_MemToScreenScaledCoord(grsegs[picnum], w, h, x0 - x, y0 - y, x0 * f, y0 * f, x1 - x0, y1 - y0);
    }
    void cachePicture(int picnum) override { CA_CacheGrChunk(picnum); }
    void show() override { VH_UpdateScreen(); }
    void delay(int tics) override { Delay(tics); }

private:
    // Cuts a rectangle to the virtual screen and returns false when nothing is left. The sums are
    // 64-bit because parsed numbers can be as large as INT_MAX. On a screen 320 wide, x = 300 and
    // w = 50 leave 300 to 320.
    static bool Clip(int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1)
    {
        const int f = std::max(1, static_cast<int>(scaleFactor));
        const int64_t sw = screen.w / f, sh = screen.h / f;
        x0 = static_cast<int>(std::clamp<int64_t>(x, 0, sw));
        y0 = static_cast<int>(std::clamp<int64_t>(y, 0, sh));
        x1 = static_cast<int>(std::clamp<int64_t>(int64_t(x) + std::max(w, 0), 0, sw));
        y1 = static_cast<int>(std::clamp<int64_t>(int64_t(y) + std::max(h, 0), 0, sh));
        return x1 > x0 && y1 > y0;
    }
};

ScreenCanvas screenCanvas;
// Never null: SetTextCanvas puts the screen canvas back when it is given nullptr.
TextCanvas* canvas = &screenCanvas;

// A row clamped into the page: a command may name any height.
int RowOf(int y)
{
    // y = 40 gives (40 - 16) / 10 = row 2; y = 5 is raised to row 0 and y = 300 lowered to row 14.
    return std::clamp((y - kTop) / kRowHeight, 0, TEXTROWS - 1);
}

// Stops on the mark without consuming it, so the next PageLayout finds its "^P" there.
void SkipToPageMark()
{
    while (L.text < L.end && !IsMark(L.text, 'E', 'P'))
        ++L.text;
}

void DrawPicture(int x, int y, int picnum)
{
    // Rounds x down to a multiple of 8: 100 becomes 96.
    canvas->picture(x & ~7, y, picnum);
}

} // namespace

void SetTextCanvas(TextCanvas* c)
{
    canvas = c ? c : &screenCanvas;
}

// Keeps pointers into the article rather than a copy, so the article must stay allocated while it
// is paged through.
void SetArticle(const char* article, size_t length)
{
    L = TextLayout();
    L.start = L.text = article;
    L.end = article + length;
}

// Separators of any kind are skipped, line ends and minus signs included, so "-12" reads as 12.
// When no digit follows, the read position runs to the end of the article and the result is 0.
int ParseNumber()
{
    while (L.text < L.end && !std::isdigit(static_cast<unsigned char>(*L.text)))
        ++L.text;
    int64_t value = 0;
    while (L.text < L.end && std::isdigit(static_cast<unsigned char>(*L.text))) {
        // Capping after each digit keeps the next multiplication well inside 64 bits, however long
        // the run of digits is.
        value = std::min<int64_t>(value * 10 + (*L.text - '0'), INT_MAX);
        ++L.text;
    }
    return static_cast<int>(value);
}

// Consumes the line end too, so a command line does not also cause a NewLine.
void RipToEOL()
{
    while (L.text < L.end && *L.text++ != '\n') {
    }
}

// The article gives y before x. The read position must already be past the two bytes of the mark.
void ParsePicCommand()
{
    L.picy = ParseNumber();
    L.picx = ParseNumber();
    L.picnum = ParseNumber();
    RipToEOL();
}

void ParseTimedCommand()
{
    L.picy = ParseNumber();
    L.picx = ParseNumber();
    L.picnum = ParseNumber();
    L.picdelay = ParseNumber();
    RipToEOL();
}

void TimedPicCommand()
{
    ParseTimedCommand();
    // A picture number outside the table names no chunk: skipped.
    if (!IsPicture(L.picnum))
        return;
    // Shows the page as laid out so far before waiting; the picture itself becomes visible with
    // the next show.
    canvas->show();
    canvas->delay(L.picdelay);
    DrawPicture(L.picx, L.picy, L.picnum);
}

// A pass over the whole article before the first page: it counts the "^P" marks, loads the
// pictures named by "^G" and "^T", and at "^E" rewinds to the start for PageLayout.
void CacheLayoutGraphics()
{
    L.numpages = L.pagenum = 0;
    L.text = L.start;
    const char* limit = L.end - L.start > kCacheScanLimit ? L.start + kCacheScanLimit : L.end;
    while (L.text < limit) {
        if (*L.text != '^') {
            ++L.text;
            continue;
        }
        // The letter must be read before Advance moves past the mark.
        const int command = Upper(L.text + 1);
        Advance(2);
        if (command == 'E') {
            L.text = L.start;
            return;
        }
        if (command == 'P') {
            ++L.numpages;
        } else if (command == 'G' || command == 'T') {
            if (command == 'G')
                ParsePicCommand();
            else
                ParseTimedCommand();
            if (IsPicture(L.picnum))
                canvas->cachePicture(L.picnum);
        }
    }
    Quit("CacheLayoutGraphics: No ^E to terminate file!");
}

// Moves to the left margin of the next row. On a full page rowon is left at TEXTROWS, which is no
// valid margin index, so a caller must check layoutdone before using rowon again.
void NewLine()
{
    if (++L.rowon >= TEXTROWS) {
        // The page is full: what is left of it is dropped.
        L.layoutdone = true;
        SkipToPageMark();
        return;
    }
    px = L.leftmargin[L.rowon];
    py += kRowHeight;
}

// Takes one byte of blank or control text; all but the line end are dropped without moving px.
// There must be a byte left to read.
void HandleCtrls()
{
    const char c = *L.text++;
    if (c == '\n')
        NewLine();
}

// A word is a run of bytes above the space, so a "^" in the middle of it is drawn as text and not
// taken as a command.
void HandleWord()
{
    char word[kWordLimit];
    int length = 0;
    while (L.text < L.end && static_cast<unsigned char>(*L.text) > ' ') {
        // The last byte is kept for the terminator: 79 characters fit, and the 80th quits.
        if (length == kWordLimit - 1)
            Quit("PageLayout: Word limit exceeded");
        word[length++] = *L.text++;
    }
    word[length] = '\0';

    const int width = canvas->measure(word);
    // Moves down until a row has room between its margins, which pictures may have narrowed. At px
    // = 290 a word 30 wide would reach 320, beyond 304, so it wraps; one ending exactly on 304
    // stays. If no row fits, the word is dropped with the rest of the page.
    while (L.rightmargin[L.rowon] < px + width) {
        NewLine();
        if (L.layoutdone)
            return;
    }
    // The position after the word comes from the measured width, not from what drawing does to px.
    const int x = px;
    canvas->word(word);
    px = x + width;
    // Spaces after a word are consumed here at a fixed width, so two of them add 14 pixels.
    while (L.text < L.end && *L.text == ' ') {
        px += kSpaceWidth;
        ++L.text;
    }
}

// Runs with the read position on a "^". Each case either moves past the mark or sets layoutdone;
// otherwise the loop in PageLayout would never end.
void HandleCommand()
{
    const int command = Upper(L.text + 1);
    switch (command) {
    case 'B': {
        Advance(2);
        const int y = ParseNumber();
        const int x = ParseNumber();
        const int w = ParseNumber();
        const int h = ParseNumber();
        canvas->bar(x, y, w, h, kBackground);
        RipToEOL();
        break;
    }
    case ';':
        RipToEOL();
        break;
    case 'P':
    case 'E':
        // The read position stays on the mark: the next page starts there.
        L.layoutdone = true;
        break;
    // Two hex digits set the text colour: "^C4F" gives 4 * 16 + 15 = 79. A bad first digit leaves
    // the old colour as the factor, a bad second adds nothing, and both bytes are consumed either
    // way. The cast keeps the low eight bits.
    case 'C': {
        Advance(2);
        int colour = fontcolor;
        for (int i = 0; i < 2; ++i) {
            const int digit = HexValue(Upper(L.text));
            if (i == 0) {
                if (digit >= 0)
                    colour = digit;
                colour *= 16;
            } else if (digit >= 0) {
                colour += digit;
            }
            Advance(1);
        }
        fontcolor = static_cast<byte>(colour);
        break;
    }
    // Jumps to the middle of the 320-pixel layout.
    case '>':
        px = 160;
        Advance(2);
        break;
    // The row is snapped to the grid, so y = 40 puts text at py = 36; x is used as given.
    case 'L': {
        Advance(2);
        const int y = ParseNumber();
        const int x = ParseNumber();
        L.rowon = RowOf(y);
        py = kTop + kRowHeight * L.rowon;
        px = x;
        RipToEOL();
        break;
    }
    case 'T':
        Advance(2);
        TimedPicCommand();
        break;
    // Draws a picture and narrows the rows beside it so that text flows around it. An unknown
    // picture or one without a size changes neither the page nor the margins.
    case 'G': {
        Advance(2);
        ParsePicCommand();
        int w, h;
        if (!IsPicture(L.picnum) || !canvas->pictureSize(L.picnum, w, h))
            break;
        DrawPicture(L.picx, L.picy, L.picnum);
        const int64_t x = L.picx;
        // The picture's centre picks the side. With w = 64, x = 200 has its centre at 232 and
        // pulls the right margin in to 192; x = 16 has it at 48 and pushes the left margin out to
        // 88.
        const bool right = x + w / 2 > 160;
        const int margin = static_cast<int>(std::min<int64_t>(right ? x - 8 : x + w + 8, INT_MAX));
        // Rows touched by the picture: picy = 36 and h = 48 give rows 2 to 6. A picture below the
        // page gives first > last, and no margin changes.
        const int first = std::max(0, (L.picy - kTop) / kRowHeight);
        const int last = static_cast<int>(std::min<int64_t>(TEXTROWS - 1, (int64_t(L.picy) + h - kTop) / kRowHeight));
        for (int row = first; row <= last; ++row)
            (right ? L.rightmargin : L.leftmargin)[row] = margin;
        // The current row may just have been narrowed, so text waiting on it is moved clear of the
        // picture.
        if (px < L.leftmargin[L.rowon])
            px = L.leftmargin[L.rowon];
        break;
    }
    default:
        // Not a command: the mark is dropped and the text goes on.
        Advance(1);
        break;
    }
}

// Lays out one page from its "^P" and leaves the read position on the next page or end mark, which
// both the next call and BackPage rely on.
void PageLayout(bool shownumber)
{
    const byte oldcolour = fontcolor;
    fontcolor = 0;
    canvas->fill(kBackground);
    // Margins start afresh on each page, so pictures of the page before no longer squeeze the
    // text.
    std::fill(std::begin(L.leftmargin), std::end(L.leftmargin), kLeftMargin);
    std::fill(std::begin(L.rightmargin), std::end(L.rightmargin), kRightMargin);
    px = kLeftMargin;
    py = kTop;
    L.rowon = 0;
    L.layoutdone = false;

    while (L.text < L.end && static_cast<unsigned char>(*L.text) <= ' ')
        ++L.text;
    if (!IsMark(L.text, 'P', 'P'))
        Quit("PageLayout: Text not headed with ^P");
    // Whatever follows "^P" on its line is not shown.
    RipToEOL();

    while (!L.layoutdone) {
        if (L.text >= L.end) {
            // An end mark lost inside a word: the article ends here.
            L.layoutdone = true;
            break;
        }
        const unsigned char c = static_cast<unsigned char>(*L.text);
        if (c == '^')
            HandleCommand();
        else if (c == '\t') {
            // Goes to the next multiple of 8, always moving on: 16 and 17 both become 24.
            px = (px + 8) & ~7;
            ++L.text;
        } else if (c > ' ')
            HandleWord();
        else
            HandleCtrls();
    }

    // Raised after the layout, so from here on it is the number of the page being shown.
    ++L.pagenum;
    if (shownumber) {
        char number[40];
        std::snprintf(number, sizeof number, "pg %d of %d", L.pagenum, L.numpages);
        px = 213;
        py = 183;
        fontcolor = kPageNumberColour;
        canvas->word(number);
    }
    fontcolor = oldcolour;
}

// Steps back before testing, because after a layout the read position already rests on a mark. It
// stops at the start of the article if no "^P" is found.
void BackPage()
{
    --L.pagenum;
    do {
        if (L.text <= L.start)
            return;
        --L.text;
    } while (!IsMark(L.text, 'P', 'P'));
}

// The order matters: the font must be loaded before words are measured, and CacheLayoutGraphics
// must count the pages and rewind before the first PageLayout.
void ShowArticle(const char* article, size_t length)
{
    SetArticle(article, length);
    const int oldfont = fontnumber;
    fontnumber = 0;
    CA_CacheGrChunk(STARTFONT);
    canvas->fill(kBackground);
    CacheLayoutGraphics();

    bool newpage = true, firstpage = true, done = false;
    for (;;) {
        if (newpage) {
            newpage = false;
            PageLayout(true);
            canvas->show();
            if (firstpage) {
                VL_FadeIn(0, 255, gamepal, 10);
                firstpage = false;
            }
        }
        Clock_Delay(5);
        // Cleared before the controls are read, so a key handled in an earlier round does not turn
        // another page.
        LastScan = SDLK_UNKNOWN;
        CursorInfo ci;
        ReadAnyControl(&ci);
        Direction dir = ci.dir;
        // Up or down from the controls takes precedence; otherwise the first button and then the
        // keys may choose the direction.
        if (dir != dir_North && dir != dir_South) {
            if (ci.button0)
                dir = dir_South;
            switch (LastScan) {
            case SDLK_DOWN: case SDLK_RIGHT: case SDLK_RETURN: case SDLK_PAGEDOWN: dir = dir_South; break;
            case SDLK_UP: case SDLK_LEFT: case SDLK_PAGEUP: dir = dir_North; break;
            default: break;
            }
        }
        if (dir == dir_East || dir == dir_South) {
            // Going forward from the last page leaves the article.
            if (L.pagenum < L.numpages)
                newpage = true;
            else
                done = true;
            TicDelay(20);
        } else if (dir == dir_North || dir == dir_West) {
            if (L.pagenum > 1) {
                // The first call returns to the mark of the page shown, the second to the one
                // before. From page 3 the count drops to 1, and PageLayout raises it to 2.
                BackPage();
                BackPage();
                newpage = true;
            }
            TicDelay(20);
        }
        if (Keyboard[SDLK_ESCAPE] || LastScan == SDLK_ESCAPE || ci.button1 || done)
            break;
    }
    IN_ClearKeysDown();
    fontnumber = oldfont;
}

namespace {

// Shows a loaded article and frees it.
void ShowLoaded(void* article, int32_t length)
{
    ShowArticle(static_cast<const char*>(article), static_cast<size_t>(length));
    std::free(article);
}

} // namespace

void HelpScreens()
{
    void* article = nullptr;
    int32_t length = 0;
    if (!CA_LoadFile(helpfilename, &article, &length))
        return;
    ShowLoaded(article, length);
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    FreeMusic();
}

// Episode and map are stored from 0 and named from 1: episode 0 with map 4 gives "endart15", its
// victory text "endart1" and its new game text "endart10".
void EndTextFileName(int type, char* name, size_t size)
{
    const int episode = gamestate.episode + 1;
    switch (type) {
    case ENDTEXT_TYPE_VICTORY:
        std::snprintf(name, size, "endart%d.%s", episode, extension);
        break;
    case ENDTEXT_TYPE_NEWGAME:
        std::snprintf(name, size, "endart%d0.%s", episode, extension);
        break;
    default:
        std::snprintf(name, size, "endart%d%d.%s", episode, gamestate.mapon + 1, extension);
        break;
    }
}

void EndText(int type)
{
    SD_StopDigitized();
    // "endart" + two numbers can outgrow the 13-byte name template: built here.
    char name[32];
    EndTextFileName(type, name, sizeof name);
    void* article = nullptr;
    int32_t length = 0;
    if (!CA_LoadFile(name, &article, &length))
        return;
    ShowLoaded(article, length);
    // After a new game text the page is left on the screen without a fade.
    if (type != ENDTEXT_TYPE_NEWGAME)
        VL_FadeOut(0, 255, 0, 0, 0, 30);
    SETFONTCOLOR(0, 15);
    IN_ClearKeysDown();
    if (MousePresent && IN_IsInputGrabbed())
        IN_CenterMouse();
    FreeMusic();
}

// The log is loaded before the screen is touched, so a missing one leaves the play screen as it
// was.
void LogDiscScreensEx(const char* choice, bool perLevel)
{
    if (param_autoplay)
        return;
    char archive[64], name[64];
    std::snprintf(archive, sizeof archive, "logarchive.%s", extension);
    // Levels below 10 get a leading zero: mapon 4 with choice "a" gives "log05a".
    const int level = gamestate.mapon + 1;
    if (perLevel)
        std::snprintf(name, sizeof name, "log%d%d%s.%s", level / 10, level % 10, choice, extension);
    else
        std::snprintf(name, sizeof name, "log%s.%s", choice, extension);
    void* article = nullptr;
    int32_t length = 0;
    if (!CA_LoadArchiveFile(archive, name, &article, &length))
        return;
    SD_StopDigitized();
    VL_FadeOutPrepare();
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    ShowLoaded(article, length);
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    SD_StopDigitized();
    IN_ClearKeysDown();
    // The article has overwritten the play screen, so it is drawn again in full.
    DrawPlayScreen(viewsize);
}

void LogDiscScreens(const char* choice)
{
    LogDiscScreensEx(choice, true);
}
