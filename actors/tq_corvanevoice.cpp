// The voice companion: reports are taken while it idles, each accepted one
// is spoken (after another sound, when asked), then it waits for silence.
#include "actors/tq_corvanevoice.h"

#include "actors/tq_statetable.h"
#include "engine/tq_sprites.h"
#include "engine/qe_rnd.h"
#include "engine/qe_sd.h"
#include "engine/qe_sd_digi.h"
#include "render/tq_draw.h"

namespace {

using T = CorvaneVoiceType::e;

// "No sound": a value the sound routine ignores.
constexpr soundnames kNone = HITWALLSND;

// A null voice counts as not idle, so a report made without a companion is dropped like one made
// while it speaks or waits.
bool Idle(const objstruct* ob)
{
    return ob && ob->state == &s_corvanevoiceidle;
}

// The range test comes before the shift and doubles as the "no type" test: T::last, used in
// damageVoiceTypes for damage without a counted line, gives false here.
bool Enabled(const objstruct* ob, int t)
{
    return t >= 0 && t < T::last && (ob->u.corvanevoice.typeEnabledMask >> t) & 1;
}

// Nothing below Spawn sets a bit again, so a type disabled here stays silent for the rest of this
// voice's life. The caller must pass a type in range.
void Disable(objstruct* ob, int t)
{
    ob->u.corvanevoice.typeEnabledMask &= ~(1 << t);
}

int Percent()
{
    return US_RndTRange(0, 100);
}

// The damage type's row, or none for a type from a damaged saved game.
bool KnownDamage(int d)
{
    return d >= 0 && d < 10;
}

} // namespace

namespace CorvaneVoiceConfig {
// Rows are found by position, so their order must follow the enum. The first three types bypass
// the report loop: of their rows just enableChance is read, and their sounds are chosen in
// T_CorvaneVoiceIdle.
const Row configs[CorvaneVoiceType::last] = {
    {false, 50, 0, false, kNone, nullptr},                                   // idleTooLong
    {false, 50, 0, false, kNone, nullptr},                                   // burnTooLong
    {false, 50, 0, false, kNone, nullptr},                                   // gasTooLong
    {true, 50, 20, true, CORVANENEEDSDAIRYSND, nullptr},                     // dairy
    {true, 50, 100, true, CORVANETOILETSND, nullptr},                        // toilet
    {true, 50, 20, true, CORVANENICESHOTSND, CorvaneVoice_NiceShotCond},     // niceShot
    {true, 20, 100, true, CORVANEATMSND, nullptr},                           // atm
    {true, 50, 35, true, CORVANEMUGGEDSND, nullptr},                         // mugged
    {true, 100, 30, false, CORVANESAVEHOSSND, nullptr},                      // hostageSaved
    {true, 100, 35, false, CORVANETHANKSSND, nullptr},                       // thanks
    {true, 100, 100, false, HEARTBEATSND, nullptr},                          // heartBeat
    {true, 100, 10, true, CORVANEMUCHBETTERSND, nullptr},                    // muchBetter
    {true, 50, 50, true, CORVANEGASGUNPICKUPSND, nullptr},                   // gasGunPickup
    {true, 50, 50, true, CORVANEEMPGUNPICKUPSND, nullptr},                   // empGunPickup
    {true, 50, 10, true, CORVANESKELBINPICKUPSND, nullptr},                  // skelbinPickup
    {true, 50, 40, true, CORVANEMINISKELBINPICKUPSND, nullptr},              // miniSkelbinPickup
    {true, 50, 30, true, CORVANETASERPICKUPSND, nullptr},                    // taserPickup
    {true, 100, 10, false, CORVANENICESND, nullptr},                         // nice
    {true, 100, 30, false, CORVANESAVEFEMHOSSND, nullptr},                   // femaleHostageSaved
    {true, 100, 30, false, CORVANESAVECOPSND, nullptr},                      // copSaved
    {true, 50, 20, true, CORVANELIDPROTECTSND, nullptr},                     // lidProtect
    {true, 50, 100, true, CORVANEDIRTYTOILETSND, nullptr},                   // dirtyToilet
    {true, 100, 30, true, CORVANEPIMPWHOREUSEDSND, nullptr},                 // pimpWhoreUsed
};
} // namespace CorvaneVoiceConfig

