#pragma once

#include <string>

namespace offroad::testing {

// A file of the temporary folder that no other test, user or checkout can share: made
// with a unique name ending in `suffix`, removed when this goes.
class TempFile {
public:
    explicit TempFile(const std::string& suffix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace offroad::testing
