#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;

namespace eng {

// Writes an 8-bit RGBA PNG one row at a time (rows from the top), so that a picture of
// the screen is never held whole: a screenshot reads the screen in bands. Each row
// takes the filter that makes it smallest to compress (the usual sum-of-differences
// guess), with the previous row as the only history.
class PngWriter {
public:
    PngWriter(const std::string& path, int width, int height);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // False once anything failed (the file could not be opened or written).
    bool ok() const { return ok_; }
    // The next row: width × 4 bytes.
    bool row(const uint8_t* rgba);
    // Ends the file; false if it is incomplete (rows missing) or could not be written.
    // A file that does not end well is removed.
    bool finish();

private:
    void chunk(const char type[4], const uint8_t* data, size_t size);
    void deflateRows(int flush);

    std::string path_;
    std::FILE* file_ = nullptr;
    int width_, height_, rows_ = 0;
    bool ok_ = false, finished_ = false, zlibOpen_ = false;
    std::unique_ptr<z_stream_s> z_;
    std::vector<uint8_t> previous_, filtered_, best_, out_;
};

} // namespace eng
