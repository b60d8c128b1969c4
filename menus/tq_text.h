// Text pages: articles in the layout language (help, end texts and logs),
// laid out page by page on the 320x200 screen in the small font.
#pragma once

#include <cstddef>
#include <cstdint>

// Which end text EndText (menus/tq_inter.h) shows.
enum EndText_Type_s { ENDTEXT_TYPE_LEVEL = 0, ENDTEXT_TYPE_VICTORY = 1, ENDTEXT_TYPE_NEWGAME = 2 };

// Where the layout draws. The game's canvas draws on the screen buffer;
// tests record the operations instead. Coordinates are the 320x200 layout;
// text goes at (px, py) in fontcolor (the printer's state, qe_vh.h).
class TextCanvas {
public:
    virtual ~TextCanvas() = default;
    virtual void fill(int colour) = 0;
    virtual void bar(int x, int y, int w, int h, int colour) = 0;
    virtual void word(const char* text) = 0;
    virtual int measure(const char* text) = 0;
    // False when the picture has no usable size.
    virtual bool pictureSize(int picnum, int& w, int& h) = 0;
    virtual void picture(int x, int y, int picnum) = 0;
    virtual void cachePicture(int picnum) = 0;
    virtual void show() = 0;
    virtual void delay(int tics) = 0;
};

// Installs a canvas; nullptr restores the screen's.
void SetTextCanvas(TextCanvas* canvas);

constexpr int TEXTROWS = 15;

// The layout of the article being shown; written by the layout steps.
struct TextLayout {
    const char* start = nullptr;  // the article
    const char* end = nullptr;    // one past its last byte: no scan reads here
    const char* text = nullptr;   // read position
    int pagenum = 0;              // pages laid out so far
    int numpages = 0;             // page marks in the article
    int picnum = 0, picx = 0, picy = 0, picdelay = 0;  // the last picture command
    int leftmargin[TEXTROWS] = {};
    int rightmargin[TEXTROWS] = {};
    int rowon = 0;                // current text row
    bool layoutdone = false;      // the page is finished
};
extern TextLayout textlayout;

// Points the layout at an article of `length` bytes.
void SetArticle(const char* article, size_t length);

// Counts the pages and loads the pictures; quits without an end mark.
void CacheLayoutGraphics();
// Lays out the page at the read position; with `shownumber` its number.
void PageLayout(bool shownumber);
// Back to the start of the page laid out; twice: the page before it.
void BackPage();
void HandleCommand();
void HandleWord();
void HandleCtrls();
void NewLine();
void RipToEOL();
// Skips to the next digit and reads the run of digits, saturating.
int ParseNumber();
void ParsePicCommand();
void ParseTimedCommand();
void TimedPicCommand();

// Pages through the article until the reader leaves it.
void ShowArticle(const char* article, size_t length);

// The help article's pages.
void HelpScreens();
// The log of `choice` on this level; nothing during automatic play.
void LogDiscScreens(const char* choice);
// With `perLevel` the log is "log<level digits><choice>", else "log<choice>".
void LogDiscScreensEx(const char* choice, bool perLevel);

// The article file of an end text (type EndText_Type_s) for the game state.
void EndTextFileName(int type, char* name, size_t size);
