// PLACEHOLDER: stand-ins for routines of modules not on this branch yet.
#include "engine/qe_ca.h"
#include "engine/qe_cafile.h"

#include <string>

#include "engine/tq_quit.h"

// PLACEHOLDER: the loose-file module owns this report.
void CA_CannotOpen(const char* name)
{
    std::string text = std::string("Can't open ") + name + "!\n";
    Quit("%s", text.c_str());
}

// PLACEHOLDER: the sound module reads the audio file.
void CAL_SetupAudioFile()
{
}
