// The player's think and control step, with the moves recorded instead of made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/qe_rnd.h"
#include "engine/tq_params.h"
#include "play/ph_particle.h"
#include "play/tq_autoplay.h"
#include "play/tq_game.h"
#include "play/tq_levelinfo.h"
#include "player/tq_agent.h"
#include "tests/play_fixture.h"

namespace {

// The defaulted comparison lets whole vectors of moves be compared in one expectation, including
// their order and number.
struct Move {
    int angle;
    int32_t speed;
    bool operator==(const Move&) const = default;
};
// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as Move.
// Without it a failure would show raw bytes.
void PrintTo(const Move& m, std::ostream* os)
{
    *os << "(" << m.angle << ", " << m.speed << ")";
}

// Global because the thrust hook is a plain function with no place for a context. SetUp empties
// it, and tests that loop over cases empty it themselves.
std::vector<Move> moves;
void RecordThrust(int angle, int32_t speed)
{
    moves.push_back({angle, speed});
}

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 0);  // facing north
        ClearControls();
        // The turning remainder is a global of the game. Left over from an earlier test, it would
        // shift the tic at which the next turn shows.
        anglefrac = 0;
        LevelSpec::singleton()->roll = Roll::none;
        moves.clear();
        // From here on ControlMovement reports its thrusts to the recorder and the player keeps
        // his place, so a test can call it repeatedly from the same spot.
        playerseam::SetThrust(RecordThrust);
        statusbarseam::SetBlit(IgnorePicture);  // the face is redrawn; these tests read the state
    }
    void TearDown() override
    {
        statusbarseam::SetBlit(nullptr);
        // The hooks are globals too. Null is passed to end the recording before other fixtures
        // move the player.
        playerseam::SetThrust(nullptr);
        ClearControls();
        LevelSpec::singleton()->roll = Roll::none;
    }
    static void IgnorePicture(unsigned, int, int) {}
    static void ClearControls()
    {
        for (int i = 0; i < NUMBUTTONS; ++i)
            buttonstate[i] = buttonheld[i] = false;
        controlx = controly = 0;
    }
    // The angle is stored twice, in tenths of a degree and in whole degrees, and both have to
    // agree before a control step. For example 3599 gives 359.
    static void SetFacing(int fineangle)
    {
        player->fineangle = int16_t(fineangle);
        player->angle = int16_t(fineangle / 10);
    }
};

