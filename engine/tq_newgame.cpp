// A new game: the game state of a game that has not begun yet.
#include <cstring>

#include "engine/tq_main.h"
#include "engine/tq_params.h"
#include "play/tq_game.h"
#include "player/tq_agent.h"
#include "render/tq_draw.h"

void NewGame(int difficulty, int episode)
{
    std::memset(static_cast<void*>(&gamestate), 0, sizeof gamestate);
    gamestate.ticscale = 1;
    gamestate.difficulty = int16_t(difficulty);
    ResetWeapons();
    ResetMessages();
    // A normal game gets its starting health when the first level is set up.
    gamestate.health = param_tedlevel == -1 ? 1 : 100;
    gamestate.armor = 0;
    gamestate.coins = 0;
    Oxygen::reset();
    gamestate.atmenabled = false;
    gamestate.atmcoins = 0;
    gamestate.drainhptimes = 0;
    gamestate.nextextra = 40000;
    gamestate.episode = int16_t(episode);
    ResetPlayerEffects();
    startgame = true;
}
