// Writing a file so that a failure never costs the old one: the bytes go to a
// temporary file beside the target, every write and the close are checked,
// and only then is it renamed over the target.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Calls `write` with the open temporary file; a false return, a failed
// flush or close abandons the temporary and leaves `path` as it was.
// True when `path` now holds what `write` wrote.
bool SafeWriteFile(const std::string& path, const std::function<bool(FILE*)>& write);

namespace safefile {
// Test seam: when set, asked before the rename; false fails the write as a
// full disk would.
extern std::function<bool(const std::string& path)> failBeforeRename;
// Test seam: a disk that fills up. At 0 or more, writes get that many bytes
// through and then fail as a full disk's do; -1 is the real disk.
extern long diskCapacity;
} // namespace safefile
