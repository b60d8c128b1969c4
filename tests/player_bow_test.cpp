// The bow in the player's hands, run through the state machine with the
// attack button pushed and let go; the weapon animation settings as the
// sample data set ships them, and files that are missing or damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/qe_pm.h"
#include "engine/tq_params.h"
#include "engine/tq_view.h"
#include "play/state_ids.h"
#include "play/tq_autoplay.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"
#include "tests/arrow_fixture.h"
#include "tests/support/scratch_dir.h"
#include "vxlib/vx_stream.h"

namespace {

using arrowtest::Sounds;
using ArrowAttack::Settings;

// Puts settings straight into the tables, as a read file would.
void Apply(const Settings& s)
{
    // Weapon slots without a state table hold a null pointer here and must be skipped before
    // anything is dereferenced.
    for (int w = 0; w < wp_max; ++w) {
        if (!ArrowAttack::weaponStateTables[w])
            continue;
        for (int i = 0; i < ArrowAttack::States::count; ++i) {
            // Picture, time and light are all that is copied. The state's number, its next link
            // and its think stay as the table was built, so restoring settings cannot rewire the
            // state machine.
            statetype& st = ArrowAttack::weaponStateTables[w]->at(i);
            st.shapenum = s.tables[w].states[i].shapenum;
            st.tictime = s.tables[w].states[i].tictime;
            st.lightVal = s.tables[w].states[i].lightVal;
        }
    }
    // The hold time belongs to no single weapon, so it is set once outside the loop.
    ArrowAttack::alertTics = s.alertTics;
}

// Reads in binary mode so that line endings reach the tests unchanged; one test compares this text
// byte for byte with what the stream writes. A file that cannot be opened gives an empty string
// rather than an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first match and leaves later ones alone. A pattern that is not there fails the test
// but does not stop it, and the text comes back unedited. The check on npos is needed because
// text.replace would throw for that position.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class Bow : public testing::Test {
protected:
    Sounds sounds;
    // Taken when the fixture is constructed, before SetUp and before a test can read a file into
    // the global tables. TearDown puts it back, so every test here starts from the same tables
    // whatever order they run in.
    Settings builtIn = ArrowAttack::currentSettings();

    void SetUp() override
    {
        BuildTables();
        playtest::ResetLevel(10, 10);
        SpawnPlayer(10, 10, 1);  // facing east
        ResetWeapons();
        // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, so what it undoes has to cope with a half finished set up.
        ASSERT_TRUE(sounds.Start({PULLBOWSND, DROPBOWSND, ATKPISTOLSND}));
        statusbarseam::SetBlit(IgnorePicture);
        ClearButtons();
        ammocheat = false;
        // With one tic a frame, the number of Tic() calls in a test equals the number of tics
        // passed. The timings checked below depend on it.
        tics = 1;
    }
    void TearDown() override
    {
        // Undoes whatever readXml put into the tables, including the hold time.
        Apply(builtIn);
        ClearButtons();
        statusbarseam::SetBlit(nullptr);
        sounds.Stop();
        ammocheat = false;
        // The cinematic view test sets 22, and the view size is a global that would carry over to
        // the next test.
        viewsize = 15;
    }
    static void IgnorePicture(unsigned, int, int) {}
    static void ClearButtons()
    {
        for (int i = 0; i < NUMBUTTONS; ++i)
            buttonstate[i] = buttonheld[i] = false;
        controlx = controly = 0;
    }
    // One tic of the player through the state machine.
    static void Tic() { DoActor(player); }
    static int Arrows()
    {
        int n = 0;
        // The walk starts behind the player, so it counts arrows linked after him in the actor
        // list, whether or not they have been let fly yet.
        for (objtype* ob = player->next; ob; ob = ob->next)
            n += ob->obclass == skelbinobj;
        return n;
    }
    static ArrowAttack::States::Table& Pistol() { return ArrowAttack::pistolStateTable; }
};

