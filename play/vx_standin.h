// The support library's points, pairs and boxes, as the play code uses them.
#pragma once

#include "vxlib/vx_box.h"
#include "vxlib/vx_vec.h"
