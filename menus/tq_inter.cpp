// The screens between levels and at the end of a game, and the picture
// screens of the title loop.
#include "menus/tq_inter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "actors/tq_act2.h"
#include "engine/gamepal.h"
#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "menus/tq_menu.h"
#include "menus/tq_text.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"
#include "player/tq_agent.h"

// Runs the full-screen pauses around play: the level tally, the victory averages, the high-score
// table, the loading screen and a title picture. LevelCompleted copies the game state into a
// Tally::Level, has Tally::Compute turn it into figures, shows them counting up, then awards the
// bonus and files the percentages in LevelRatios under the map number. Victory averages that
// table, so the last level has to be tallied before it runs. CheckHighScore inserts the new score
// into Scores and then draws the table from there. The tally pictures must stay cached for as long
// as HOLLAN_Breathe may draw them.
LevelRatio LevelRatios[NUMLEVELRATIOS];

HighScore Scores[MaxScores] = {
    {"Ilse Marrow", 10000, 1, 0},
    {"Tobin Vael", 10000, 1, 0},
    {"Rhea Castell", 10000, 1, 0},
    {"Odo Brennick", 10000, 1, 0},
    {"Wren Halloway", 10000, 1, 0},
    {"Cass Dunmore", 10000, 1, 0},
};

// The number feeds the time bonus and the text is what the player sees, so the two must be changed
// together: 4.5 goes with "04:30".
const ParTime parTimes[NUMPARTIMES] = {
    {5.5f, "05:30"}, {4.5f, "04:30"}, {1.5f, "01:30"}, {4.0f, "04:00"}, {6.0f, "06:00"},
    {4.5f, "04:30"}, {8.0f, "08:00"}, {3.5f, "03:30"}, {7.0f, "07:00"}, {6.0f, "06:00"},
    {4.5f, "04:30"}, {7.0f, "07:00"}, {3.0f, "03:00"}, {6.0f, "06:00"}, {6.0f, "06:00"},
    {3.0f, "03:00"}, {6.0f, "06:00"}, {3.0f, "03:00"}, {3.0f, "03:00"}, {3.0f, "03:00"},
};

namespace {

constexpr int kTallySong = 16;
constexpr int kVictorySong = 6;
constexpr int kHighScoreSong = 20;
constexpr int kTallyBackground = 127;
constexpr int kStatusLines = 39;         // lines the tally leaves for the status bar
constexpr int kWonGameLevel = 21;

// Time of the last change of the breathing picture, in tics. HOLLAN_Breathe moves it on, and
// LevelCompleted resets it before its final wait.
int32_t lastBreathTime;

int32_t NowTics()
{
    // Converts clock time to tics, 70 for every 1000. The product is taken in 64 bits so that
    // multiplying by 7 cannot wrap before the division.
    return static_cast<int32_t>(static_cast<uint64_t>(Clock_GetTicks()) * 7 / 100);
}

int Ratio(int count, int total)
{
    // A level with nothing to find counts as complete and so earns the bonus. The division
    // truncates, so 199 of 200 gives 99, and 100 is reached only when nothing is left.
    return total ? std::min(100, count * 100 / total) : 100;
}

int Digits(int value)
{
    char text[16];
    return std::snprintf(text, sizeof text, "%d", value);
}

// A number in the picture font, its last digit ending at column `end`.
void WriteRight(int end, int row, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // A digit is 16 pixels wide, two columns. With end 36, the value 500 starts at column 30.
    // Nothing to the left is erased, which works because the values shown at one place only grow.
    Write(end - 2 * Digits(value), row, text);
}

void FillTallyArea()
{
    // The height is in unscaled lines, so the tally reaches down to the status bar on taller
    // screens too and leaves the score in view.
    VWB_Bar(0, 0, 320, static_cast<int>(screen.h / scaleFactor) - kStatusLines, kTallyBackground);
    if (bordercol != kTallyBackground)
        DrawStatusBorder(kTallyBackground);
}

void BreatheWhileSoundPlays()
{
    // Blocks until the sound has ended. The counts get their pace from this, since a step that
    // starts a sound waits for it here.
    while (SD_SoundPlaying())
        HOLLAN_Breathe();
}

// One step of a count shown on the screen; true when a key asks to skip.
bool CountStep(bool show)
{
    // With show false the new number is only drawn, and becomes visible at a later step's update.
    // This keeps double buffering from costing a screen update per step.
    if (show)
        VH_UpdateScreen();
    BreatheWhileSoundPlays();
    return IN_CheckAck();
}

void PlayAndBreathe(soundnames sound)
{
    // Updates first, so the final number of a count is on the screen while its closing sound
    // plays, even if the last step was not shown.
    VH_UpdateScreen();
    SD_PlaySound(sound);
    BreatheWhileSoundPlays();
}

} // namespace

