// The new-game screen with its four difficulties, and the change-view
// screen that resizes the 3D view with a live preview.
#include <SDL.h>

#include "engine/gfx_chunks.h"
#include "engine/qe_ca.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/tq_view.h"
#include "menus/tq_inter.h"
#include "menus/tq_menu.h"
#include "menus/tq_text.h"
#include "play/tq_game.h"

// Starts a game at a chosen difficulty and resizes the 3D view, each on its own screen. CP_NewGame
// calls NewGame first and then sets StartGame, which ends the main menu loop. CP_ChangeView polls
// the controls itself rather than using HandleMenu, previews each size, and calls NewViewSize only
// when a different one is accepted. Both return 0 whatever the player decided.
CP_itemtype NewMenu[4] = {
    {1, "Rich Boy", nullptr},
    {1, "Vigilante", nullptr},
    {1, "Hero", nullptr},
    {1, "Halvoran", nullptr},
};
CP_iteminfo NewItems = {50, 100, 4, 2, 24};

namespace {

constexpr int DifficultyPicsFirst = C_HOWTOUGHPIC, DifficultyPicsLast = C_HARDPIC;
constexpr char CurrentGameQuestion[] = "You are currently in\na game. Continuing will\nerase old game. Ok?";

// View sizes the player may choose: 21 is the full screen.
constexpr int SmallestView = 4, FullScreenView = 21;

void LeaveNewGame()
{
    UnCacheLump(DifficultyPicsFirst, DifficultyPicsLast);
    CA_CacheGrChunk(C_OPTIONSPIC);
}

void ClearOddScreen()
{
    if (screen.h % 200 != 0)
        VL_ClearScreen(0);
}

} // namespace

int CP_NewGame(int)
{
    if (grsegs[C_OPTIONSPIC])
        UNCACHEGRCHUNK(C_OPTIONSPIC);
    CacheLump(DifficultyPicsFirst, DifficultyPicsLast);
    DrawNewGame();

    // Outside a game Confirm is not called. Refusing leaves before NewGame runs, so the current
    // game is untouched.
    if (ingame && !Confirm(CurrentGameQuestion)) {
        MenuFadeOut();
        LeaveNewGame();
        return 0;
    }

    // The second drawing wipes away the question asked over the first.
    DrawNewGame();
    const int difficulty = HandleMenu(&NewItems, NewMenu, DrawNewGameDiff);
    if (difficulty < 0) {
        MenuFadeOut();
        LeaveNewGame();
        return 0;
    }

    ShootSnd();
    NewGame(difficulty, 0);
    StartGame = 1;
    MenuFadeOut();
    MainMenu[readthis].active = 1;
    // Quick save and load must not reuse a slot picked during the previous game.
    pickquick = 0;
    LeaveNewGame();
    EndText(ENDTEXT_TYPE_NEWGAME);
    return 0;
}

void DrawNewGame()
{
    ClearMScreen();
    VWB_DrawPic(112, 184, C_MOUSELBACKPIC);
    SETFONTCOLOR(71, MenuColour::background);
    VWB_DrawPic(70, 68, C_HOWTOUGHPIC);
    DrawWindow(45, 90, 225, 67, MenuColour::background);
    DrawMenu(&NewItems, NewMenu);
    DrawNewGameDiff(NewItems.curpos);
    VH_UpdateScreen();
    MenuFadeIn();
    WaitKeyUp();
}

// Relies on the four difficulty pictures having consecutive numbers from C_BABYMODEPIC, in
// NewMenu's order.
void DrawNewGameDiff(int w)
{
    VWB_DrawPic(235, 107, C_BABYMODEPIC + w);
}

int CP_ChangeView(int)
{
    WindowX = WindowY = 0;
    WindowW = 320;
    WindowH = 200;
    // The screen works on a copy: the size changes only when accepted.
    const int oldview = viewsize;
    int newview = viewsize;
    DrawChangeView(oldview);
    MenuFadeIn();

    for (;;) {
        CheckPause();
        Clock_Delay(5);
        CursorInfo ci;
        ReadAnyControl(&ci);
        switch (ci.dir) {
        case dir_North:
        case dir_East:
            newview++;
            // From 20 the next step is 21, the full screen; a further step gives 22 and is set
            // back to 21.
            if (newview <= 20) {
                ShowViewSize(newview);
            } else {
                newview = FullScreenView;
                DrawChangeView(FullScreenView);
            }
            VH_UpdateScreen();
            TicDelay(10);
            break;
        case dir_South:
        case dir_West:
            if (--newview < SmallestView)
                newview = SmallestView;
            // At 19 and 20 the strip and prompts are painted again, since the full-screen view may
            // have covered them: 21 stepped down gives 20 and a full redraw. Smaller sizes only
            // need the view.
            if (newview < 19)
                ShowViewSize(newview);
            else
                DrawChangeView(newview);
            VH_UpdateScreen();
            TicDelay(10);
            break;
        default: break;
        }

        if (ci.button0 || Keyboard[SDLK_RETURN])
            break;
        if (ci.button1 || Keyboard[SDLK_ESCAPE]) {
            SD_PlaySound(ESCPRESSEDSND);
            MenuFadeOut();
            ClearOddScreen();
            return 0;
        }
    }

    if (oldview != newview) {
        SD_PlaySound(SHOOTSND);
        Message("Thinking...");
        NewViewSize(newview);
    }
    ShootSnd();
    MenuFadeOut();
    ClearOddScreen();
    return 0;
}

void DrawChangeView(int view)
{
    // Height in unscaled units: a 480-line screen at factor 2 gives 240, so the strip starts at
    // 200 and the text at 201.
    const int bottom = screen.h / static_cast<int>(scaleFactor);
    if (view != FullScreenView)
        VWB_Bar(0, bottom - 40, 320, 40, bordercol);
    ShowViewSize(view);

    PrintY = static_cast<word>(bottom - 39);
    WindowX = 0;
    WindowW = 320;
    SETFONTCOLOR(MenuColour::highlight, MenuColour::background);
    US_CPrint("Use arrows to size\nENTER to accept\nESC to cancel");
    VH_UpdateScreen();
}
