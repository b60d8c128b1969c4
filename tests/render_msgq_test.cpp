// The message queues: what each keeps, how long it stays, and where its
// lines are printed over the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/qe_ca.h"
#include "engine/tq_msgs.h"
#include "engine/tq_view.h"
#include "play/tq_gamestate.h"
#include "render/tq_draw.h"
#include "tests/render_scene.h"

namespace {

using namespace rendertest;

MsgQ_t& Normal() { return gamestate.msgQs[MsgQId::normal]; }
std::string Shown() { return testenv::QueueText(MsgQId::normal); }

class Queues : public testing::Test {
protected:
    void SetUp() override
    {
        gamestate = gametype{};
        ResetMessages();
    }
};

TEST_F(Queues, ResetSetsColoursAndDurations)
{
    GetMessage("a", MSG_LAST, false, MsgQId::atm);
    ResetMessages();
    struct Want {
        MsgQId::e id;
        int colour, duration;
    };
    for (const Want& w : {Want{MsgQId::endLevel, 69, 0}, Want{MsgQId::normal, 12, 200}, Want{MsgQId::atm, 69, 200}}) {
        const MsgQ_t& q = gamestate.msgQs[w.id];
        EXPECT_EQ(q.fontColor, w.colour) << w.id;
        EXPECT_EQ(q.duration, w.duration) << w.id;
        EXPECT_EQ(q.size, 0) << w.id;
    }
}

TEST_F(Queues, FifthLineDropsTheOldest)
{
    for (const char* line : {"1", "2", "3", "4", "5"})
        EXPECT_TRUE(GetMessage(line, MSG_LAST, false, MsgQId::normal));
    EXPECT_EQ(Normal().size, 4);
    EXPECT_EQ(Shown(), "2345");
}

TEST_F(Queues, ALineAlreadyShownRestartsTheCountdownOnly)
{
    GetMessage("door", MSG_LAST, false, MsgQId::normal);
    GetMessage("key", MSG_LAST, false, MsgQId::normal);
    Normal().ticsPassed = 17;
    EXPECT_FALSE(GetMessage("door", MSG_LAST, false, MsgQId::normal));
    EXPECT_EQ(Shown(), "doorkey");
    EXPECT_EQ(Normal().ticsPassed, 200);
}

TEST_F(Queues, TextsByIdAndMissingTexts)
{
    const char* old = msgs[5];
    msgs[5] = "Five";
    EXPECT_TRUE(GetMessage(nullptr, msgnames(5), false, MsgQId::normal));
    EXPECT_EQ(Shown(), "Five");
    msgs[5] = old;
    // An id without a text (or no id at all) posts nothing; with `clear` the
    // queue still ends up empty.
    msgs[6] = nullptr;
    for (msgnames id : {msgnames(6), msgnames(400), MSG_LAST}) {
        GetMessage("x", MSG_LAST, false, MsgQId::normal);
        Normal().ticsPassed = 5;
        EXPECT_FALSE(GetMessage(nullptr, id, true, MsgQId::normal)) << id;
        EXPECT_EQ(Normal().size, 0) << id;
        EXPECT_EQ(Normal().ticsPassed, 5) << id;  // nothing posted: no restart
    }
}

TEST_F(Queues, LongTextsAreCutTo127Characters)
{
    const std::string longText(300, 'w');
    EXPECT_TRUE(GetMessage(longText.c_str(), MSG_LAST, false, MsgQId::normal));
    EXPECT_EQ(Shown(), longText.substr(0, 127));
}

// A saved game's queue with its ring counters out of range still reads and
// writes inside its ring.
TEST_F(Queues, CountersOutOfRangeStayInTheRing)
{
    Normal().first = -7;
    Normal().size = 9;
    EXPECT_TRUE(GetMessage("new", MSG_LAST, false, MsgQId::normal));
    EXPECT_EQ(Normal().size, 4);
    EXPECT_FALSE(GetMessage("new", MSG_LAST, false, MsgQId::normal));
}

// On screen: the scene's view with the sample font.
class QueuesDrawn : public Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        for (const char* f : {"vgahead.qvd", "vgadict.qvd", "vgagraph.qvd"})
            dir.CopyIn(testenv::DataPath(f), f);
        CAL_SetupGrFile();
        CA_CacheGrChunk(STARTFONT);
        Room(20, 20, 26, 26);
        Camera(22.5, 22.5, 0);
        ResetMessages();
        tics = 1;
    }
    void TearDown() override
    {
        CA_Shutdown();
        tics = 1;
        Scene::TearDown();
    }
    // The first row holding the colour, or -1.
    static int FirstRowOf(byte colour)
    {
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                if (Pixel(x, y) == colour)
                    return y;
        return -1;
    }
};

// Drawn for 200 tics after the last post however the tics fall: the last
// draw while a tic or more remains, then cleared.
TEST_F(QueuesDrawn, ShownFor200TicsAtAnyFrameRate)
{
    for (const std::vector<int>& pattern : {std::vector<int>{1}, std::vector<int>{3, 7, 10, 1}, std::vector<int>{10}}) {
        GetMessage("Hello", MSG_LAST, false, MsgQId::normal);
        int drawnTics = 0, frames = 0;
        for (size_t i = 0; frames < 1000; i++, frames++) {
            tics = pattern[i % pattern.size()];
            Draw();
            if (FirstRowOf(12) < 0)
                break;
            EXPECT_LT(drawnTics, 200);  // drawn only while time is left
            drawnTics += tics;
        }
        EXPECT_GE(drawnTics, 200) << pattern.size();
        EXPECT_EQ(Normal().size, 0);
    }
}

TEST_F(QueuesDrawn, FirstLineJustInsideTheViewAndQueuesStack)
{
    GetMessage("HHHH", MSG_LAST, false, MsgQId::normal);
    Draw();
    const int fullScreen = FirstRowOf(12);
    ASSERT_GE(fullScreen, 4);  // printed at y 4, glyphs maybe starting lower
    EXPECT_EQ(Pixel(0, 0), kCeiling);
    // The shadow lies one unit right and down, in colour 0.
    bool shadow = false;
    for (int x = 0; x < 319 && !shadow; x++)
        shadow = Pixel(x, fullScreen) == 12 && Pixel(x + 1, fullScreen + 1) == 0;
    EXPECT_TRUE(shadow);

    // Views with the status bar: y = ((200 - 40 - viewheight) / 2 + 2).
    struct Case {
        int size;
        int y;
    };
    for (const Case& c : {Case{20, 2}, Case{16, 18}, Case{10, 42}}) {
        NewViewSize(c.size);
        Normal().ticsPassed = 200;
        Draw();
        EXPECT_EQ(FirstRowOf(12), fullScreen - 4 + c.y) << c.size;
        EXPECT_EQ(c.y - 2, viewscreeny) << c.size;
    }
    NewViewSize(21);

    // A line on the end-level queue comes first; the normal queue follows 9 below.
    GetMessage("LLLL", MSG_LAST, false, MsgQId::endLevel);
    gamestate.msgQs[MsgQId::endLevel].fontColor = 14;
    Normal().ticsPassed = 200;
    Draw();
    EXPECT_EQ(FirstRowOf(14), fullScreen);
    EXPECT_EQ(FirstRowOf(12), fullScreen + 9);
    // Its duration of 0: it stays however long.
    for (int i = 0; i < 300; i++)
        Draw();
    EXPECT_EQ(FirstRowOf(14), fullScreen);
    EXPECT_EQ(FirstRowOf(12), -1);
}

} // namespace
