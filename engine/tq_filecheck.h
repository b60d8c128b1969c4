// Checks the text data files against their built-in checksums.
#pragma once

namespace FileCheck {
void run();
} // namespace FileCheck
