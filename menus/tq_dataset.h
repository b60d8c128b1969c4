// Choosing the data set at start-up, and the sign-on hardware report.
#pragma once

// Creates the configuration directory when missing, picks the data-set
// extension from --mission and completes the data-set file names.
void CheckForEpisodes();
// Marks on the sign-on picture which devices are present.
void IntroScreen();
