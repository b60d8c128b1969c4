// "lights.qvd": the light definitions, read when a level's lighting world is
// built, and the spawns that turn them into the level's lights.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "lighting/lt_world.h"
#include "tests/lt_textmap.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_env.h"

using namespace lighting;
using lttest::P;
using vxlib::vec3f;

namespace {

// Replaces the whole of "lights.qvd" in the current directory, so a ScratchDir has to exist first.
// The stream is a temporary that closes at the end of the statement, and the text is on disk
// before a world is built from it.
void WriteText(const std::string& text)
{
    std::ofstream("lights.qvd", std::ios::binary) << text;
}

// Writes through the same stream operators that read the file, so a light's own checks run here
// too and a bad definition quits before any world is built. The two lists go out in the order the
// world reads them.
void WriteLights(std::vector<Light> defs, std::vector<Light> areas = {})
{
    vxlib::Stream out("lights.qvd", vxlib::StreamDirection::out, vxlib::StreamFormat::text, nullptr);
    out & vxlib::makenvp("lights", defs);
    out & vxlib::makenvp("areaLights", areas);
}

// The constructor reads "lights.qvd" anew on each call, so the file must be written beforehand; a
// damaged one quits from inside this call.
std::unique_ptr<World> NewWorld()
{
    return std::make_unique<World>(true, nullptr, ForceCache::off, SunkFloor::off, SunkFloor::deep, MoonLight::off);
}

Light Def(int actor, double intensity)
{
    Light l;
    l.actor = actor;
    l.intensity = intensity;
    return l;
}

// Compares doubles exactly. That holds for the round trip because its values, such as 0.625 and
// 0.125, are binary fractions with short decimal forms, which text loses nothing of.
void ExpectSameButTile(const Light& a, const Light& b)
{
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.pos, b.pos);
    EXPECT_EQ(a.range, b.range);
    EXPECT_EQ(a.att0, b.att0);
    EXPECT_EQ(a.att1, b.att1);
    EXPECT_EQ(a.att2, b.att2);
    EXPECT_EQ(a.directional, b.directional);
    EXPECT_EQ(a.actor, b.actor);
    EXPECT_EQ(a.intensity, b.intensity);
    EXPECT_EQ(a.noBlock, b.noBlock);
    EXPECT_EQ(a.lambert, b.lambert);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.areaDir, b.areaDir);
    EXPECT_EQ(a.areaViewPos, b.areaViewPos);
    EXPECT_EQ(a.areaViewAngles, b.areaViewAngles);
    EXPECT_EQ(a.areaShading.skyPixColor, b.areaShading.skyPixColor);
    EXPECT_EQ(a.areaShading.skyPixFloorColor, b.areaShading.skyPixFloorColor);
    EXPECT_EQ(a.areaShading.maxTotalIntensity, b.areaShading.maxTotalIntensity);
    EXPECT_EQ(a.autoBindStatActors, b.autoBindStatActors);
}

} // namespace

TEST(LightFile, AbsentOrEmptyListsGiveNoLightsAndAnEmptyFileIsDamaged)
{
    testenv::ScratchDir dir;
    // Nothing has been written yet: a missing file is no error and gives empty lists.
    EXPECT_TRUE(NewWorld()->lightDefs.empty());

    WriteText("<lights><count>0</count></lights>\n<areaLights><count>0</count></areaLights>\n");
    auto w = NewWorld();
    EXPECT_TRUE(w->lightDefs.empty());
    EXPECT_TRUE(w->areaLights.empty());
    EXPECT_FALSE(w->spawnLight(0.5, 0.5, 3, 3, 513, true));

    // Unlike a missing file, an empty one is opened, and the reader quits when it finds no opening
    // tag.
    WriteText("");
    EXPECT_EQ(testenv::ExpectQuit([] { NewWorld(); }).message, "unexpected tag");
}

