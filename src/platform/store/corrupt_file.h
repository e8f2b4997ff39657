#pragma once

#include <ctime>
#include <string>

namespace eng {

// Name a damaged store file is moved to: "<path>.corrupt-YYYYMMDDTHHMMSS" (UTC time utc), with
// "-1", "-2", ... added when that name or one of its companions is taken, so nothing is
// ever overwritten.
std::string corruptFileName(const std::string& path, std::time_t utc);

// Renames the store file and its -wal, -shm and -journal companions (those that exist) to
// corruptFileName(path, utc) plus the same suffixes, so the moved copy still opens as it was.
// Returns the new name of the main file, or an empty string with error set.
std::string moveCorruptFile(const std::string& path, std::time_t utc, std::string& error);

} // namespace eng
