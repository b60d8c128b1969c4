// PLACEHOLDER: stand-ins for routines whose modules are not built yet.
#include "engine/tq_main.h"

// PLACEHOLDER: the configuration file is not written yet.
void WriteConfig()
{
}
