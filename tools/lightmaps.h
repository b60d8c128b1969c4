// The sample maps' lightmap files, computed at build time.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// Whether the data set gets its lightmap files (vantor_databuild
// --no-lightmaps leaves them out: play then refines them as it goes).
inline bool bakeLightmaps = true;

// Sets up each map in the data set in `dataDir` and stores its lightmaps in
// "lightdata/N.qvd" there; false when one could not be written.
bool BakeLightmaps(const std::string& dataDir, const std::vector<int>& mapNumbers);

} // namespace databuild
