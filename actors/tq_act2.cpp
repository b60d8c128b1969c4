// Per-direction data of the actors' common routines.
#include "actors/tq_act2.h"

#include "play/tq_act1.h"

// Diagonals fall to the cardinal direction counter-clockwise before them.
const dirtypeinfo_t dirtypeinfos[9] = {
    {vxlib::vec2(1, 0), di_east},    // east
    {vxlib::vec2(1, -1), di_east},   // northeast
    {vxlib::vec2(0, -1), di_north},  // north
    {vxlib::vec2(-1, -1), di_north}, // northwest
    {vxlib::vec2(-1, 0), di_west},   // west
    {vxlib::vec2(-1, 1), di_west},   // southwest
    {vxlib::vec2(0, 1), di_south},   // south
    {vxlib::vec2(1, 1), di_south},   // southeast
    {vxlib::vec2(0, 0), di_north},   // nodir
};