// ---- Arithmetic -------------------------------------------------------------

namespace Tally {

Figures Compute(const Level& level)
{
    Figures f;
    // The clamp to 0..5940 keeps the minutes at two digits, and the screen relies on that when it
    // picks one digit picture for the tens.
    const int sec = std::min(kMaxSeconds, std::max(0, level.timeCount / 70));
    f.minutes = sec / 60;
    f.seconds = sec % 60;
    // Maps past the par table have no par: no time bonus, no par text.
    if (level.index >= 0 && level.index < NUMPARTIMES) {
        const ParTime& par = parTimes[level.index];
        f.partext = par.text;
        // Compared in tics, then counted in seconds. On the first map par is 5.5 * 4200 = 23100
        // tics; 21000 tics are 300 seconds, so timeleft is 330 - 300 = 30 and the time bonus
        // 15000. At par or above it, timeleft stays 0.
        if (static_cast<float>(level.timeCount) < par.minutes * 4200)
            f.timeleft = static_cast<int>(par.minutes * 60 - sec);
    }
    // An untripped camp alarm replaces the kill count with a full 100, so a stealthy level earns
    // the kill bonus without kills.
    f.kill = level.stealth ? 100 : Ratio(level.killcount, level.killtotal);
    f.secret = Ratio(level.secretcount, level.secrettotal);
    f.treasure = Ratio(level.treasurecount, level.treasuretotal);
    f.bonus = f.timeleft * kTimeBonus;
    for (int ratio : {f.kill, f.secret, f.treasure})
        if (ratio >= 100)
            f.bonus += kRatioBonus;
    return f;
}

Level FromGame()
{
    Level level;
    // This index is for the par table alone; LevelRatios is indexed by the map number without the
    // episode.
    level.index = gamestate.episode * 10 + gamestate.mapon;
    level.timeCount = gamestate.TimeCount;
    level.stealth = CampAlert::enabled() && !CampAlert::tripped();
    level.killcount = gamestate.killcount;
    level.killtotal = gamestate.killtotal;
    level.secretcount = gamestate.secretcount;
    level.secrettotal = gamestate.secrettotal;
    level.treasurecount = gamestate.treasurecount;
    level.treasuretotal = gamestate.treasuretotal;
    return level;
}

Averages VictoryAverages(const LevelRatio (&ratios)[NUMLEVELRATIOS])
{
    // Summed in 64 bits, so seventeen 32-bit values cannot overflow whatever a loaded game holds.
    int64_t time = 0, kill = 0, secret = 0, treasure = 0;
    for (const LevelRatio& r : ratios) {
        time += r.time;
        kill += r.kill;
        secret += r.secret;
        treasure += r.treasure;
    }
    Averages a;
    // The divisor is the table size, not the number of levels played: a single level at 100 with
    // the rest at 0 averages 100 / 17 = 5.
    a.kill = static_cast<int>(kill / NUMLEVELRATIOS);
    a.secret = static_cast<int>(secret / NUMLEVELRATIOS);
    a.treasure = static_cast<int>(treasure / NUMLEVELRATIOS);
    // The time is a total, not an average. 3725 seconds read 62:05 and 5999 read 99:59; from 6000
    // on both fields show 99.
    if (time / 60 > 99) {
        a.minutes = a.seconds = 99;
    } else {
        a.minutes = static_cast<int>(time / 60);
        a.seconds = static_cast<int>(time % 60);
    }
    return a;
}

} // namespace Tally

int HighScorePlace(const HighScore (&table)[MaxScores], int32_t score, uint16_t completed)
{
    // The table must be sorted best first, as the first weaker row decides. A score equal in both
    // fields ranks below the row it ties with: against the built-in rows, 10000 at level 1 finds
    // no place, while 10000 at level 2 takes place 0.
    for (int i = 0; i < MaxScores; ++i)
        if (table[i].score < score || (table[i].score == score && table[i].completed < completed))
            return i;
    return -1;
}

// ---- Drawing helpers --------------------------------------------------------

