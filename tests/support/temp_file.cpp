/*
 * Creates an empty file on construction, keeps only its path, and deletes it by that path on
 * destruction.
 */
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace offroad::testing {

TempFile::TempFile(const std::string& suffix) {
    std::string pattern = ::testing::TempDir() + "offroad-test-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps needs a writable, NUL-terminated buffer and the suffix length, to find the X
    // characters standing before the suffix.
    int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) throw std::runtime_error("cannot make a temporary file like " + pattern);
    // Only the name is wanted; the file stays on disk.
    close(fd);
    path_ = name.data();
}

TempFile::~TempFile() {
    std::remove(path_.c_str());
}

} // namespace offroad::testing
