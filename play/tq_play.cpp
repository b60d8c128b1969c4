// The play loop. The per-frame pass allocates nothing.
#include "play/tq_play.h"

#include <cstdio>

#include "actors/tq_act2.h"
#include "engine/qe_clock.h"
#include "engine/qe_in.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_us.h"
#include "engine/qe_vh.h"
#include "engine/qe_vl.h"
#include "engine/gamepal.h"
#include "engine/tq_params.h"
#include "engine/tq_main.h"
#include "engine/tq_view.h"
#include "lighting/lt_lights.h"
#include "lighting/lt_world.h"
#include "menus/tq_menu.h"
#include "play/tq_act1.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_gamestate.h"
#include "play/tq_state.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

// Runs one level: PlayLoop resets the per-level counters, then repeats a pass that moves the
// world, draws it, advances the level clock by tics and reads the keys, until playstate leaves
// ex_stillplaying or startgame is set. CheckKeys comes late in the pass, after the drawing, so
// menus, messages and the pause fall between two frames. The two share playstate, through which a
// game loaded from the menu ends the loop, and lasttimecount, which is brought up to date after a
// pause, the full menu or the debug keys so that the waiting is not taken for play.
exit_t playstate = ex_stillplaying;
int32_t lasttimecount;
int32_t frameon;
int32_t anglefrac;
int16_t facecount;
int32_t funnyticount;
int32_t madenoise;
int32_t wakeHobos;
int singlestep;
bool noclip;
bool DebugOk;

namespace {

constexpr int kIdleFaceTics = 2100;  // 30 seconds
constexpr int kIdleFacePic = 145;    // 145 and 146
constexpr int kPausedPic = 148;

bool Held(SDLKey key)
{
    return Keyboard[key];
}

// The array is taken by reference, so its length is part of the type. The keys must all be down at
// the same moment; the order of pressing does not matter.
template <size_t N>
bool Chord(const SDLKey (&keys)[N])
{
    for (SDLKey k : keys)
        if (!Keyboard[k])
            return false;
    return true;
}

// A level with nothing to find counts as complete, which also avoids dividing by zero. The
// percentage is cut, not rounded: 2 of 3 gives 66.
int Ratio(int count, int total)
{
    return total == 0 ? 100 : count * 100 / total;
}

// A message window for the chords, after which a key is awaited. Its sound
// starts after the digitised one is stopped, or it would be cut at once.
void ChordMessage(const char* text, int sound = -1)
{
    SD_StopDigitized();
    Message(text);
    if (sound >= 0)
        SD_PlaySound(soundnames(sound));
    // The chord's keys are still down here. They are cleared before the wait so that they do not
    // count as the answer.
    IN_ClearKeysDown();
    IN_Ack();
}

void StatisticsMessages()
{
    char line[128];
    std::snprintf(line, sizeof line, "Kill Ratio: %d%%\n", Ratio(gamestate.killcount, gamestate.killtotal));
    GetMessage(line, MSG_LAST, true, MsgQId::normal);
    std::snprintf(line, sizeof line, "Secret Ratio: %d%%\n", Ratio(gamestate.secretcount, gamestate.secrettotal));
    GetMessage(line, MSG_LAST, false, MsgQId::normal);
    std::snprintf(line, sizeof line, "Treasure Ratio: %d%%\n",
                  Ratio(gamestate.treasurecount, gamestate.treasuretotal));
    GetMessage(line, MSG_LAST, false, MsgQId::normal);
    if (VeltraneContainer::spawnCount() > 0) {
        std::snprintf(line, sizeof line, "Veltrane Containers Left: %d\n", VeltraneContainer::left());
        GetMessage(line, MSG_LAST, false, MsgQId::normal);
    }
    if (gamestate.atmenabled) {
        std::snprintf(line, sizeof line, "ATM Balance: %d coins\n", int(gamestate.atmcoins));
        GetMessage(line, MSG_LAST, false, MsgQId::normal);
    }
}

void GiveEverything()
{
    gamestate.health = 100;
    for (int w = 0; w < wp_max; ++w) {
        gamestate.haveweapon[w] = true;
        // The weapon's largest limit is its maximum.
        gamestate.ammo[w] = gamestate.ammolimit[w] = int16_t(weapinfo[w].ammolimit3);
    }
    for (int key = 0; key < 6; ++key)
        GiveKey(key);
    gamestate.score = 0;
    Oxygen::give(Oxygen::maxAmount());
    // By the measure of kIdleFaceTics (2100 tics for 30 seconds) this adds ten minutes to the
    // level time.
    gamestate.TimeCount += 42000;
    GiveWeapon(8);
    DrawHealth();
    DrawKeys();
    DrawWeapon();
    DrawAmmo();
    DrawScore();
    ChordMessage("You now have 100% Health,\n99 Ammo and both Keys!\n\nNote that you have basically\n"
                 "eliminated your chances of\ngetting a high score!");
    if (viewsize <= 16)
        DrawPlayBorder();
}

void ResetFont()
{
    fontnumber = 0;
    fontcolor = 15;
}

void FadeOutAll()
{
    VL_FadeOut(0, 255, 0, 0, 0, 30);
}

} // namespace

