// Each level's song and ambient sounds, as the design gives them.
#include "play/tq_play.h"

#include "engine/audiosnd.h"

// The position in the list is the index, so an entry put in the middle shifts the song of every
// later index; songs[3] is 22. Numbers may repeat: 0 stands at indexes 1 and 19, and 15 at 4 and
// 17. In the ambient table below, slots and rows without an initialiser are filled with zeros, so
// code that reads a row must recognise a zeroed slot as unused.
const int songs[NUMSONGS] = {4, 0, 2, 22, 15, 1, 5, 9, 10, 11, 8, 7, 18, 17, 12, 13, 3, 15, 18, 0, 17};

// clang-format off
const MapAmbient_t mapAmbients[NUMAMBIENTMAPS][MAXAMBIENTS] = {
    /*  0 */ {{AMBIENTSND2, 0}, {AMBIENTSND2B, 0}},
    /*  1 */ {{AMBIENTSND2, 0}, {AMBIENTSND2B, 0}},
    /*  2 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /*  3 */ {{AMBIENTSND3, -1}, {AMBIENTSND3B, -1}},
    /*  4 */ {{AMBIENTSND3, -1}, {AMBIENTSND3B, -1}},
    /*  5 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /*  6 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /*  7 */ {{AMBIENTSND2, 0}, {AMBIENTSND2B, 0}},
    /*  8 */ {{AMBIENTSND4, -1}, {AMBIENTSND4B, -1}, {AMBIENTSND4C, -1}},
    /*  9 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /* 10 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /* 11 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /* 12 */ {{AMBIENTSND1, 0}, {AMBIENTSND1B, 0}, {AMBIENTSND1C, 0}},
    /* 13 */ {{AMBIENTSND2, 0}, {AMBIENTSND2B, 0}},
    /* 14 */ {{AMBIENTSND5, -1}, {AMBIENTSND5B, -1}, {AMBIENTSND5C, -1}},
    /* 15 */ {{AMBIENTSND3, -1}, {AMBIENTSND3B, -1}},
    /* 16 */ {{AMBIENTSND2, 0}, {AMBIENTSND2B, 0}},
    // Maps 17 and on have none.
};
// clang-format on