void ClearSplitVWB()
{
    // Draws nothing in spite of its name. Message centres its box on WindowH, so the height set
    // here decides where a later box appears.
    WindowX = 0;
    WindowY = 0;
    WindowW = 320;
    WindowH = 160;
}

void Write(int x, int y, const char* string)
{
    // Columns are 8 pixels wide and a letter takes two of them, while '!', the apostrophe and ':'
    // take one. The label positions in the tally are worked out from these widths.
    const int startx = 8 * x;
    int penx = startx, peny = 8 * y;
    for (const char* s = string; *s; ++s) {
        const char c = *s;
        if (c == '\n') {
            penx = startx;
            // A text line is 16 pixels, two rows, and continues under the column where the string
            // began.
            peny += 16;
            continue;
        }
        // A character without a picture keeps -1: it draws nothing but still moves the pen by 16,
        // just as a space does.
        int pic = -1, advance = 16;
        switch (c) {
        case '!': pic = L_EXPOINTPIC; advance = 8; break;
        case '\'': pic = L_APOSTROPHEPIC; advance = 8; break;
        case ':': pic = L_COLONPIC; advance = 8; break;
        case '%': pic = L_PERCENTPIC; break;
        case ' ': break;
        default:
            // Both cases of a letter share one picture, so capitals in a string make no difference
            // on the screen.
            if (c >= '0' && c <= '9')
                pic = L_NUM0PIC + (c - '0');
            else if (c >= 'a' && c <= 'z')
                pic = L_APIC + (c - 'a');
            else if (c >= 'A' && c <= 'Z')
                pic = L_APIC + (c - 'A');
            break;
        }
        // A letter that would reach past the screen is left out: the
        // banners are wider than the space beside the archer allows.
        if (pic >= 0 && penx + pictable[pic - STARTPICS].width <= 320 &&
            peny + pictable[pic - STARTPICS].height <= int(screen.h / scaleFactor))
            VWB_DrawPic(penx, peny, pic);
        penx += advance;
    }
}

void HOLLAN_Breathe()
{
    // Static, so the pose and the wait carry over from one tally to the next; the short first wait
    // happens once in a run.
    static int frame = 0;
    static int wait = 10;  // the first change comes sooner
    // The pause keeps the loops that call this from spinning at full speed while they wait.
    Clock_Delay(5);
    // Half a second, 35 tics, passes between poses. Calls in between draw nothing, so callers may
    // call as often as they like.
    if (NowTics() - lastBreathTime > wait) {
        frame ^= 1;
        VWB_DrawPic(0, 16, frame ? L_GUY2PIC : L_GUYPIC);
        VH_UpdateScreen();
        lastBreathTime = NowTics();
        wait = 35;
    }
}

// ---- Level tally ------------------------------------------------------------