namespace CorvaneVoiceConstants {
const CorvaneVoiceType::e damageVoiceTypes[10] = {T::last, T::last,       T::last,        T::last, T::gasTooLong,
                                                  T::last, T::burnTooLong, T::last,       T::last, T::idleTooLong};
const int damageLimit[10] = {0, 0, 0, 0, 4, 0, 8, 0, 0, 0};
// The second column is played on the hit that reaches damageLimit. TAKEDAMAGESND also acts as a
// marker: T_CorvaneVoiceIdle then picks a sound by the points lost.
const soundnames damageVoice[10][2] = {
    {TAKEDAMAGESND, kNone}, {TAKEDAMAGESND, kNone},   {TAKEDAMAGESND, kNone},
    {TAKEDAMAGESND, kNone}, {GASDAMAGESND, CORVANEGASTOOLONGSND}, {TOXICDAMAGESND, kNone},
    {FLAMEDAMAGESND, CORVANEFIRETOOLONGSND}, {TAKEDAMAGESND, kNone}, {TAKEDAMAGESND, kNone},
    {kNone, kNone}};
// Quiet time after which a running hit count is forgotten, so the limit needs hits in close
// succession.
const int damageSeconds[10] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 0};
} // namespace CorvaneVoiceConstants

// Each state names itself as its successor, so the state changes solely through NewState in the
// three think functions: idle to wait and back, or idle to listen, wait and back.
#define CORVANEVOICE_STATES(X)                                                              \
    X(s_corvanevoiceidle, 0, SPR_DEMO, 0, T_CorvaneVoiceIdle, nullptr, s_corvanevoiceidle, 0) \
    X(s_corvanevoicewait, 0, SPR_DEMO, 0, T_CorvaneVoiceWait, nullptr, s_corvanevoicewait, 0) \
    X(s_corvanevoicelisten, 0, SPR_DEMO, 0, T_CorvaneVoiceListen, nullptr, s_corvanevoicelisten, 0)

STATE_TABLE(CORVANEVOICE_STATES)

using namespace CorvaneVoiceConfig;
using namespace CorvaneVoiceConstants;

void CorvaneVoice_Spawn()
{
    GetNewActor();
    newobj->state = &s_corvanevoiceidle;
    newobj->flags |= FL_NEVERMARK;
    newobj->active = ac_yes;
    newobj->obclass = inertobj;
    auto& v = newobj->u.corvanevoice;
    v.typeEnabledMask = 0;
    // One draw per type decides whether this voice will have that line at all. A chance of 20
    // passes for draws of 0 to 20, and 100 passes for any draw.
    for (int t = 0; t < T::last; ++t)
        if (configs[t].enableChance >= Percent())
            v.typeEnabledMask |= 1 << t;
}

// Just stores the hit; T_CorvaneVoiceIdle plays the sound. A second hit before that overwrites the
// first.
void CorvaneVoice_Damage(objstruct* voice, damagetype type, int points)
{
    if (!Idle(voice))
        return;
    voice->u.corvanevoice.gotDamage = true;
    voice->u.corvanevoice.dmgtype = type;
    voice->u.corvanevoice.damagePoints = points;
}

void CorvaneVoice_Thrust(objstruct* voice, int speed)
{
    if (!Idle(voice))
        return;
    voice->u.corvanevoice.gotThrust = true;
    voice->u.corvanevoice.thrustSpeed = speed;
}

// Marks the type for the report loop. A listenChannel of 0 means speak at once, and n means wait
// until channel n - 1 is silent. True says the report was taken, not that it will be spoken: the
// chances are tested later.
bool CorvaneVoice_TriggerType(objstruct* voice, CorvaneVoiceType::e type, int listenChannel)
{
    if (!Idle(voice) || type < 0 || type >= T::last)
        return false;
    voice->u.corvanevoice.typeReceivedMask |= 1 << type;
    voice->u.corvanevoice.listenChannelReceived[type] = listenChannel;
    return true;
}

void CorvaneVoice_NiceShot(objstruct* voice, int32_t distSq)
{
    // The distance is stored only with an accepted report, so CorvaneVoice_NiceShotCond judges the
    // shot that was reported. A distSq of 4194304 becomes 64.0, exactly 8 tiles, which still
    // passes.
    if (CorvaneVoice_TriggerType(voice, T::niceShot, 0))
        voice->u.corvanevoice.shotDistSq = distSq / 65536.0;
}

bool CorvaneVoice_NiceShotCond(objstruct* ob)
{
    return ob->u.corvanevoice.shotDistSq >= niceShotDist * niceShotDist;
}

