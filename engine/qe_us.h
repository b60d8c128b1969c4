// User interface: text windows, printing and line input.
#pragma once

void US_Startup();
void US_Shutdown();