TEST(LightFile, SpawnsTakeTheFirstMatchingDefinition)
{
    testenv::ScratchDir dir;
    // The first two share actor 600 and differ in intensity, so the intensity of a spawned copy
    // tells which definition was taken.
    Light first = Def(600, 1), second = Def(600, 2), bound = Def(601, 3), sun = Def(602, 4), sky = Def(603, 0);
    // The negative y tells truncation from rounding down: -0.5 becomes tile 0, where a floor would
    // give -1.
    first.pos = vec3f(3.75, -0.5, 0.7);
    bound.autoBindStatActors = {700, 701};
    sun.directional = true;
    sun.pos = vec3f(0, 0, 2);
    sky.area = sky.directional = true;
    sky.pos = vec3f(0, 0, 1);
    WriteLights({first, second, bound, sun, sky});
    auto w = NewWorld();
    ASSERT_EQ(w->lightDefs.size(), 5u);
    EXPECT_EQ(w->lightDefs[0].tilePos, P(3, 0));  // truncated toward zero
    EXPECT_EQ(w->lightDefs[3].pos, vec3f(0, 0, 1));  // directions normalised

    // No definition has actor 0 or binds it, and a failed spawn must leave the list as it was.
    EXPECT_FALSE(w->spawnLight(0.5, 0.5, 1, 1, 0, true));
    EXPECT_TRUE(w->lights.empty());

    ASSERT_TRUE(w->spawnLight(0.5, 0.25, 10, 20, 600, false));
    EXPECT_EQ(w->lights.back().intensity, 1);
    // The copy's tile is the one passed in, not the one its position falls in: x is 3.75 + 10 +
    // 0.5 = 14.25, yet the tile stays 10.
    EXPECT_EQ(w->lights.back().tilePos, P(10, 20));
    EXPECT_EQ(w->lights.back().pos, vec3f(3.75 + 10.5, -0.5 + 20.25, 0.7));

    // A bound static code matches only when statics are allowed.
    EXPECT_FALSE(w->spawnLight(0, 0, 1, 1, 701, false));
    ASSERT_TRUE(w->spawnLight(0, 0, 1, 1, 701, true));
    // The copy carries the actor of its definition, 601, not the static code 701 that found it.
    EXPECT_EQ(w->lights.back().actor, 601);

    // A directional copy keeps its direction wherever it is spawned.
    ASSERT_TRUE(w->spawnLight(0.5, 0.5, 30, 40, 602, false));
    EXPECT_EQ(w->lights.back().pos, vec3f(0, 0, 1));
    EXPECT_EQ(w->lights.back().tilePos, P(0, 0));

    Light carried;
    EXPECT_FALSE(w->getPlayerLight(carried));
    // Neither 0 nor 999 is a definition's actor, and a failed try must not use up the single
    // carried light: 601 is still accepted next.
    EXPECT_FALSE(w->spawnPlayerLight(0));
    EXPECT_FALSE(w->spawnPlayerLight(999));
    EXPECT_TRUE(w->spawnPlayerLight(601));
    EXPECT_FALSE(w->spawnPlayerLight(600));  // one carried light, the first
    ASSERT_TRUE(w->getPlayerLight(carried));
    EXPECT_EQ(carried.actor, 601);

    // Counted after the other spawns, so that two calls adding one light between them show the
    // second call adds no duplicate sky.
    const size_t spawned = w->lights.size();
    w->spawnAreaLights();
    w->spawnAreaLights();
    ASSERT_EQ(w->lights.size(), spawned + 1);
    EXPECT_EQ(w->lights.back().actor, 603);
}

TEST(LightFile, AnAreaLightMustBeDirectional)
{
    testenv::ScratchDir dir;
    Light sky = Def(603, 0);
    sky.area = true;
    // The check already fires on writing, so the bad file for the reading half has to be made by
    // editing the text of a good one.
    EXPECT_EQ(testenv::ExpectQuit([&] { WriteLights({sky}); }).message, "incompatible light parameters");
    sky.directional = true;
    WriteLights({sky});
    std::ifstream in("lights.qvd");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("<directional>true"), 17, "<directional>false");
    WriteText(text);
    EXPECT_EQ(testenv::ExpectQuit([] { NewWorld(); }).message, "incompatible light parameters");
}

TEST(LightFile, RoundTripKeepsEverythingButTheTile)
{
    testenv::ScratchDir dir;
    Light lamp = Def(513, 0.75);
    lamp.label = "lamp by the gate";
    lamp.pos = vec3f(0.25, -0.5, 0.625);
    // Deliberately at odds with pos, so a tile that did get stored would show up on reading.
    lamp.tilePos = P(9, 9);
    lamp.range = 5;
    lamp.att0 = 0.5;
    lamp.att1 = 0.125;
    lamp.att2 = 0.25;
    lamp.noBlock = lamp.lambert = true;
    lamp.autoBindStatActors = {37, 41};
    Light sky = Def(512, 0.5);
    sky.directional = sky.area = true;
    sky.pos = vec3f(0, 0, 1);
    sky.areaDir = lttest::P3(1, -1, 3);
    sky.areaViewPos = vxlib::vec2f(0.5, -0.25);
    sky.areaViewAngles = vxlib::vec2f(45, -60);
    sky.areaShading = {40, 12, 0.75};
    WriteLights({lamp, sky});

    std::vector<Light> back;
    {
        // Read without a World, which would normalise directions and fill in the tiles, hiding
        // what the file itself holds.
        vxlib::Stream in("lights.qvd", vxlib::StreamDirection::in, vxlib::StreamFormat::text, nullptr);
        in & vxlib::makenvp("lights", back);
    }
    ASSERT_EQ(back.size(), 2u);
    ExpectSameButTile(back[0], lamp);
    ExpectSameButTile(back[1], sky);
    EXPECT_EQ(back[0].tilePos, P(0, 0));  // not stored: worked out from pos by the world
}