// Handles damage, then the quiet timers, standing idle and the other reports. A NewState does not
// end the call: the later steps still run, and the last NewState decides the state.
void T_CorvaneVoiceIdle(objstruct* ob)
{
    auto& v = ob->u.corvanevoice;

    if (v.gotDamage) {
        v.gotDamage = false;
        const int d = KnownDamage(v.dmgtype) ? int(v.dmgtype) : int(dmg_normal);
        const int t = damageVoiceTypes[d];
        bool limit = false;
        if (Enabled(ob, t)) {
            // Each counted hit restarts the quiet time.
            v.damageTics[d] = 0;
            // Gas has a limit of 4: from a count of 0, three hits play GASDAMAGESND, and the
            // fourth clears the count, disables the type and plays CORVANEGASTOOLONGSND. Later gas
            // hits are no longer counted and play GASDAMAGESND again.
            if (++v.damageCount[d] >= damageLimit[d]) {
                v.damageCount[d] = 0;
                Disable(ob, t);
                limit = true;
            }
        }
        const soundnames voice = damageVoice[d][limit ? 1 : 0];
        if (voice == TAKEDAMAGESND) {
            // The plain sound is the fallback: it plays for 6 to 44 points, and also when the
            // small or big damage sound reports that it did not start.
            if (!(v.damagePoints <= 5 && SD_PlaySound(CORVANESMALLDAMAGESND))
                && !(v.damagePoints >= 45 && SD_PlaySound(CORVANEBIGDAMAGESND)))
                SD_PlaySound(voice);
        } else {
            SD_PlaySound(voice);
        }
        NewState(ob, &s_corvanevoicewait);
    }

    for (int d = 0; d < 10; ++d) {
        if (!Enabled(ob, damageVoiceTypes[d]) || v.damageCount[d] <= 0)
            continue;
        // Time counts only while this state runs; tics spent listening or waiting are not added.
        v.damageTics[d] += tics;
        if (v.damageTics[d] > damageSeconds[d] * 1000 * GetBrakTicRate() / 100) {
            v.damageTics[d] = 0;
            v.damageCount[d] = 0;
        }
    }

    if (v.gotThrust) {
        v.gotThrust = false;
        if (Enabled(ob, T::idleTooLong)) {
            if (v.thrustSpeed == 0) {
                // Standing time grows only in calls that bring a thrust report of speed 0. Any
                // other speed clears it; a call without a report leaves it as it is.
                v.idleTics += tics;
                if (v.idleTics >= GetBrakTicRate() * 45000 / 100) {
                    SD_PlaySound(CORVANEIDLETOOLONGSND);
                    NewState(ob, &s_corvanevoicewait);
                    Disable(ob, T::idleTooLong);
                }
            } else {
                v.idleTics = 0;
            }
        }
    }

    for (int t = 0; t < T::last; ++t) {
        const Row& row = configs[t];
        if (!row.useGenericHandler || !((v.typeReceivedMask >> t) & 1))
            continue;
        // The bit is cleared before the tests, so a report that fails its chance or condition is
        // lost, not tried again next time.
        v.typeReceivedMask &= ~(1 << t);
        if (!Enabled(ob, t) || Percent() > row.playChance || (row.extraCond && !row.extraCond(ob)))
            continue;
        // Spent already here, before the listen branch, so a line still waiting for its channel
        // cannot be asked for twice.
        if (row.singlePlay)
            Disable(ob, t);
        if (v.listenChannelReceived[t] == 0) {
            SD_PlaySound(row.playSound);
            NewState(ob, &s_corvanevoicewait);
        } else {
            // Undoes the offset that keeps 0 free for "no channel": a received 3 listens to
            // channel 2.
            v.listenChannel = v.listenChannelReceived[t] - 1;
            v.listenForType = T(t);
            NewState(ob, &s_corvanevoicelisten);
        }
    }
}

void T_CorvaneVoiceListen(objstruct* ob)
{
    if (SD_ChannelPlaying(ob->u.corvanevoice.listenChannel))
        return;
    const int t = ob->u.corvanevoice.listenForType;
    // A damaged saved game's type has nothing to say.
    if (t >= 0 && t < T::last)
        SD_PlaySound(configs[t].playSound);
    // Goes through the wait state even when nothing was played; from there the voice returns to
    // idle.
    NewState(ob, &s_corvanevoicewait);
}

// Reports are refused until channel 2 is silent, which keeps a new comment from cutting into the
// one being spoken.
void T_CorvaneVoiceWait(objstruct* ob)
{
    if (!SD_ChannelPlaying(2))
        NewState(ob, &s_corvanevoiceidle);
}