// The thrusts follow from simple factors. A strafe key gives 5250 a tic and twice that when
// running, so 3 tics of running give 31500. Mouse strafing and walking ahead count 150 a unit,
// walking back 100. The result is divided by the time scale and truncated: 41 x 150 / 4 = 1537.
TEST_F(Controls, SpeedsOfEachControl)
{
    struct Case {
        const char* name;
        std::vector<buttontype> buttons;
        // In the cases controlx is nonzero just where the strafe button is held; otherwise it
        // would turn the player and alter the expected angles.
        int controlx, controly, tics, ticscale, facing;
        std::vector<Move> expected;
    };
    const std::vector<Case> cases = {
        {"strafe left walking", {bt_strafeleft}, 0, 0, 1, 1, 90, {{180, 5250}}},
        {"strafe right running", {bt_straferight, bt_run}, 0, 0, 3, 1, 90, {{0, 31500}}},
        {"strafe keys at half time", {bt_strafeleft}, 0, 0, 3, 2, 90, {{180, 7875}}},
        {"both strafe keys", {bt_strafeleft, bt_straferight}, 0, 0, 1, 1, 90, {{180, 5250}, {0, 5250}}},
        {"angles wrap", {bt_strafeleft}, 0, 0, 1, 1, 300, {{30, 5250}}},
        {"angles wrap below 0", {bt_straferight}, 0, 0, 1, 1, 0, {{270, 5250}}},
        {"mouse strafes right", {bt_strafe}, 40, 0, 1, 1, 90, {{0, 6000}}},
        {"mouse strafes left", {bt_strafe}, -41, 0, 1, 1, 90, {{180, 6150}}},
        {"mouse strafe truncates", {bt_strafe}, -41, 0, 1, 4, 90, {{180, 1537}}},
        {"forward", {}, 0, -100, 1, 1, 90, {{90, 15000}}},
        {"backward is slower", {}, 0, 100, 1, 1, 90, {{270, 10000}}},
        {"backward wraps", {}, 0, 7, 1, 3, 200, {{20, 233}}},
        // A damaged saved game's time scale of 0 must not divide by zero.
        {"time scale 0 counts as 1", {bt_strafeleft}, 0, -10, 1, 0, 90, {{180, 5250}, {90, 1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Buttons and moves of the case before would otherwise be added to this one.
        ClearControls();
        moves.clear();
        for (buttontype b : c.buttons)
            buttonstate[b] = true;
        controlx = c.controlx;
        controly = c.controly;
        tics = c.tics;
        player->ticscale = int16_t(c.ticscale);
        // The table gives whole degrees, the helper takes tenths.
        SetFacing(c.facing * 10);
        ControlMovement(player);
        EXPECT_EQ(moves, c.expected);
    }
}

// One unit of controlx adds 10 to the remainder and 20 make a tenth of a degree. Forty steps of 1
// come to 400, or 20 tenths, so the angle ends at 880 with nothing left over.
TEST_F(Controls, TurnAccumulatorKeepsItsRemainder)
{
    SetFacing(900);
    controlx = 1;
    for (int step = 1; step <= 40; ++step) {
        ControlMovement(player);
        EXPECT_EQ(player->fineangle, 900 - step / 2) << step;  // every second step one tenth clockwise
    }
    EXPECT_EQ(player->angle, 88);
    EXPECT_EQ(anglefrac, 0);

    // Left turns keep a negative remainder, and the angle wraps past 0.
    SetFacing(3599);
    // -3 adds -30: one tenth to the left is spent and -10 stays. The angle goes from 3599 to 3600,
    // which wraps to 0.
    controlx = -3;
    ControlMovement(player);
    EXPECT_EQ(anglefrac, -10);
    EXPECT_EQ(player->fineangle, 0);
    EXPECT_EQ(player->angle, 0);
    controlx = 2;
    ControlMovement(player);  // -10 + 20: not yet a whole tenth
    EXPECT_EQ(anglefrac, 10);
    EXPECT_EQ(player->fineangle, 0);
    // 10 + 20 = 30 spends one tenth to the right and leaves 10, so the angle wraps the other way,
    // from 0 to 3599.
    ControlMovement(player);
    EXPECT_EQ(player->fineangle, 3599);
    EXPECT_EQ(player->angle, 359);
    // Turning alone must not push the player, not even with a thrust of speed 0.
    EXPECT_TRUE(moves.empty());
}

TEST_F(Controls, StrafeHeldDoesNotTurn)
{
    SetFacing(900);
    // An arbitrary remainder that has to survive. While strafing the mouse goes to the sideways
    // thrust, 200 x 150 = 30000, and leaves the turn alone.
    anglefrac = 13;
    buttonstate[bt_strafe] = true;
    controlx = 200;
    ControlMovement(player);
    EXPECT_EQ(player->fineangle, 900);
    EXPECT_EQ(anglefrac, 13);
    EXPECT_EQ(moves, (std::vector<Move>{{0, 30000}}));
}

TEST_F(Controls, ThinkMovesOnlyTheCameraOutsideTheCinematicView)
{
    // The fractions and the new row are set by hand, so the tile and the map position checked at
    // the end must come from the think and not from spawning.
    player->x = (10 << 16) + 0x1234;
    player->y = (11 << 16) + 0x5678;
    controly = -10;
    controlx = 40;
    SetFacing(900);

    viewsize = 22;  // the cinematic view freezes the player
    T_Player(player);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(player->fineangle, 900);

    viewsize = 15;
    objstruct drone{};
    // The camera now points to a local object, so it has to be set back to the player before the
    // test returns.
    camobj = &drone;  // a flown drone is the camera: the player stands
    T_Player(player);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(player->fineangle, 900);

    camobj = player;
    T_Player(player);
    // The turn comes before the thrust: 40 units are 400 / 20 = 20 tenths, so the player faces 88
    // degrees when he is pushed with 10 x 150 = 1500.
    EXPECT_EQ(moves, (std::vector<Move>{{88, 1500}}));
    EXPECT_EQ(player->fineangle, 880);
    // The shift keeps eight bits of tile and eight of fraction: 0x000A1234 becomes 0x0A12.
    EXPECT_EQ(plux, uint16_t(player->x >> 8));
    EXPECT_EQ(pluy, uint16_t(player->y >> 8));
    EXPECT_EQ(player->tilex, 10);
    EXPECT_EQ(player->tiley, 11);
    EXPECT_EQ(gamestate.bobberx, player->x);
    EXPECT_TRUE(Player::isIdle(player));
}

TEST_F(Controls, ThinkUsesOnlyAsTheCameraOutsideTheCinematicView)
{
    SpawnDoor(10, 9, false, 0);  // straight ahead of the player facing north
    objstruct drone{};
    struct Case {
        const char* name;
        int viewsize;
        bool flyingDrone, autoplay, usePressed, opens;
    };
    const Case cases[] = {
        {"use pressed", 15, false, false, true, true},
        {"automatic play uses every tic", 15, false, true, false, true},
        {"nothing pressed", 15, false, false, false, false},
        {"cinematic view", 22, false, false, true, false},
        {"cinematic view in automatic play", 22, false, true, false, false},
        {"drone flown", 15, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The door is shared by the cases and may have been opened by the one before, so it is
        // shut again by hand.
        doorobjlist[0].action = dr_closed;
        ClearControls();
        viewsize = c.viewsize;
        camobj = c.flyingDrone ? &drone : player;
        param_autoplay = c.autoplay;
        buttonstate[bt_use] = c.usePressed;
        T_Player(player);
        // One think just starts the door, so any action other than closed counts as opened.
        EXPECT_EQ(doorobjlist[0].action != dr_closed, c.opens);
    }
    // TearDown does not reset these three, and the last case leaves the camera on the local drone.
    param_autoplay = false;
    camobj = player;
    viewsize = 15;
}

TEST_F(Controls, RollSpringSwaysAndCarriesOverBetweenLevels)
{
    // A reference to the game's own sway particle, which outlives a level. Values set here are the
    // ones ControlMovement goes on from.
    physics::Particle& sway = playerseam::SwayParticle();
    sway.pos = vxlib::vec3f(1.0, 0, 0);
    sway.vel = vxlib::vec3f_zero();
    player->u.player.nextWaveTics = 1000000;  // no new wave in this test
    player->u.player.waveTics = 0;
    // A value the sway cannot give at this point, so the test can tell an untouched angle from a
    // written one.
    player->pitchangle = 7.5;
    tics = 1;

    // Without roll nothing moves, not even the sway.
    ControlMovement(player);
    EXPECT_EQ(player->pitchangle, 7.5);
    EXPECT_EQ(sway.pos.v[0], 1.0);
    EXPECT_EQ(player->u.player.nextWaveTics, 1000000);

    // With roll it continues from there: position with the old velocity first.
    LevelSpec::singleton()->roll = Roll::world;
    const double dt = (100 / GetBrakTicRate()) / 1000.0;
    // Position moves first with velocity 0, so the angle is exactly 1.0; then the spring pulls the
    // velocity to -2 dt. The next step moves by that velocity and gives 1 - 2 dt x dt. Updating
    // the velocity first would already change the first angle.
    ControlMovement(player);
    EXPECT_EQ(player->pitchangle, 1.0);
    EXPECT_DOUBLE_EQ(sway.vel.v[0], -2.0 * dt);
    ControlMovement(player);
    EXPECT_DOUBLE_EQ(player->pitchangle, 1.0 - 2.0 * dt * dt);

    // The damping brings each swing back smaller than the one before.
    double lowest = 0, highest = 0;
    // The start at 1.0 must not count as a return swing, so the highest point is tracked from the
    // first crossing of 0 on.
    bool crossed = false;
    for (int i = 0; i < 2000; ++i) {
        ControlMovement(player);
        lowest = std::min(lowest, player->pitchangle);
        if (player->pitchangle < 0)
            crossed = true;
        if (crossed)
            highest = std::max(highest, player->pitchangle);
    }
    EXPECT_LT(lowest, -0.5);
    EXPECT_GT(lowest, -1.0);
    EXPECT_LT(highest, -lowest);
    EXPECT_LT(std::fabs(player->pitchangle), 0.5);
    EXPECT_TRUE(moves.empty());
}

// Two things must hold before a new wave starts: its countdown has run out and the sway is near
// its middle. The first call meets one of them, the second both.
TEST_F(Controls, RollStartsAWaveOnlyNearRest)
{
    LevelSpec::singleton()->roll = Roll::sky;
    physics::Particle& sway = playerseam::SwayParticle();
    playerobjdata& wave = player->u.player;
    tics = 1;

    sway.pos = vxlib::vec3f(0.6, 0, 0);  // still swinging: no new wave
    sway.vel = vxlib::vec3f_zero();
    wave.nextWaveTics = 1;
    wave.waveTics = 0;
    ControlMovement(player);
    // The countdown stops at 0 and waits there while the sway is at 0.6.
    EXPECT_EQ(wave.nextWaveTics, 0);

    sway.pos = sway.vel = vxlib::vec3f_zero();
    ControlMovement(player);
    EXPECT_GE(wave.nextWaveTics, 300);
    EXPECT_LE(wave.nextWaveTics, 400);
    // The tic that starts a wave already uses one of its 10 to 30 tics, hence the 1 taken off both
    // limits.
    EXPECT_GE(wave.waveTics, 10 - 1);
    EXPECT_LE(wave.waveTics, 30 - 1);
    // At rest the velocity is not above 0: the push is to the negative side.
    EXPECT_GE(wave.waveStrength, -10);
    EXPECT_LE(wave.waveStrength, -5);
    // A second step is needed because position uses the velocity of the step before. The push
    // shows in the angle one call late.
    ControlMovement(player);
    EXPECT_LT(sway.vel.v[0], 0.0);
    EXPECT_LT(player->pitchangle, 0.0);
}

TEST_F(Controls, IdleFace)
{
    // A long wait always changes the face, to 0, 1 or 2.
    for (int i = 0; i < 50; ++i) {
        // The face is drawn at random, so this is repeated and checked against a range. Frame 9
        // lies outside it, which makes a face that was not replaced visible.
        facecount = 300;
        gamestate.faceframe = 9;
        UpdateFace();
        EXPECT_EQ(facecount, 0);
        EXPECT_GE(gamestate.faceframe, 0);
        EXPECT_LE(gamestate.faceframe, 2);
    }

    // While a demo plays the countdown holds the face.
    demoplayback = true;
    // With 2 on the countdown one call takes it to 1 and must leave both the long wait and the
    // face alone, though 300 would change the face in normal play.
    facetimes = 2;
    facecount = 300;
    gamestate.faceframe = 9;
    UpdateFace();
    EXPECT_EQ(facetimes, 1);
    EXPECT_EQ(facecount, 300);
    EXPECT_EQ(gamestate.faceframe, 9);
    // TearDown does not reset the demo flag, and later tests would run as if a demo were playing.
    demoplayback = false;
}

} // namespace
