#include "engine/qe_ca.h"

pictabletype* pictable = nullptr;
