// The player's weapons and their animation settings.
#pragma once

namespace ArrowAttack {
// Reads the weapon animation settings "arrow.qvd" (defaults when absent).
void readXml();
} // namespace ArrowAttack
