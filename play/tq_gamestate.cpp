#include "play/tq_gamestate.h"

// Construction zeroes every field (the path nodes' points included); the
// new-game routine and loading fill it.
gametype gamestate{};
