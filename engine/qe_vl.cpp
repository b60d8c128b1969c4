#include "engine/qe_vl.h"

Screen_s screen;
