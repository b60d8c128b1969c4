// The electromagnetic black-out. Nothing in play begins one, so only a
// saved game can hold one running; it then runs out as a black-out would.
#include "actors/tq_act2.h"
#include "play/tq_gamestate.h"
#include "play/tq_play.h"

namespace {
constexpr int32_t kBlackOutTics = 800;
}

void EmpBlackOut_End()
{
    gamestate.empblackout_active = false;
    gamestate.empblackout_tics = 0;
}

void EmpBlackOut_Update()
{
    if (!gamestate.empblackout_active)
        return;
    gamestate.empblackout_tics += int32_t(tics);
    if (gamestate.empblackout_tics >= kBlackOutTics)
        EmpBlackOut_End();
}
