// Controls polling: runs every frame and allocates nothing.
#include "play/tq_autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_rnd.h"
#include "engine/qe_vl.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/tq_game.h"
#include "play/tq_play.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"

int dirscan[4] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
// The built-in bindings; a configuration file replaces them.
int buttonscan[NUMBUTTONS] = {
    SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT, SDLK_SPACE,
    SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9,
    0, 0, 0, 0, 0, 0,
    SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
    SDLK_i, SDLK_TAB, SDLK_a, SDLK_z, SDLK_b, SDLK_s,
};
int buttonmouse[6] = {bt_attack, bt_strafe, bt_use, bt_nobutton, bt_nextweapon, bt_prevweapon};
int buttonjoy[32] = {bt_attack, bt_strafe, bt_use, bt_run, bt_strafeleft, bt_straferight, bt_esc, bt_pause,
                     bt_prevweapon, bt_nextweapon, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton,
                     bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton,
                     bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton,
                     bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton, bt_nobutton};

bool buttonstate[NUMBUTTONS];
bool buttonheld[NUMBUTTONS];
int controlx, controly;
int mousexmove, mouseymove;
bool mouseenabled = true, joystickenabled = false;
int mouseadjustment = 5;
bool mousemoveopt = false;

namespace {

// Tics since automatic play last changed its turn; a period of 0 means that none has been drawn
// yet.
int autoTurnTimer = 0;
int autoTurnPeriod = 0;
int autoTurnDir = 1;

bool KeyDown(int key)
{
    // Unbound buttons hold 0 and so never read as down; codes from NumCodes up are refused before
    // they index Keyboard.
    return key > 0 && key < NumCodes && Keyboard[key];
}

void SetButton(int button)
{
    // The binding tables may hold bt_nobutton (-1), which drops out here. Buttons are set and
    // never cleared, so the devices add up instead of overriding one another.
    if (button >= 0 && button < NUMBUTTONS)
        buttonstate[button] = true;
}

// The frame's step of keyboard and joystick movement.
int MoveStep()
{
    // Scaling by tics keeps the speed independent of the frame rate: a 2-tic frame gives 70
    // walking and 140 running.
    return int(tics) * (buttonstate[bt_run] ? 70 : 35);
}

bool MouseActive()
{
    return mouseenabled && IN_IsInputGrabbed();
}

constexpr int kDemoFrameTics = 4;

// A recorded frame always lasts 4 tics, paced on the clock at 70 a second;
// a frame that fell more than 8 ms behind starts the pace again from now.
void DemoFrameTiming()
{
    const uint32_t now = Clock_GetTicks();
    // The count is in tics and 70 tics are 1000 ms, so a frame that ends at tic 700 is due at
    // 10000 ms.
    lasttimecount += kDemoFrameTics;
    // NOTE: 64 bits: lasttimecount x 100 leaves 32 bits after about three and a half days.
    const int64_t wait = int64_t(lasttimecount) * 100 / 7 - now;
    // For tic 700 at 10050 ms the wait is -50, so the pace starts again at tic 703. A lag of 8 ms
    // or less leaves the count alone, and the next frames wait less until it is made up.
    if (wait > 0)
        Clock_Delay(uint32_t(wait));
    else if (wait < -8)
        lasttimecount = int32_t(int64_t(now) * 7 / 100);
    tics = kDemoFrameTics;
}

// One record: buttons 0-7 as bits, then the controls per tic. Play goes on
// with the recorded, rounded values, so that the file alone retraces it; the
// frame that leaves under 8 bytes free ends the level.
void RecordDemoFrame()
{
    if (!demoptr)
        return;
    // PollControls has already limited the controls to 100 per tic, so the quotients lie within
    // -100..100 and fit a signed byte.
    controlx /= int(tics);
    controly /= int(tics);
    if (demoptr + 3 <= lastdemoptr) {
        uint8_t buttons = 0;
        for (int i = 0; i < 8; ++i)
            if (buttonstate[i])
                buttons = uint8_t(buttons | (1 << i));
        *demoptr++ = int8_t(buttons);
        *demoptr++ = int8_t(controlx);
        *demoptr++ = int8_t(controly);
    }
    if (demoptr >= lastdemoptr - 8) {
        playstate = ex_completed;
        return;
    }
    // Puts back the frame's scale without the lost remainder: over 4 tics, 150 is recorded as 37
    // and played as 148.
    controlx *= int(tics);
    controly *= int(tics);
}

} // namespace

void PollKeyboardButtons()
{
    for (int i = 0; i < NUMBUTTONS; ++i)
        if (KeyDown(buttonscan[i]))
            buttonstate[i] = true;
    // Must follow the key loop, because AutoPlayShoot assigns the attack button and so replaces
    // what the attack key set. Mouse and joystick are polled later and can still press it.
    if (param_autoplay)
        AutoPlayShoot();
}