void LevelCompleted()
{
    // Must run while gamestate still describes the finished level. The order is: draw the labels,
    // count up, award, store, wait for a key, fade out, release the pictures.
    CacheLump(L_GUYPIC, L_HOLLANWINSPIC);
    ClearSplitVWB();
    FillTallyArea();
    StartCPMusic(kTallySong);
    IN_ClearKeysDown();
    // Begins the key watch that CountStep polls through IN_CheckAck.
    IN_StartAck();
    VWB_DrawPic(0, 16, L_GUYPIC);

    const int map = gamestate.mapon;
    // Three maps name a defeated enemy in place of the floor number.
    if (map == 8) {
        Write(14, 2, "count Vessimor\ndefeated!");
    } else if (map == 11) {
        Write(14, 2, "Kalvorn\ndefeated!");
    } else if (map == 14) {
        Write(14, 2, "Sabrec\ndefeated!");
    } else {
        Write(14, 2, "floor\ncompleted");
        char number[16];
        std::snprintf(number, sizeof number, "%d", map + 1);
        // "floor" and a space fill six letters of two columns from 14 on, which puts the number at
        // column 26.
        Write(26, 2, number);
    }

    const Tally::Level level = Tally::FromGame();
    const Tally::Figures fig = Tally::Compute(level);

    // The trailing 0 ends at column 36 and each percent sign below stands at column 37. These are
    // the end columns handed to WriteRight, so a changed label needs its start column moved to
    // match.
    Write(14, 7, "bonus     0");
    Write(16, 10, "time");
    Write(16, 12, " par");
    if (level.stealth)
        Write(3, 14, "stealth ratio    %");
    else
        Write(9, 14, "kill ratio    %");
    Write(5, 16, "secret ratio    %");
    Write(1, 18, "treasure ratio    %");
    Write(26, 12, fig.partext);

    // Pixel positions, since the colon takes one column where a digit takes two: 208 and 224 are
    // columns 26 and 28, the colon is at 30, and the seconds follow at 31 and 33.
    VWB_DrawPic(208, 80, L_NUM0PIC + fig.minutes / 10);
    VWB_DrawPic(224, 80, L_NUM0PIC + fig.minutes % 10);
    Write(30, 10, ":");
    VWB_DrawPic(248, 80, L_NUM0PIC + fig.seconds / 10);
    VWB_DrawPic(264, 80, L_NUM0PIC + fig.seconds % 10);
    VH_UpdateScreen();
    VL_FadeIn(0, 255, gamepal, 30);

    // The counts are only shown; a key skips them and the award is the same.
    do {
        if (fig.timeleft * Tally::kTimeBonus != 0) {
            bool skipped = false;
            // Counts one second at a time, so 30 seconds under par run from 0 to 15000 in steps of
            // 500.
            for (int i = 0; i <= fig.timeleft && !skipped; ++i) {
                WriteRight(36, 7, i * Tally::kTimeBonus);
                if (i % 50 == 0)
                    SD_PlaySound(ENDBONUS1SND);
                skipped = CountStep(!usedoublebuffering || i % 10 == 0);
            }
            // Leaves the single pass of the outer loop, so the percentage counts are skipped as
            // well.
            if (skipped)
                break;
            PlayAndBreathe(ENDBONUS2SND);
        }

        // Runs alongside fig.bonus for display. Unskipped, it starts at the time bonus, gains
        // 10000 for each full category and ends equal to it.
        int shownBonus = fig.timeleft * Tally::kTimeBonus;
        const int rows[3] = {14, 16, 18};
        const int ratios[3] = {fig.kill, fig.secret, fig.treasure};
        bool skipped = false;
        for (int k = 0; k < 3 && !skipped; ++k) {
            for (int i = 0; i <= ratios[k] && !skipped; ++i) {
                WriteRight(37, rows[k], i);
                if (i % 10 == 0)
                    SD_PlaySound(ENDBONUS1SND);
                skipped = CountStep(!usedoublebuffering || i % 2 == 0);
            }
            if (skipped)
                break;
            // A full category and an empty one pause before their own sound; anything from 1 to 99
            // gets the ordinary closing sound.
            if (ratios[k] >= 100) {
                Clock_Delay(240);
                SD_StopSound();
                shownBonus += Tally::kRatioBonus;
                WriteRight(36, 7, shownBonus);
                PlayAndBreathe(PERCENT100SND);
            } else if (ratios[k] == 0) {
                Clock_Delay(240);
                SD_StopSound();
                PlayAndBreathe(NOBONUSSND);
            } else {
                PlayAndBreathe(ENDBONUS2SND);
            }
        }
    } while (false);

    // Repeated after the counts because a skip may have left any of them half way or not begun.
    WriteRight(37, 14, fig.kill);
    WriteRight(37, 16, fig.secret);
    WriteRight(37, 18, fig.treasure);
    // The one place the bonus is paid. It comes before DrawScore, so the status bar shows the new
    // score while the player reads the tally.
    GivePoints(fig.bonus);
    WriteRight(36, 7, fig.bonus);
    // Maps past the table (reached by the warp) keep no tally.
    if (gamestate.mapon >= 0 && gamestate.mapon < NUMLEVELRATIOS)
        LevelRatios[gamestate.mapon] = {fig.kill, fig.secret, fig.treasure, fig.minutes * 60 + fig.seconds};
    DrawScore();
    VH_UpdateScreen();
    lastBreathTime = NowTics();
    // Started afresh, so that the key that skipped the counts does not also dismiss the finished
    // screen.
    IN_StartAck();
    while (!IN_CheckAck())
        HOLLAN_Breathe();

    VL_FadeOut(0, 255, 0, 0, 0, 30);
    DrawPlayBorder();
    // Comes last because the breathing loop draws these pictures up to the moment a key arrives.
    UnCacheLump(L_GUYPIC, L_HOLLANWINSPIC);
}

// ---- Victory ----------------------------------------------------------------

