// Configuration file: high scores, sound modes, bindings, view settings.
#pragma once

void ReadConfig();
// Written by a quit without a message.
void WriteConfig();
