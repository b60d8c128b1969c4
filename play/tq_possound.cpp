// Positional sound of objects.
//
// UpdateSoundLoc runs every frame: it allocates nothing.
#include "play/tq_possound.h"

#include <algorithm>

#include "engine/qe_sd.h"
#include "play/tq_state.h"
#include "render/tq_draw.h"
#include "vxlib/vx_fixed.h"

// Turns a sound's place in the world into left, right and distance values for the mixer, and
// renews them while the sound plays. SetSoundLoc leaves its result in three shared variables that
// its next call overwrites, so callers use them at once. PlaySoundLocGlobal positions and starts a
// sound, then records its place, range and object under its mixer channel. UpdateSoundLoc walks
// the valid records, takes the new place of a live object and pans again, while
// ClearObjectSoundLoc cuts the tie to an object and leaves the sound where it is.
int leftchannel = 0, rightchannel = 0;
int channeldist = 0;

// clang-format off
const byte lefttable[15][30] = {
    {8, 8, 8, 8, 8, 8, 8, 8, 5, 3, 1, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0, 4, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 1, 0, 0, 0, 1, 4, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 2, 1, 0, 1, 2, 4, 5, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 5, 3, 3, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 4, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 6, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};
// The right ear hears the mirror image of the left.
const byte righttable[15][30] = {
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7, 6, 0, 0, 0, 0, 0, 1, 3, 5, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 6, 4, 0, 0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 4, 1, 0, 0, 0, 1, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 5, 4, 2, 1, 0, 1, 2, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 5, 4, 3, 2, 2, 3, 3, 5, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};
// clang-format on

void SetSoundLoc(fixed gx, fixed gy, int maxTileDist)
{
    // From here on gx and gy are relative to the view; the distance below relies on that too.
    gx -= viewx;
    gy -= viewy;
    // x is the depth ahead of the view, y the offset to its right, as sprites
    // are placed. Sums in 64 bits: a point far off the map must not wrap.
    int64_t x = (int64_t(FixedMul(gx, viewcos)) - FixedMul(gy, viewsin)) >> 16;
    // The shift drops the fraction and rounds down, giving whole tiles: half a tile to the left is
    // -1, half a tile to the right is 0.
    int64_t y = (int64_t(FixedMul(gx, viewsin)) + FixedMul(gy, viewcos)) >> 16;
    // Together with the limit on x this keeps the table indices inside 0..14 and 0..29.
    y = std::clamp<int64_t>(y, -15, 14);
    if (x < 0)
        x = -x;  // behind counts like in front
    x = std::min<int64_t>(x, 14);
    // Lower is louder. A source 2 tiles ahead and 3 to the right reads column 18 of row 2: left 6,
    // right 1.
    leftchannel = lefttable[x][y + 15];
    rightchannel = righttable[x][y + 15];

    // Such a sound is still panned, but plays at full volume at any distance.
    if (maxTileDist < 0) {
        channeldist = 0;
        return;
    }
    // The truncating products of fixedpt_mul, kept in 64 bits for the same reason.
    int64_t square = ((int64_t(gx) * gx) >> 16) + ((int64_t(gy) * gy) >> 16);
    // The square is capped at the largest 16.16 value so the cast cannot wrap; the root then stops
    // at about 181 tiles.
    int64_t d = fixedpt_sqrt(static_cast<fixed>(std::min<int64_t>(square, INT32_MAX)));
    int maximum = maxTileDist;
    if (maximum == 0) {
        // Doubling the distance against a maximum of 64 makes the default range end at 32 tiles.
        d *= 2;
        maximum = 64;
    }
    // The cap follows the doubling and holds the result to 255 at most.
    d = std::min<int64_t>(d, int64_t(maximum) * 65536);
    // Multiplying first keeps the precision. With the default range, 8 tiles count as 16, and 16 *
    // 255 / 64 gives 63.
    channeldist = static_cast<int>(((d * 255) / maximum) >> 16);
}

int PlaySoundLocGlobal(uint16_t sound, int gx, int gy, int objId)
{
    // 0xFFFF is -1 passed through the 16-bit argument: no sound.
    const soundnames snd = sound == 0xFFFF ? static_cast<soundnames>(-1) : static_cast<soundnames>(sound);
    const int range = SD_SoundTileDist(snd);
    SetSoundLoc(gx, gy, range);
    // The position is handed over before the sound starts, so its first samples are already
    // panned.
    SD_PositionSound(leftchannel, rightchannel, channeldist);
    // Only the low byte counts, read as a signed number. A result of 3 means mixer channel 2,
    // hence the index below; anything outside 1..NUMMIXCHANNELS leaves no record.
    const int result = static_cast<int8_t>(SD_PlaySound(snd) & 0xFF);
    if (result > 0 && result <= NUMMIXCHANNELS) {
        channelSoundPos_t& pos = channelSoundPos[result - 1];
        pos.globalsoundx = gx;
        pos.globalsoundy = gy;
        pos.objId = objId;
        pos.maxTileDist = range;
        pos.valid = 1;  // last: the record is whole when it counts
    }
    return result;
}

int PlaySoundAt(const objstruct* ob, int sound)
{
    // A sound of -1 becomes 0xFFFF in the cast, which PlaySoundLocGlobal turns back into -1.
    return PlaySoundLocGlobal(uint16_t(sound), ob->x, ob->y, ob->id);
}

void UpdateSoundLoc()
{
    for (int channel = 0; channel < NUMMIXCHANNELS; ++channel) {
        channelSoundPos_t& pos = channelSoundPos[channel];
        if (!pos.valid)
            continue;
        // Only a live object of that number moves the sound; a freed slot leaves it where it was.
        if (pos.objId > 0 && pos.objId <= MAXACTORS && objlist[pos.objId - 1].id == pos.objId) {
            // Object numbers start at 1, so object 5 is objlist[4].
            pos.globalsoundx = objlist[pos.objId - 1].x;
            pos.globalsoundy = objlist[pos.objId - 1].y;
        }
        SetSoundLoc(pos.globalsoundx, pos.globalsoundy, pos.maxTileDist);
        // Working copies, so that the clamping does not touch the shared values.
        int left = leftchannel, right = rightchannel, dist = channeldist;
        SD_ClampPosition(left, right, dist);
        SD_SetPosition(channel, left, right, dist);
    }
}

void ClearObjectSoundLoc(int objId)
{
    // An object can own several channels, so the loop does not stop at the first. The records stay
    // valid and are still panned as the view moves; without the reset, a later object given the
    // same number would drag the old sound along.
    for (channelSoundPos_t& pos : channelSoundPos)
        if (pos.valid && pos.objId == objId)
            pos.objId = 0;
}