void Victory()
{
    StartCPMusic(kVictorySong);
    ClearSplitVWB();
    CacheLump(L_GUYPIC, L_HOLLANWINSPIC);
    CA_CacheGrChunk(STARTFONT);
    FillTallyArea();

    Write(18, 2, "you win!");
    Write(14, 6, "total time");
    Write(12, 12, "averages");
    Write(14, 14, "kill    %");
    Write(10, 16, "secret    %");
    Write(6, 18, "treasure    %");
    VWB_DrawPic(8, 4, L_HOLLANWINSPIC);

    // Reads whatever the table holds now, so a level that was skipped adds its stored values, zero
    // if it was never written.
    const Tally::Averages avg = Tally::VictoryAverages(LevelRatios);
    // The averages keep minutes and seconds at 99 or less, so each quotient and remainder picks
    // one digit picture.
    VWB_DrawPic(113, 64, L_NUM0PIC + avg.minutes / 10);
    VWB_DrawPic(129, 64, L_NUM0PIC + avg.minutes % 10);
    Write(18, 8, ":");
    VWB_DrawPic(153, 64, L_NUM0PIC + avg.seconds / 10);
    VWB_DrawPic(169, 64, L_NUM0PIC + avg.seconds % 10);
    WriteRight(30, 14, avg.kill);
    WriteRight(30, 16, avg.secret);
    WriteRight(30, 18, avg.treasure);

    fontnumber = 1;
    VH_UpdateScreen();
    VL_FadeIn(0, 255, gamepal, 30);
    IN_Ack();
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    // A height that is no multiple of 200 leaves lines outside the scaled layout, such as 80 of
    // 480, and these are cleared as well.
    if (screen.h % 200 != 0)
        VL_ClearScreen(0);
    UnCacheLump(L_GUYPIC, L_HOLLANWINSPIC);
    EndText(ENDTEXT_TYPE_VICTORY);
}

// ---- High scores --------------------------------------------------------------

void DrawHighScores()
{
    // Only draws and updates; fading in is left to the caller, as CheckHighScore does.
    CacheLump(C_BACKDROPPIC, C_SELECTEDPIC);
    ClearMScreen();
    DrawStripes(10);
    UnCacheLump(C_BACKDROPPIC, C_SELECTEDPIC);

    CacheLump(HIGHSCORESPIC, C_WONTARVOKPIC);
    CA_CacheGrChunk(STARTFONT1);
    VWB_DrawPic(0, 0, HIGHSCORESPIC);
    fontnumber = 1;
    SETFONTCOLOR(19, 41);

    for (int i = 0; i < MaxScores; ++i) {
        const HighScore& s = Scores[i];
        const int y = 76 + 16 * i;
        // A name that lost its terminator is cut where the field ends.
        char name[sizeof s.name];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof s.name - 1), s.name);
        PrintX = 16;
        PrintY = static_cast<word>(y);
        US_Print(name);

        char text[16];
        word w, h;
        std::snprintf(text, sizeof text, "%u", unsigned(s.completed));
        // Measured so that the text can be right-aligned: levels end at x 194 and scores at x 292.
        USL_MeasureString(text, &w, &h);
        // A finished game shows a picture in place of the number 21.
        if (s.completed == kWonGameLevel) {
            VWB_DrawPic(194 - w + 8, y - 1, C_WONTARVOKPIC);
        } else {
            PrintX = static_cast<word>(194 - w);
            PrintY = static_cast<word>(y);
            US_Print(text);
        }

        std::snprintf(text, sizeof text, "%ld", long(s.score));
        USL_MeasureString(text, &w, &h);
        PrintX = static_cast<word>(292 - w);
        PrintY = static_cast<word>(y);
        US_Print(text);
    }

    VH_UpdateScreen();
    UnCacheLump(HIGHSCORESPIC, C_WONTARVOKPIC);
    fontnumber = 0;
}

