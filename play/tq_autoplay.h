// Once a frame the input devices become the play state's control values;
// under automatic play the player drives itself.
#pragma once

#include <cstdint>

enum buttontype : int {
    bt_nobutton = -1,
    bt_attack = 0, bt_strafe, bt_run, bt_use,
    bt_ready1, bt_ready2, bt_ready3, bt_ready4, bt_ready5, bt_ready6, bt_ready7, bt_ready8, bt_ready9,
    bt_nextweapon, bt_prevweapon, bt_esc, bt_pause, bt_strafeleft, bt_straferight,
    bt_moveforward, bt_movebackward, bt_turnleft, bt_turnright,
    bt_wireframe, bt_ortho, bt_zoomin, bt_zoomout, bt_backface, bt_snaptogrid,
    NUMBUTTONS
};

enum { di_dirnorth, di_direast, di_dirsouth, di_dirwest };

// Bindings, saved in the configuration file.
extern int dirscan[4];                // north, east, south, west keys
extern int buttonscan[NUMBUTTONS];    // key of each button; 0 for none
extern int buttonmouse[6];            // button of each mouse button
extern int buttonjoy[32];             // button of each joystick button

extern bool buttonstate[NUMBUTTONS];  // down this frame
extern bool buttonheld[NUMBUTTONS];   // down last frame
extern int controlx;                  // turning, + is right
extern int controly;                  // forward and back, - is forward
extern int mousexmove, mouseymove;    // pointer offset from the window centre
extern bool mouseenabled, joystickenabled;
extern int mouseadjustment;           // mouse sensitivity 0..9
extern bool mousemoveopt;             // the mouse also walks

void PollControls();
void PollKeyboardButtons();
void PollMouseButtons();
void PollJoystickButtons();
void PollKeyboardMove();
void PollMouseMove();
void PollJoystickMove();
void AutoPlayShoot();
void AutoPlayTurn();
