// Shade tables and the on-screen message queues.
#pragma once

// Builds the shade tables once, first thing at start-up.
void VBufInitTables();
// Empties the on-screen message queues.
void ResetMessages();