int32_t CurrentTicCount()
{
    // The product is formed in 64 bits because milliseconds times the rate can pass 32 bits in a
    // long session. At a rate of 7, 1000 ms give 70 tics.
    return int32_t(int64_t(Clock_GetTicks()) * GetBrakTicRate() / 100);
}

void CenterWindow(uint16_t w, uint16_t h)
{
    // The division drops a half cell: a width of 20 starts at column 10, a width of 21 at column
    // 9.
    US_DrawWindow((40 - w) / 2, (20 - h) / 2, w, h);
}

void CheckKeys()
{
    if (screenfaded || demoplayback)
        return;

    // A local copy, so the cinematic view can ignore a key without changing LastScan.
    SDLKey scan = LastScan;
    const bool cinematic = viewsize > 21;
    if (cinematic && ((scan >= SDLK_F1 && scan <= SDLK_F10) || scan == SDLK_ESCAPE))
        scan = SDLK_UNKNOWN;
    // The escape button (a joystick button by default) stands for the
    // Escape key: the cinematic view ignores it as it ignores the key.
    const bool escButton = buttonstate[bt_esc] && !cinematic;

    // There is no return here, so the messages are issued again each frame while the key is held,
    // and the tests below still run.
    if (Held(PlayKeys::statistics))
        StatisticsMessages();

    if (Chord(PlayKeys::godMode)) {
        WindowH = 160;
        // The flag is flipped only after the message, so a set godmode here means it is about to
        // go off.
        if (godmode)
            ChordMessage("God mode OFF", NOBONUSSND);
        else
            ChordMessage("God mode ON", ENDBONUS2SND);
        godmode = godmode ? 0 : 1;
        DrawPlayBorderSides();
        IN_ClearKeysDown();
        return;
    }

    if (param_debugmode && Chord(PlayKeys::everything)) {
        GiveEverything();
        return;
    }

    if (param_debugmode && Chord(PlayKeys::unlockDebug)) {
        ChordMessage("Debugging keys are\nnow available!");
        DebugOk = true;
        DrawPlayBorderSides();
        return;
    }

    if (buttonstate[bt_pause] || Paused) {
        const int musicPos = StopMusic();
        VWB_DrawPic(16, 64, kPausedPic);
        VH_UpdateScreen();
        IN_Ack();
        Paused = false;
        // Both requests are cleared after the wait, or the next frame would pause again.
        buttonstate[bt_pause] = false;
        ContinueMusic(musicPos);
        DrawPlayBorder();
        lasttimecount = CurrentTicCount();
        return;
    }

    if (scan >= SDLK_F7 && scan <= SDLK_F10) {
        SD_StopDigitized();
        US_ControlPanel(scan);
        DrawPlayBorderSides();
        ResetFont();
        IN_ClearKeysDown();
        return;
    }

    // This menu takes the whole screen: music stopped, fade out, then the play screen built anew,
    // since the view size may have changed inside.
    if ((scan >= SDLK_F1 && scan <= SDLK_F6) || scan == SDLK_ESCAPE || escButton) {
        const int musicPos = StopMusic();
        SD_StopDigitized();
        FadeOutAll();
        // The button wins over a function key pressed in the same frame.
        US_ControlPanel(escButton ? SDLK_ESCAPE : scan);
        ResetFont();
        IN_ClearKeysDown();
        FadeOutAll();
        DrawPlayScreen(viewsize);
        // The saved position belongs to the level being left, so it is dropped when a new or
        // loaded game takes over.
        if (!startgame && !loadedgame)
            ContinueMusic(musicPos);
        // A load ends the loop through playstate; a new game ends it through startgame in the
        // loop's own condition.
        if (loadedgame)
            playstate = ex_abort;
        DrawPlayBorder();
        lasttimecount = CurrentTicCount();
        return;
    }

    // Must stay ahead of the debug keys: the chord contains Backspace, which is also
    // PlayKeys::debugKeys.
    if (Chord(PlayKeys::jukebox)) {
        DoJukebox();
        return;
    }
    if (DebugOk && Held(PlayKeys::debugKeys)) {
        // DebugKeys stands first in the condition so that it runs at every view size; only the
        // redraw depends on viewsize.
        if (DebugKeys() && viewsize < 20)
            DrawPlayBorder();
        lasttimecount = CurrentTicCount();
    }
}

