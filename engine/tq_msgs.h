// Message texts for the player, read from "msgs.qvd".
#pragma once

void LoadMessages();
