// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "engine/qe_ca.h"
#include "engine/qe_cafile.h"

#include <string>

#include "engine/tq_quit.h"

// PLACEHOLDER: the sound module reads the audio file.
void CAL_SetupAudioFile()
{
}