void PlayLoop()
{
    playstate = ex_stillplaying;
    lasttimecount = CurrentTicCount();
    frameon = 0;
    anglefrac = 0;
    facecount = 0;
    funnyticount = 0;
    // Buttons held before the level must not act in its first frame.
    for (bool& b : buttonstate)
        b = false;
    ClearPaletteShifts();

    if (MousePresent && IN_IsInputGrabbed())
        IN_CenterMouse();

    do {
        LT_PrepareWorldForFrame();
        Portal_ProcessPendingTransport();
        PollControls();

        // Both counters run in frames, not tics, and before the actors: a 1 left by the last frame
        // is already 0 when DoActors runs.
        if (madenoise > 0)
            --madenoise;
        if (wakeHobos > 0)
            --wakeHobos;

        MoveDoors();
        MovePWalls();

        PL_GasAttack();
        TaserAtk_UpdateWeaponRaise();

        for (statobj_t* stat = statobjlist; stat < laststatobj; ++stat)
            if (stat->shapenum != -1)
                InvokeStatThink(stat);

        DoActors();

        WeaponShudder_UpdatePhysics();
        Lid_UpdateState();
        EmpAtk_UpdateRecharge();
        // Comes after DoActors, so damage taken in this frame flashes in the same frame.
        UpdatePaletteShifts();
        LT_UpdateLights();
        EmpBlackOut_Update();
        TimeWarp_Update();
        Brassick_UpdateTimer();
        if (SunkFloor::enabled())
            Oxygen::useOverTime(int(tics));

        UpdateFloorTexScroll();
        ThreeDRefresh();

        funnyticount += tics;
        // The count restarts even when the view hides the status bar, so the face is not changed
        // at once when the bar returns.
        if (funnyticount > kIdleFaceTics) {
            funnyticount = 0;
            if (viewsize <= 20)
                StatusDrawFace(unsigned(kIdleFacePic + (US_RndT() & 1)));
            facecount = 0;
        }

        PL_BackgroundNoise();

        // Saved before the addition, so the two values enclose this frame: with 1000 on the clock
        // and 2 tics they become 1000 and 1002.
        gamestate.PrevLoopTimeCount = gamestate.TimeCount;
        gamestate.TimeCount += tics;

        UpdateSoundLoc();

        // The fade waits until ThreeDRefresh has drawn, so the level's own picture is what
        // appears.
        if (screenfaded)
            VL_FadeIn(0, 255, gamepal, 30);

        CheckKeys();

        if (singlestep) {
            Clock_Delay(uint32_t(singlestep) * 8);
            // The added delay is taken out of the tic count, or the next frame would make up for
            // it with a longer step.
            lasttimecount = CurrentTicCount();
        }
        if (extravbls)
            Clock_Delay(uint32_t(extravbls) * 8);
    } while (playstate == ex_stillplaying && !startgame);

    // After a death the palette is left as the last flash set it.
    if (playstate != ex_died)
        FinishPaletteShifts();
}
