// Message texts for the player, read from "msgs.qvd".
#pragma once

#include "engine/tq_msgnames.h"

// The text of each message number, each its own copy kept for the run; null
// until the messages file has been read.
extern const char* msgs[MSG_LAST];

// Fills `msgs` from "msgs.qvd" in the working directory; without the file
// the table stays as it is.
void LoadMessages();
// The message texts by message number; null where the file has no line.
extern const char* msgs[66];
