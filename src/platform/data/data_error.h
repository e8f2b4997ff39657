#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A bad scene, prefab or value: names the file, the JSON path, what was
// expected and what was found.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, std::string expected, std::string found)
        : std::runtime_error(file + ": at " + (path.empty() ? "/" : path) + ": expected " +
                             expected + ", found " + found),
          file_(std::move(file)), path_(std::move(path)), expected_(std::move(expected)),
          found_(std::move(found)) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }

private:
    std::string file_, path_, expected_, found_;
};

} // namespace eng
