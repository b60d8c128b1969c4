// The digitised sounds of the sample set: the page file's 8-bit sounds and
// the "sounds" folder of WAV files for the effects that exist only as files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// A RIFF wave file of 16-bit mono samples.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int rate);

// The page file's sounds in digitised-number order (0..54), unsigned 8-bit at 7042 Hz.
std::vector<std::vector<uint8_t>> DigiPageSounds();

// The sound of one effect, by its enumerator name, as 16-bit samples at `rate`.
std::vector<int16_t> EffectSound(const std::string& name, int rate, bool looped);

} // namespace databuild
