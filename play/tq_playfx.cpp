// The play loop's small services: the palette flashes, the level's song and
// the background noises. Run once a frame; nothing allocates.
#include <algorithm>
#include <cstdint>

#include "actors/tq_act2.h"
#include "engine/gamepal.h"
#include "engine/qe_ca_audio.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_vl.h"
#include "engine/tq_main.h"
#include "play/tq_gamestate.h"
#include "play/tq_maptables.h"
#include "play/tq_play.h"
#include "play/tq_state.h"

SDL_Color redshifts[NUMREDSHIFTS][256];
SDL_Color whiteshifts[NUMWHITESHIFTS][256];
int damagecount, bonuscount;
bool palshifted;
int lastmusicchunk;

namespace {

constexpr int kCinematicView = 22;
constexpr int kBonusFlashTics = 24;
constexpr int kMaxDamageFlash = 60;
constexpr int kHeartbeatTics = 120;
constexpr int kAmbientTics = 1800;

// c moved i / steps of the way toward `to` (integer, toward zero).
Uint8 Shift(int c, int to, int i, int steps)
{
    return Uint8(c + (to - c) * i / steps);
}

// The level's flash level from the count before this frame, then the count
// runs down by the frame's tics.
int FlashLevel(int& count, int ticsPerLevel, int levels)
{
    if (count == 0)
        return 0;
    const int level = std::min(count / ticsPerLevel + 1, levels);
    count = std::max(0, count - int(tics));
    return level;
}

} // namespace

void InitRedShifts()
{
    for (int i = 1; i <= NUMREDSHIFTS; ++i)
        for (int c = 0; c < 256; ++c) {
            const SDL_Color& p = gamepal[c];
            redshifts[i - 1][c] = {Shift(p.r, 256, i, 8), Shift(p.g, 0, i, 8), Shift(p.b, 0, i, 8), 0};
        }
    // NOTE: white leans to a green of 248, so a green above it is lowered.
    for (int i = 1; i <= NUMWHITESHIFTS; ++i)
        for (int c = 0; c < 256; ++c) {
            const SDL_Color& p = gamepal[c];
            whiteshifts[i - 1][c] = {Shift(p.r, 256, i, 20), Shift(p.g, 248, i, 20), Shift(p.b, 0, i, 20), 0};
        }
}

void ClearPaletteShifts()
{
    damagecount = bonuscount = 0;
    palshifted = false;
}

void StartBonusFlash()
{
    if (viewsize == kCinematicView)
        return;
    bonuscount = kBonusFlashTics;
}

void StartDamageFlash(int damage)
{
    if (viewsize == kCinematicView)
        return;
    damagecount = int(std::min<int64_t>(int64_t(damage) * 60 / 100 + 10, kMaxDamageFlash));
}

void UpdatePaletteShifts()
{
    // A level of 0 or less (a count left negative) shifts nothing.
    const int white = FlashLevel(bonuscount, 6, NUMWHITESHIFTS);
    const int red = FlashLevel(damagecount, 10, NUMREDSHIFTS);
    if (red > 0) {
        VL_SetPalette(redshifts[red - 1]);
        palshifted = true;
    } else if (white > 0) {
        VL_SetPalette(whiteshifts[white - 1]);
        palshifted = true;
    } else if (palshifted) {
        VL_SetPalette(gamepal);
        palshifted = false;
    }
}

void FinishPaletteShifts()
{
    if (!palshifted)
        return;
    palshifted = false;
    VL_SetPalette(gamepal);
}

int SongOfLevel(int index)
{
    // The table has 21 entries and the maps run to 59: wrap, never read past it.
    return songs[(index % NUMSONGS + NUMSONGS) % NUMSONGS];
}

void StartMusic()
{
    SD_MusicOff();
    lastmusicchunk = SongOfLevel(gamestate.mapon + 10 * gamestate.episode);
    SD_StartMusic(STARTMUSIC + lastmusicchunk);
}

void ContinueMusic(int offs)
{
    SD_MusicOff();
    lastmusicchunk = SongOfLevel(gamestate.mapon + 10 * gamestate.episode);
    SD_ContinueMusic(STARTMUSIC + lastmusicchunk, offs);
}

int StopMusic()
{
    const int position = SD_MusicOff();
    const int chunk = STARTMUSIC + lastmusicchunk;
    if (audiosegs && chunk < numaudiochunks && audiosegs[chunk])
        CA_UncacheAudioChunk(chunk);
    return position;
}

void PL_BackgroundNoise()
{
    gamestate.heartbeat_tics += tics;
    if (gamestate.health >= 1 && gamestate.health <= 10 && gamestate.heartbeat_tics > kHeartbeatTics) {
        gamestate.heartbeat_tics = 0;
        const int voice = player->u.player.corvaneVoiceObjNum;
        if (voice > 0 && voice < MAXACTORS && objlist[voice].id != 0)
            CorvaneVoice_TriggerType(&objlist[voice], CorvaneVoiceType::heartBeat, 0);
    }

    gamestate.ambient_tics += tics;
    if (gamestate.ambient_tics <= kAmbientTics)
        return;
    gamestate.ambient_tics = 0;
    if (US_RndT() > 131)
        return;
    if (gamestate.mapon < 0 || gamestate.mapon >= NUMAMBIENTMAPS)
        return;

    const int ceiling = MapCode(2, player->tilex, player->tiley) >> 8;
    int candidates[MAXAMBIENTS];
    int count = 0;
    for (const MapAmbient_t& a : mapAmbients[gamestate.mapon]) {
        if (a.soundnum == 0)
            break;
        if (a.ceilingtex == -1 || a.ceilingtex == ceiling)
            candidates[count++] = a.soundnum;
    }
    if (count == 0)
        return;
    SD_PlaySound(soundnames(candidates[US_RndT() * count / 256]));
}