void PollMouseButtons()
{
    const int buttons = IN_MouseButtons();
    for (int i = 0; i < 5; ++i)
        if (buttons & (1 << i))
            SetButton(buttonmouse[i]);
}

void PollJoystickButtons()
{
    const int buttons = IN_JoyButtons();
    for (int i = 0; i < 32; ++i)
        if (buttons & (1 << i))
            SetButton(buttonjoy[i]);
}

void PollKeyboardMove()
{
    const int step = MoveStep();
    if (KeyDown(dirscan[di_dirnorth]))
        controly -= step;
    if (KeyDown(dirscan[di_dirsouth]))
        controly += step;
    if (KeyDown(dirscan[di_dirwest]))
        controlx -= step;
    if (KeyDown(dirscan[di_direast]))
        controlx += step;
    if (param_autoplay)
        AutoPlayTurn();
}

void PollMouseMove()
{
    // The offset from the centre is the pointer's travel since it was last centred, so the
    // position has to be read before IN_CenterMouse moves it back.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    const int cx = screen.w / 2, cy = screen.h / 2;
    if (IN_IsInputGrabbed())
        IN_CenterMouse();
    mousexmove = mx - cx;
    mouseymove = my - cy;
    // Sensitivity 0..9 gives divisors 13 down to 4. At 5 the divisor is 8, and 16 pixels turn by
    // 20. The lower bound of 1 prevents division by zero if the setting reaches 13 or more.
    const int div = std::max(1, 13 - mouseadjustment);
    controlx += mousexmove * 10 / div;
    // While the camera follows something other than the player, vertical motion counts even with
    // the walking option off.
    if (mousemoveopt || camobj != player)
        controly += mouseymove * 20 / div;
}

void PollJoystickMove()
{
    int jx = 0, jy = 0;
    IN_GetJoyDelta(&jx, &jy);
    const int step = MoveStep();
    // Deflections up to 64 are a dead zone. The turn and walk buttons share this step with the
    // stick, and right or back wins when both directions are held.
    if (jx > 64 || buttonstate[bt_turnright])
        controlx += step;
    else if (jx < -64 || buttonstate[bt_turnleft])
        controlx -= step;
    if (jy > 64 || buttonstate[bt_movebackward])
        controly += step;
    else if (jy < -64 || buttonstate[bt_moveforward])
        controly -= step;
}

void AutoPlayShoot()
{
    // Alternate frames: the held copy of last frame says whether it fired.
    buttonstate[bt_attack] = !buttonheld[bt_attack];
}

void AutoPlayTurn()
{
    autoTurnTimer += int(tics);
    // The first call finds a period of 0 and draws one at once. The direction then runs 0, -1, 1
    // and round again: straight, left, right.
    if (autoTurnPeriod == 0 || autoTurnTimer > autoTurnPeriod) {
        autoTurnTimer = 0;
        autoTurnPeriod = US_RndTRange(50, 150);
        autoTurnDir = autoTurnDir == 1 ? 0 : autoTurnDir == 0 ? -1 : 1;
    }
    // Forward is negative; 70 a tic equals the running step of the keyboard.
    controly -= int(tics) * 70;
    controlx += autoTurnDir * int(tics) * 70;
}

void PollControls()
{
    IN_ProcessEvents();
    // Both branches set tics, which the movement polls, the limit and the recording below all
    // scale by, so this comes before them.
    if (demorecord)
        DemoFrameTiming();
    else
        CalcTics();

    controlx = controly = 0;
    mousexmove = mouseymove = 0;
    // Last frame's buttons are copied before the clear; AutoPlayShoot depends on that copy to
    // alternate its shots.
    std::memcpy(buttonheld, buttonstate, sizeof buttonstate);
    std::memset(buttonstate, 0, sizeof buttonstate);

    // All buttons are polled before any movement, since MoveStep reads the run button and the
    // joystick movement reads the turn and walk buttons, whichever device pressed them.
    PollKeyboardButtons();
    if (MouseActive())
        PollMouseButtons();
    if (joystickenabled)
        PollJoystickButtons();

    PollKeyboardMove();
    if (MouseActive())
        PollMouseMove();
    if (joystickenabled)
        PollJoystickMove();

    // Several devices can push the same way in one frame, so their sum is capped: 4 tics allow
    // -400..400.
    const int limit = 100 * int(tics);
    controlx = std::clamp(controlx, -limit, limit);
    controly = std::clamp(controly, -limit, limit);

    if (demorecord)
        RecordDemoFrame();
    if (viewsize > 21)
        buttonstate[bt_attack] = false;
}
