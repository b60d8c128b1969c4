// The voice companion: an invisible object that speaks the hero's comments
// on damage, on standing idle and on the events other code reports.
#pragma once

#include "actors/tq_act2.h"
#include "engine/audiosnd.h"

namespace CorvaneVoiceConfig {
struct Row {
    bool useGenericHandler;  // handled by the report loop
    int enableChance;        // percent, drawn at spawn
    int playChance;          // percent, drawn for each report
    bool singlePlay;         // spoken once a level at most
    soundnames playSound;
    bool (*extraCond)(objstruct*);
};
// By CorvaneVoiceType::e.
extern const Row configs[CorvaneVoiceType::last];
} // namespace CorvaneVoiceConfig

namespace CorvaneVoiceConstants {
// By damagetype (dmg_normal .. dmg_sticky).
extern const CorvaneVoiceType::e damageVoiceTypes[10];
extern const int damageLimit[10];
extern const soundnames damageVoice[10][2];  // normal, limit reached
extern const int damageSeconds[10];
constexpr double niceShotDist = 8.0;  // tiles
} // namespace CorvaneVoiceConstants

extern statetype s_corvanevoiceidle, s_corvanevoicewait, s_corvanevoicelisten;

void T_CorvaneVoiceIdle(objstruct* ob);
void T_CorvaneVoiceWait(objstruct* ob);
void T_CorvaneVoiceListen(objstruct* ob);
bool CorvaneVoice_NiceShotCond(objstruct* ob);