TEST_F(Bow, StartingWeaponsAreTheKnifeAndTheBowWithEightArrows)
{
    for (int w = 0; w < wp_max; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(gamestate.haveweapon[w], w == wp_knife || w == wp_pistol);
        EXPECT_EQ(gamestate.ammo[w], w == wp_pistol ? 8 : 0);
        EXPECT_EQ(gamestate.ammolimit[w], weapinfo[w].ammolimit1);
    }
    EXPECT_EQ(gamestate.weapon, wp_pistol);
    EXPECT_EQ(gamestate.chosenweapon, wp_pistol);
    // The plain state hands over to the bow's idle state at the first tic.
    EXPECT_EQ(player->state, &s_player);
    Tic();
    EXPECT_EQ(player->state, &Pistol().s_idle1);
    EXPECT_TRUE(ArrowAttack::isIdleOrHeld(player));
    EXPECT_TRUE(Player::isIdle(player));
}

// Raising takes 36 tics and the release two states of 8. The press at tic 0 therefore fires at 36,
// the release ends at 52, and with the button still down the next shots come at 52 + 36 = 88 and
// 104 + 36 = 140.
TEST_F(Bow, AShotFromRestTakes36TicsThen16And36ForEachNext)
{
    Tic();  // into the idle state
    buttonstate[bt_attack] = true;
    std::vector<int> launches, reveals;
    // The idle state reacts in the very tic that sees the button, so raising begins in the first
    // pass of the loop.
    const int armed = 0;
    int revealedArrows = 0;
    for (int t = 0; t <= 150; ++t) {
        // Read before the tic, so that a drop in ammunition is pinned to the tic that caused it.
        const int ammo = gamestate.ammo[wp_pistol];
        Tic();
        if (t == armed) {
            EXPECT_EQ(player->state, &Pistol().s_arm1);
            EXPECT_GE(Sounds::ChannelOf(PULLBOWSND), 0);
        }
        if (gamestate.ammo[wp_pistol] < ammo) {
            launches.push_back(t);
            EXPECT_EQ(player->state, &Pistol().s_shoot1);
            EXPECT_GE(Sounds::ChannelOf(ATKPISTOLSND), 0);
            // Silences the channels after each launch. Otherwise the sound of an earlier shot
            // could satisfy the check at a later one.
            Sounds::HaltAll();
        }
        int revealed = 0;
        // An arrow is in the list from the launch on but gets its flying speed later. The speed
        // tells a revealed arrow from one that is still waiting.
        for (objtype* ob = player->next; ob; ob = ob->next)
            revealed += ob->obclass == skelbinobj && ob->speed == 0x4000;
        if (revealed > revealedArrows)
            reveals.push_back(t);
        // Keeping the last count makes the test note a tic just when the number rises, not on each
        // tic an arrow is in flight.
        revealedArrows = revealed;
    }
    EXPECT_EQ(launches, (std::vector<int>{36, 88, 140}));
    // The third release would end at 140 + 16 = 156, past the last pass at 150. That is why three
    // arrows exist at the end but two reveals are noted.
    EXPECT_EQ(reveals, (std::vector<int>{52, 104}));  // the end of each shot's release
    EXPECT_EQ(gamestate.ammo[wp_pistol], 8 - 3);
    EXPECT_EQ(Arrows(), 3);
}

TEST_F(Bow, TheDrawnBowIsLoweredOneTicAfterItsHoldRunsOut)
{
    NewState(player, &Pistol().s_held1);
    // The counter lives in the player's data and not in the state, so entering the held state by
    // NewState is not relied on to clear it.
    player->u.player.arrowHeldTics = 0;
    for (int t = 1; t <= ArrowAttack::alertTics; ++t)
        Tic();
    // After exactly alertTics tics the bow is still up and silent; the limit has to be passed, not
    // just reached.
    EXPECT_TRUE(ArrowAttack::isIdleOrHeld(player));
    EXPECT_LT(Sounds::ChannelOf(DROPBOWSND), 0);
    Tic();
    EXPECT_EQ(player->state, &Pistol().s_drop1);
    // The counter is back at 0 once lowering starts, so the next draw gets a full hold.
    EXPECT_EQ(player->u.player.arrowHeldTics, 0);
    EXPECT_TRUE(Sounds::PlaysAt(DROPBOWSND, player->x, player->y, player->id));
    // Lowered, then at rest again after the three lowering states.
    for (int t = 0; t < 36; ++t)
        Tic();
    EXPECT_EQ(player->state, &Pistol().s_idle1);
}

