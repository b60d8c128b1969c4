// Loose files and archives read and written whole.
#pragma once

// "Can't open <name>!\n" through Quit.
[[noreturn]] void CA_CannotOpen(const char* name);