TEST(LightFile, StoreAndCopyReuseADefinition)
{
    testenv::ScratchDir dir;
    Light lamp = Def(513, 0.75);
    lamp.range = 5;
    lamp.att2 = 0.25;
    WriteLights({lamp});
    std::ifstream in("lights.qvd");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lamp is stored as it is read; a second entry copies it whole.
    text.replace(text.find("<count>1</count>"), 16, "<count>2</count>");
    text.replace(text.find("<item>"), 6, "<item store lightfile_lamp>");
    text.replace(text.find("</lights>"), 9, "<item copy lightfile_lamp noread></item>\n</lights>");
    WriteText(text);
    auto w = NewWorld();
    ASSERT_EQ(w->lightDefs.size(), 2u);
    ExpectSameButTile(w->lightDefs[1], w->lightDefs[0]);
    // Equality alone would also hold for two default lights; the range of 5 shows the stored
    // values were really read.
    EXPECT_EQ(w->lightDefs[1].range, 5);

    // Searching with "noread" skips the storing item and hits the copying one. Only the 14
    // characters of the name change, leaving a copy of a name that was never stored.
    text.replace(text.find("lightfile_lamp noread"), 14, "lightfile_none");
    WriteText(text);
    EXPECT_FALSE(testenv::ExpectQuit([] { NewWorld(); }).message.empty());
}

TEST(LightFile, AZeroDirectionLightsNothing)
{
    testenv::ScratchDir dir;
    Light none = Def(602, 1);
    none.label = "no sun";
    none.directional = true;
    none.range = 2;
    WriteLights({none});
    // The message is printed while the fixture builds its world, so capturing has to begin before
    // that.
    testing::internal::CaptureStdout();
    lttest::WorldFixture f({"ooo", "ooo", "ooo"});
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("lights.qvd: directional light \"no sun\" has no direction"), std::string::npos) << said;
    EXPECT_EQ(f.world->lightDefs[0].pos, vec3f(0, 0, 0));

    // The sprite face skips the facing test, so the light is gathered there;
    // it must give nothing, not the full light a direction of NaN would.
    ASSERT_TRUE(f.world->spawnLight(0, 0, 1, 1, 602, false));
    LuxelPos lp(P(1, 1), SurfFace::sprite);
    EXPECT_EQ(f.world->cacheShade(lp), 0);
    // One gathered light shows that the zero shade comes from the shading itself and not from the
    // light having been left out.
    EXPECT_EQ(f.world->tileMap[size_t(lp.tileNum)].faces[SurfFace::sprite].numLightIds, 1);
}

TEST(LightFile, TheSampleFileHoldsEveryKind)
{
    testenv::ScratchDir dir;
    dir.CopyIn(testenv::DataPath("lights.qvd"), "lights.qvd");
    auto w = NewWorld();
    // Returns the first match in file order, as the spawns do. The pointer reaches into the
    // world's list and is good only while that list is unchanged.
    auto first = [&](int actor) -> const Light* {
        for (const Light& l : w->lightDefs)
            if (l.actor == actor)
                return &l;
        return nullptr;
    };
    for (int kind : {513, 540, 512, 539, 511})
        EXPECT_NE(first(kind), nullptr) << kind;
    ASSERT_NE(first(512), nullptr);
    EXPECT_FALSE(first(512)->area);  // the sun comes first; the sky is added by the area spawn
    int skies = 0, bound = 0;
    for (const Light& l : w->lightDefs) {
        skies += l.area;
        // The comparison makes this count definitions, not entries: one that listed 37 twice would
        // still add 1.
        bound += std::count(l.autoBindStatActors.begin(), l.autoBindStatActors.end(), 37) > 0;
    }
    EXPECT_EQ(skies, 1);
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(w->areaLights.size(), 1u);
    EXPECT_EQ(first(540)->att2, first(513)->att2);  // copied from the lamp wall's store
}