void CheckHighScore(int score, unsigned short other)
{
    // Zeroed, so the row is drawn with an empty name until the player types one.
    HighScore entry{};
    entry.score = score;
    entry.completed = other;
    entry.episode = static_cast<uint16_t>(gamestate.episode);

    const int place = HighScorePlace(Scores, score, other);
    if (place >= 0) {
        // Moves rows down from the bottom up so that none is overwritten before it is copied. For
        // place 2, rows 4, 3 and 2 move to 5, 4 and 3, and the old last row drops out.
        for (int i = MaxScores - 1; i > place; --i)
            Scores[i] = Scores[i - 1];
        Scores[place] = entry;
    }

    StartCPMusic(kHighScoreSong);
    DrawHighScores();
    VL_FadeIn(0, 255, gamepal, 30);

    if (place >= 0) {
        // DrawHighScores left the font at 0, so it is chosen again for the input.
        fontnumber = 1;
        CA_CacheGrChunk(STARTFONT1);
        VWB_Bar(14, 74 + 16 * place, 145, 15, 156);
        VH_UpdateScreen();
        SETFONTCOLOR(15, 156);
        // Edits the name in the table itself. The limit of 57 characters leaves the last of the 58
        // bytes for the terminator.
        US_LineInput(16, 76 + 16 * place, Scores[place].name, nullptr, true, 57, 130);
        fontnumber = 0;
    } else {
        IN_ClearKeysDown();
        IN_UserInput(500);
    }
}

// ---- Loading screen and the title's picture -------------------------------

void PreloadGraphics()
{
    // The progress bar's window is the loading screen's own: a message shown
    // later in play is placed in the window it found.
    const WindowRec saved = {WindowX, WindowY, WindowW, WindowH, PrintX, PrintY};
    DrawLevel();
    ClearSplitVWB();
    const int s = static_cast<int>(scaleFactor);
    VL_BarScaledCoord(0, 0, screen.w, std::max(0, screen.h - kStatusLines * s), bordercol);

    // Centred above the 40 lines of the status bar.
    constexpr int kPicW = 224, kPicH = 48;
    // In units of 8 pixels, as the picture call takes it. At 640 wide and scale 2: (640 - 448) / 2
    // = 96, which gives 12.
    const int x = std::max(0, (screen.w - kPicW * s) / 2) / 8;
    const int y = std::max(0, (screen.h - 40 * s - kPicH * s) / 2);
    LatchDrawPicScaledCoord(static_cast<unsigned>(x), static_cast<unsigned>(y), GETPSYCHEDPIC);
    // Taken from the rounded x, so the window lies exactly on the picture. Unlike the other
    // screens' windows this one is in real pixels, and PreloadUpdate counts on that.
    WindowX = static_cast<word>(x * 8);
    WindowY = static_cast<word>(y);
    WindowW = static_cast<word>(kPicW * s);
    WindowH = static_cast<word>(kPicH * s);
    VH_UpdateScreen();
    VL_FadeIn(0, 255, gamepal, 30);

    // Draws the bar full at once.
    PreloadUpdate(10, 10);
    IN_UserInput(70);
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    DrawPlayBorder();
    VH_UpdateScreen();
    WindowX = saved.x;
    WindowY = saved.y;
    WindowW = saved.w;
    WindowH = saved.h;
    PrintX = saved.px;
    PrintY = saved.py;
}

void PreloadUpdate(unsigned current, unsigned total)
{
    const int s = static_cast<int>(scaleFactor);
    // Works inside the window PreloadGraphics sets, so it has to be called while that window is in
    // place.
    const int x = WindowX + 5 * s;
    const int y = WindowY + WindowH - 3 * s;
    const int w = WindowW - 10 * s;
    VL_BarScaledCoord(x, y, w, 2 * s, 0);
    // A total of 0 gives an empty bar. At scale 2 the bar is 448 - 20 = 428 pixels, so 5 of 10
    // fills 214. The width is not clamped: current must not exceed total.
    const int filled = total ? static_cast<int>(int64_t(w) * current / total) : 0;
    if (filled > 0) {
        VL_BarScaledCoord(x, y, filled, 2 * s, 55);
        // A highlight over the upper half, one scaled pixel shorter than the bar; left out when
        // the bar is too short for it.
        if (filled - s > 0)
            VL_BarScaledCoord(x, y, filled - s, s, 50);
    }
    VH_UpdateScreen();
}

void PG13()
{
    VL_FadeOut(0, 255, 0, 0, 0, 30);
    VWB_Bar(0, 0, 320, 200, 130);
    CA_CacheGrChunk(QUINTARPIC);
    VWB_DrawPic(0, 0, QUINTARPIC);
    VH_UpdateScreen();
    // The picture is already drawn, so its chunk can go before the fade, which works on the
    // palette.
    UNCACHEGRCHUNK(QUINTARPIC);
    VL_FadeIn(0, 255, gamepal, 30);
    IN_UserInput(490);
    VL_FadeOut(0, 255, 0, 0, 0, 30);
}