// 590 tics before the hit and 20 after make 610, more than the hold of 600. Without the restart
// the bow would be going down by now, so still being held proves that the hit cleared the counter.
TEST_F(Bow, TakingDamageStartsTheHoldAgain)
{
    NewState(player, &Pistol().s_held1);
    for (int t = 0; t < 590; ++t)
        Tic();
    TakeDamage(1, nullptr, dmg_normal);
    EXPECT_EQ(player->u.player.arrowHeldTics, 0);
    for (int t = 0; t < 20; ++t)
        Tic();
    EXPECT_TRUE(ArrowAttack::isIdleOrHeld(player));
}

// Starting in the held state with the button down fires in the first tic. An arrow in the list
// together with an unchanged count shows that the shot was made and not merely refused.
TEST_F(Bow, TheAmmunitionCheatKeepsEveryArrow)
{
    ammocheat = true;
    NewState(player, &Pistol().s_held1);
    buttonstate[bt_attack] = true;
    Tic();
    EXPECT_EQ(player->state, &Pistol().s_shoot1);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(gamestate.ammo[wp_pistol], 8);
}

TEST_F(Bow, TheLastArrowLeavesTheKnifeInHand)
{
    gamestate.ammo[wp_pistol] = 1;
    NewState(player, &Pistol().s_held1);
    buttonstate[bt_attack] = true;
    Tic();
    buttonstate[bt_attack] = false;
    // The release lasts 2 x 8 = 16 tics. The change of weapon is looked for at its end, when the
    // empty bow has nothing to raise again.
    for (int t = 0; t < 16; ++t)
        Tic();
    EXPECT_EQ(gamestate.ammo[wp_pistol], 0);
    EXPECT_EQ(gamestate.weapon, wp_knife);
    EXPECT_EQ(player->state, &s_player);
}

TEST_F(Bow, TheCinematicViewStillRaisesAnIdleBow)
{
    Tic();
    viewsize = 22;
    // The player faces east, so a step ahead would show in x; comparing x is enough to prove that
    // he stood still.
    const fixed x = player->x;
    buttonstate[bt_attack] = true;
    controly = -100;  // walking ahead: the frozen player does not move
    Tic();
    EXPECT_EQ(player->state, &Pistol().s_arm1);
    // The first raising state lasts 12 tics, so this reaches the second one and shows that the
    // animation runs on in this view.
    for (int t = 0; t < 12; ++t)
        Tic();
    EXPECT_EQ(player->state, &Pistol().s_arm2);
    EXPECT_EQ(player->x, x);
}

// Runs readXml against a scratch directory. A test decides what is found there by calling Write
// first, or leaves the file out by not calling it.
class ArrowFile : public Bow {
protected:
    testenv::ScratchDir dir;
    std::string shipped = ReadText(testenv::DataPath("arrow.qvd"));

    void Write(const std::string& text) { dir.Write("arrow.qvd", std::vector<uint8_t>(text.begin(), text.end())); }
    // The text the stream writes for the tables as they are now.
    static std::string Written()
    {
        // A copy of the live tables, so writing it out cannot change them.
        Settings s = ArrowAttack::currentSettings();
        // The temporary file is opened in binary update mode and is deleted when closed, so the
        // text comes back without newline translation.
        std::FILE* f = std::tmpfile();
        vxlib::Stream out(f, vxlib::StreamDirection::out, vxlib::StreamFormat::text, nullptr);
        ArrowAttack::serializeSettings(out, s);
        // C requires a flush or a reposition between writing to a stream and reading from it.
        std::fflush(f);
        std::rewind(f);
        std::string text;
        // The character is kept in an int so that EOF stays distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(f)) != EOF;)
            text.push_back(char(c));
        std::fclose(f);
        return text;
    }
};

