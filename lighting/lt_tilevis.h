// Tile visibility tracing.
#pragma once

namespace lighting::test {
// The lighting self-tests, run at start-up in debug mode.
void all();
} // namespace lighting::test
