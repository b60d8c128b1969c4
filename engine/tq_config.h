// Configuration file: high scores, sound modes, bindings, view settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The file's size: every field at a fixed offset, little-endian.
constexpr int ConfigFileSize = 726;

// configname, under configdir when one is given.
std::string ConfigPath();
// Loads the file when it is whole and ours, else the defaults; then hands the
// sound modes to the sound manager.
void ReadConfig();
// Written by a quit without a message. A file that cannot be written is
// skipped without a word; the old one stays.
void WriteConfig();

namespace configseam {
// Test seam: when set, WriteConfig hands its bytes here instead of writing.
extern std::function<void(const std::vector<uint8_t>& bytes)> captureWrite;
} // namespace configseam