// Reading and then writing must give back the very bytes of the file. A change in the order of
// tags, the spacing or the number format on either side breaks this test.
TEST_F(ArrowFile, TheShippedSettingsReadBackInTheirOwnLayout)
{
    Write(shipped);
    ArrowAttack::readXml();
    EXPECT_EQ(Written(), shipped);
    EXPECT_EQ(ArrowAttack::alertTics, 600);

    // Each kind shows its own frames: at rest its weapon's base shape (0),
    // raised, drawn, held and let go with the builder's pictures.
    const struct {
        ArrowAttack::States::Table* table;
        int raise;
    } kinds[] = {{&ArrowAttack::pistolStateTable, SPR_BOW_PISTOL_RAISE},
                 {&ArrowAttack::chaingunStateTable, SPR_BOW_CHAINGUN_RAISE},
                 {&ArrowAttack::dronearrowStateTable, SPR_BOW_DRONEARROW_RAISE}};
    for (const auto& k : kinds) {
        EXPECT_EQ(k.table->s_idle1.shapenum, 0);
        // The pictures of a kind lie in a row from its raise sprite: raised at +0, held at +2, let
        // go at +3 and lowered at +4.
        EXPECT_EQ(k.table->s_arm1.shapenum, k.raise);
        EXPECT_EQ(k.table->s_held1.shapenum, k.raise + 2);
        EXPECT_EQ(k.table->s_shoot1.shapenum, k.raise + 3);
        EXPECT_EQ(k.table->s_drop1.shapenum, k.raise + 4);
        EXPECT_EQ(k.table->s_shoot2.tictime, 8);
        EXPECT_EQ(k.table->s_held2.tictime, 12);
    }
    // Every shape the file names is drawn in the sample page file.
    for (int w = 0; w < wp_max; ++w) {
        if (!ArrowAttack::weaponStateTables[w])
            continue;
        for (int i = 0; i < ArrowAttack::States::count; ++i) {
            const int shape = ArrowAttack::weaponStateTables[w]->at(i).shapenum;
            int left = 0, right = -1;
            // Shape 0 stands for the weapon's own base picture and is no sprite of the page file,
            // so there is nothing to look up for it.
            if (shape != 0) {
                EXPECT_TRUE(PMShape::Columns(PM_GetSprite(shape), PM_GetSpriteSize(shape), left, right))
                    << weapinfo[w].xmlName << " " << ArrowAttack::States::names[i];
            }
        }
    }
}

TEST_F(ArrowFile, AMissingFileKeepsTheBuiltInTables)
{
    ArrowAttack::readXml();
    const Settings now = ArrowAttack::currentSettings();
    for (int i = 0; i < ArrowAttack::States::count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now.tables[wp_pistol].states[i].shapenum, 0);
        // Entries 10 and 11 are the two release states at 8 tics; the others last 12.
        EXPECT_EQ(now.tables[wp_pistol].states[i].tictime, i == 10 || i == 11 ? 8 : 12);
        EXPECT_EQ(now.tables[wp_pistol].states[i].lightVal, 0.0);
    }
    EXPECT_EQ(ArrowAttack::alertTics, 600);
}

