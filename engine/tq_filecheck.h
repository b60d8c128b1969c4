// The data-file check: the text data files must hold what the game shipped.
#pragma once

#include <cstdint>

namespace FileCheck {

// Checks "arrow.qvd", "lights.qvd" and "msgs.qvd"; ends the program on the
// first whose sum is not the built-in one.
void run();
// Ends the program when the sum of `path` is not `expected`.
void process(const char* path, int32_t expected);
// The sum of a file read in blocks of 512 bytes, each block summed by itself;
// 0 for a file that cannot be opened. The build computes the expected sums
// with this same routine.
int32_t fileSum(const char* path);

} // namespace FileCheck
