/*
 * Streams an RGBA image to a PNG file one row at a time, so the whole picture is never held here.
 * Each row is filtered five ways, the one with the lowest cost goes through deflate, and the
 * output leaves as checksummed chunks. The caller gives exactly height_ rows, top first, then
 * calls finish(). A failure clears ok_, which stops further writing and makes finish() remove the
 * file it opened.
 */
#include "platform/render/png_writer.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace eng {

namespace {

constexpr int kCompressionLevel = 3; // a share of the screen in tens of milliseconds
constexpr size_t kOutBytes = 64 * 1024;

// PNG numbers are big-endian: 258 is written as 0, 0, 1, 2.
void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For a 10, b 20, c 12 the
// estimate is 18, the distances are 8, 2 and 6, and the answer is 20.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Row filtered by PNG filter `type` (0 none, 1 sub, 2 up, 3 average, 4 Paeth) into out,
// out[0] being the type; returns the sum of the bytes read as signed, the size guess.
long filterRow(int type, const uint8_t* row, const uint8_t* up, size_t bytes, uint8_t* out) {
    constexpr size_t kPixel = 4;
    out[0] = static_cast<uint8_t>(type);
    long cost = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const int a = i >= kPixel ? row[i - kPixel] : 0, b = up[i];
        const int c = i >= kPixel ? up[i - kPixel] : 0;
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            predicted = (a + b) / 2;
            break;
        case 4:
            predicted = paeth(a, b, c);
            break;
        default:
            break;
        }
        // The difference wraps at 256, as PNG decoders expect: 3 less a predicted 5 is stored as
        // 254, read as -2 and costs 2.
        const auto v = static_cast<uint8_t>(row[i] - predicted);
        out[i + 1] = v;
        cost += std::abs(static_cast<int8_t>(v));
    }
    return cost;
}

} // namespace

PngWriter::PngWriter(const std::string& path, int width, int height)
    : path_(path), width_(width), height_(height), z_(std::make_unique<z_stream_s>()) {
    if (width <= 0 || height <= 0) return;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return;
    if (deflateInit(z_.get(), kCompressionLevel) != Z_OK) return;
    zlibOpen_ = true;
    ok_ = true;
    const size_t bytes = static_cast<size_t>(width) * 4;
    previous_.assign(bytes, 0);
    filtered_.resize(bytes + 1);
    best_.resize(bytes + 1);
    out_.resize(kOutBytes);
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ok_ = std::fwrite(kSignature, 1, sizeof kSignature, file_) == sizeof kSignature;
    std::array<uint8_t, 13> header{};
    put32(&header[0], static_cast<uint32_t>(width));
    put32(&header[4], static_cast<uint32_t>(height));
    header[8] = 8; // bits a channel
    header[9] = 6; // RGBA; compression, filter method and interlace stay 0
    chunk("IHDR", header.data(), header.size());
}

PngWriter::~PngWriter() {
    if (!finished_) finish();
}

void PngWriter::chunk(const char type[4], const uint8_t* data, size_t size) {
    if (!ok_) return;
    uint8_t head[8];
    put32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    // The checksum covers type and data, not the length. zlib's crc32 restarts on a null buffer,
    // so the empty IEND chunk skips this call.
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    uint8_t tail[4];
    put32(tail, static_cast<uint32_t>(crc));
    ok_ = std::fwrite(head, 1, 8, file_) == 8 &&
          (size == 0 || std::fwrite(data, 1, size, file_) == size) &&
          std::fwrite(tail, 1, 4, file_) == 4;
}

// Compresses what z_ holds as input, writing a data chunk whenever the output fills.
void PngWriter::deflateRows(int flush) {
    int status = Z_OK;
    do {
        z_->next_out = out_.data();
        z_->avail_out = static_cast<uInt>(out_.size());
        status = deflate(z_.get(), flush);
        if (status == Z_STREAM_ERROR) {
            ok_ = false;
            return;
        }
        const size_t produced = out_.size() - z_->avail_out;
        // A full buffer means more output may be waiting, and finishing goes on until the stream
        // ends. Leaving with room to spare also means all input was taken, so the caller may reuse
        // its row buffer.
        if (produced > 0) chunk("IDAT", out_.data(), produced);
    } while (ok_ && (z_->avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END)));
}

bool PngWriter::row(const uint8_t* rgba) {
    if (!ok_ || rows_ >= height_) return ok_ = false;
    const size_t bytes = previous_.size();
    long bestCost = -1;
    for (int type = 0; type <= 4; ++type) {
        const long cost = filterRow(type, rgba, previous_.data(), bytes, filtered_.data());
        // The strict test keeps the lower type on a tie. Swapping saves the winner without a copy,
        // and the other buffer is overwritten by the next filter.
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best_.swap(filtered_);
        }
    }
    // Filters predict from unfiltered bytes, so the raw row is kept, and only after all five have
    // read the old one.
    std::memcpy(previous_.data(), rgba, bytes);
    z_->next_in = best_.data();
    z_->avail_in = static_cast<uInt>(best_.size());
    deflateRows(Z_NO_FLUSH);
    ++rows_;
    return ok_;
}

bool PngWriter::finish() {
    if (finished_) return ok_;
    finished_ = true;
    // The header already promised height_ rows, so too few is a failure too.
    if (ok_ && rows_ != height_) ok_ = false;
    if (ok_) {
        z_->next_in = nullptr;
        z_->avail_in = 0;
        deflateRows(Z_FINISH);
        chunk("IEND", nullptr, 0);
    }
    if (zlibOpen_) deflateEnd(z_.get());
    if (!file_) return ok_ = false; // nothing was opened, so nothing is removed
    if (std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
    if (!ok_) std::remove(path_.c_str());
    return ok_;
}

} // namespace eng