TEST_F(ArrowFile, ValuesThatWouldHangTheBowOrDrawNoSpriteAreRefused)
{
    // The shape number picks out the dart gun's entry, because the time alone occurs in many
    // states. The line break is part of the file's layout and has to match.
    const std::string dartShoot2 = "<shoot2><shapenum>1455</shapenum>\n<tictime>8</tictime>";
    struct Case {
        const char* what;
        std::string from, to;
        std::string message;
    } cases[] = {
        {"a negative time", dartShoot2, "<shoot2><shapenum>1455</shapenum>\n<tictime>-3</tictime>",
         "arrow.qvd: dartgun shoot2: tictime -3 would never end the state"},
        {"no time in a state left by time", dartShoot2, "<shoot2><shapenum>1455</shapenum>\n<tictime>0</tictime>",
         "arrow.qvd: dartgun shoot2: tictime 0 would never end the state"},
        {"a shape past the sprites", dartShoot2, "<shoot2><shapenum>30000</shapenum>\n<tictime>8</tictime>",
         "arrow.qvd: dartgun shoot2: shapenum 30000 is not a sprite"},
        {"a negative shape", dartShoot2, "<shoot2><shapenum>-1</shapenum>\n<tictime>8</tictime>",
         "arrow.qvd: dartgun shoot2: shapenum -1 is not a sprite"},
        {"a tag out of order", "<tictime>8</tictime>", "<tictyme>8</tictyme>", "unexpected tag"},
        {"cut short", "<alertTics>600</alertTics>", "", "unexpected tag"},
    };
    // Each case edits a fresh copy of the shipped text, so one fault at a time is tested and the
    // message can be matched whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(Replace(shipped, c.from, c.to));
        // A refused file ends the program, so the call goes through a helper that catches the quit
        // and hands back its message and exit code.
        const auto end = testenv::ExpectQuit([] { ArrowAttack::readXml(); });
        EXPECT_EQ(end.message, c.message);
        EXPECT_EQ(end.exitCode, 1);
        // Nothing of a refused file reaches the tables.
        EXPECT_EQ(ArrowAttack::pistolStateTable.s_arm1.shapenum, 0);
        // The bad times in the cases were -3 and 0; the 8 still found here belongs to the table as
        // it was before the read.
        EXPECT_EQ(ArrowAttack::dartgunStateTable.s_shoot2.tictime, 8);
    }
    // A resting state may have no time: its think leaves it.
    Write(Replace(shipped, "<idle1><shapenum>0</shapenum>\n<tictime>12</tictime>",
                  "<idle1><shapenum>0</shapenum>\n<tictime>0</tictime>"));
    ArrowAttack::readXml();
    EXPECT_EQ(ArrowAttack::pistolStateTable.s_idle1.tictime, 0);
}

TEST_F(ArrowFile, ACopiedStateBringsOnlyItsPictureTimeAndLight)
{
    // The rose bow's held frames copy the plain bow's: the copy must keep its
    // own number and links, or the rose bow would run in the plain bow's table.
    std::string text = Replace(shipped, "<held1><shapenum>1434</shapenum>",
                               "<held1 store plainHeld><shapenum>1434</shapenum>");
    const std::string roseHeld2 = "<held2><shapenum>1439</shapenum>\n<tictime>12</tictime>\n"
                                  "<lightVal>0.000000</lightVal>\n</held2>";
    text = Replace(text, roseHeld2, "<held2 copy plainHeld noread></held2>");
    Write(text);
    ArrowAttack::readXml();
    // The machine gun slot is the rose bow. Its second held frame had shape 1439 in the file and
    // must now show the plain bow's 1434.
    const statetype& held2 = ArrowAttack::machinegunStateTable.s_held2;
    EXPECT_EQ(held2.shapenum, SPR_BOW_PISTOL_HOLD);
    EXPECT_EQ(held2.tictime, 12);
    // A state's number is its table's base plus its place in the table, and this one is the tenth
    // entry. A copy of the whole struct would bring the pistol table's number instead.
    EXPECT_EQ(held2.id, StateId::BowTableBase(wp_machinegun) + 9);
    // The two held frames form a loop inside one table, so the link has to lead to this table's
    // first held frame.
    EXPECT_EQ(held2.next, &ArrowAttack::machinegunStateTable.s_held1);
    EXPECT_EQ(held2.think, ArrowAttack::held);
}

} // namespace
