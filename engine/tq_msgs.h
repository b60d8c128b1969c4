// Message texts for the player, read from "msgs.qvd".
#pragma once

void LoadMessages();
// The message texts by message number; null where the file has no line.
extern const char* msgs[66];
