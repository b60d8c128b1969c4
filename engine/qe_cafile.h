// Whole loose files, members of a simple archive, and whole-file writes.
#pragma once

#include <cstdint>

// Archive: members of {NUL-terminated name, int32 little-endian size, bytes},
// ended by an empty name.

// Quit with "Can't open <name>!\n" (the name is text, not a format).
[[noreturn]] void CA_CannotOpen(const char* name);

// Reads the whole file into a new malloc'd buffer the caller frees. False,
// with *ptr null, when it cannot be opened, is empty or reads short. One NUL
// follows the bytes (not counted in *length) so text readers stop in bounds.
bool CA_LoadFile(const char* filename, void** ptr, int32_t* length = nullptr);

// A loose file of that name wins; otherwise the archive's member of exactly
// that name. False, with *ptr null, when neither has it; an archive whose
// sizes run past its end or that lacks its end marker does not have it.
bool CA_LoadArchiveFile(const char* archivename, const char* filename, void** ptr, int32_t* length = nullptr);

// Replaces the file (created 0644 when absent) with the bytes. False when it
// cannot be opened or not every byte was written.
bool CA_WriteFile(const char* filename, const void* data, int32_t length);
