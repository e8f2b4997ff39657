/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip. readWavFile() loads the file into memory
 * and passes it to decodeWav(), which runs a Decoder once over the buffer. The decoder walks the
 * chunks, fills fmt_ from the format chunk and only notes where the samples lie; it converts them
 * after the walk, so the two chunks may come in either order. Sizes are checked against the buffer
 * before the bytes behind them are read, and a failed check throws WavError.
 */
#include "platform/audio/wav_reader.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Larger files are surely not sound effects or music loops of this game.
constexpr size_t kMaxFileBytes = size_t(512) << 20;

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted by
// 24 would not fit a signed int. Assembling by hand also makes the result independent of the
// host's byte order and alignment.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

class Decoder {
public:
    Decoder(const uint8_t* bytes, size_t size, const std::string& name)
        : b_(bytes), size_(size), name_(name) {}

    std::shared_ptr<AudioClip> run() {
        if (!b_ || size_ < 12)
            fail("too short for a RIFF header (" + std::to_string(size_) + " bytes)");
        if (std::memcmp(b_, "RIFF", 4) != 0) fail("not a RIFF file");
        if (std::memcmp(b_ + 8, "WAVE", 4) != 0) fail("a RIFF file but not WAVE");
        // The size field leaves out the first 8 bytes, so a field of 36 means the content ends at
        // byte 44. Bytes after that end are ignored.
        size_t riffEnd = size_t(le32(b_ + 4)) + 8;
        if (riffEnd > size_)
            fail("truncated: the RIFF header counts " + std::to_string(riffEnd) +
                 " bytes, the file has " + std::to_string(size_));
        if (riffEnd < 12) fail("RIFF size " + std::to_string(riffEnd - 8) + " is too small");

        const uint8_t* data = nullptr;
        size_t dataSize = 0;
        bool haveFormat = false;
        for (size_t at = 12; at < riffEnd;) {
            if (riffEnd - at < 8) fail("truncated chunk header at byte " + std::to_string(at));
            std::string id(reinterpret_cast<const char*>(b_ + at), 4);
            size_t chunkSize = le32(b_ + at + 4);
            size_t body = at + 8;
            // Compared by subtraction, so a huge chunkSize cannot wrap the sum. The header check
            // above guarantees that body is not past riffEnd.
            if (chunkSize > riffEnd - body)
                fail("chunk '" + printable(id) + "' at byte " + std::to_string(at) + " claims " +
                     std::to_string(chunkSize) + " bytes, only " + std::to_string(riffEnd - body) +
                     " remain");
            if (id == "fmt ") {
                if (haveFormat) fail("two fmt chunks");
                readFormat(b_ + body, chunkSize);
                haveFormat = true;
            } else if (id == "data") {
                if (data) fail("two data chunks");
                // An empty data chunk still gives a non-null pointer, so it counts as present and
                // decodes to zero samples.
                data = b_ + body;
                dataSize = chunkSize;
            }
            // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
            at = body + chunkSize + (chunkSize & 1);
        }
        if (!haveFormat) fail("no fmt chunk");
        if (!data) fail("no data chunk");
        return decode(data, dataSize);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw WavError("WAV '" + name_ + "': " + what);
    }

    static std::string printable(const std::string& id) {
        std::string s;
        for (char c : id)
            s += (c >= 32 && c < 127) ? c : '?';
        return s;
    }

    void readFormat(const uint8_t* p, size_t n) {
        if (n < 16) fail("fmt chunk of " + std::to_string(n) + " bytes (at least 16 expected)");
        fmt_.tag = le16(p);
        fmt_.channels = le16(p + 2);
        fmt_.sampleRate = le32(p + 4);
        fmt_.blockAlign = le16(p + 12);
        fmt_.bits = le16(p + 14);
        if (fmt_.tag == kFormatExtensible) {
            // cbSize, valid bits, channel mask, then a GUID whose first two bytes are the format.
            if (n < 40)
                fail("extensible fmt chunk of " + std::to_string(n) + " bytes (40 expected)");
            // The GUID starts at 24: 16 basic bytes, then 2 for cbSize, 2 for valid bits and 4 for
            // the channel mask. Replacing the tag here lets the checks below treat both header
            // kinds alike.
            fmt_.tag = le16(p + 24);
        }
        if (fmt_.tag != kFormatPcm && fmt_.tag != kFormatFloat)
            fail("sample format " + std::to_string(fmt_.tag) + " (only PCM and float supported)");
        if (fmt_.channels == 0) fail("zero channels");
        if (fmt_.channels > 2)
            fail(std::to_string(fmt_.channels) + " channels (mono or stereo supported)");
        if (fmt_.sampleRate == 0 || fmt_.sampleRate > 768000)
            fail("sample rate " + std::to_string(fmt_.sampleRate));
        bool pcmOk = fmt_.tag == kFormatPcm &&
                     (fmt_.bits == 8 || fmt_.bits == 16 || fmt_.bits == 24 || fmt_.bits == 32);
        bool floatOk = fmt_.tag == kFormatFloat && fmt_.bits == 32;
        if (!pcmOk && !floatOk)
            fail(std::to_string(fmt_.bits) + "-bit " + (fmt_.tag == kFormatPcm ? "PCM" : "float") +
                 " samples (PCM 8/16/24/32 or float 32 supported)");
        // decode() steps through samples by bits / 8 and divides by blockAlign, so the two must
        // agree: 16-bit stereo needs 2 * 2 = 4. Since channels and bits are already checked,
        // blockAlign cannot be zero afterwards.
        if (fmt_.blockAlign != fmt_.channels * (fmt_.bits / 8))
            fail("block align " + std::to_string(fmt_.blockAlign) + " for " +
                 std::to_string(fmt_.channels) + " channels of " + std::to_string(fmt_.bits) +
                 " bits");
    }

    std::shared_ptr<AudioClip> decode(const uint8_t* p, size_t n) const {
        if (n % fmt_.blockAlign != 0)
            fail("data chunk of " + std::to_string(n) + " bytes is not a whole number of " +
                 std::to_string(fmt_.blockAlign) + "-byte frames");
        // Counts single samples, not frames: 400 bytes of 16-bit stereo are 200 samples in 100
        // frames. The samples stay interleaved as in the file.
        size_t count = n / (fmt_.bits / 8);
        int ch = fmt_.channels;
        int rate = int(fmt_.sampleRate);
        if (fmt_.tag == kFormatPcm && fmt_.bits <= 16) {
            std::vector<int16_t> s(count);
            // 8-bit WAV samples are unsigned with silence at 128, so they are centred and then
            // scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            for (size_t i = 0; i < count; ++i)
                s[i] = fmt_.bits == 8 ? int16_t((int(p[i]) - 128) * 256) : int16_t(le16(p + 2 * i));
            return AudioClip::fromSamples(std::move(s), ch, rate, name_);
        }
        std::vector<float> s(count);
        for (size_t i = 0; i < count; ++i) {
            if (fmt_.tag == kFormatFloat) {
                uint32_t u = le32(p + 4 * i);
                float f;
                // Copies the bit pattern, since reading the integer through a float pointer would
                // break the aliasing rules.
                std::memcpy(&f, &u, 4);
                // Out-of-range or non-numbers would make the mixer blow up; keep them tame.
                s[i] = std::isfinite(f) ? std::fmax(-1.0f, std::fmin(1.0f, f)) : 0.0f;
            } else if (fmt_.bits == 24) {
                const uint8_t* q = p + 3 * i;
                // The three bytes go into the top of the word so that the shift back by 8 carries
                // the sign down: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
                int32_t v =
                    int32_t(uint32_t(q[0] << 8) | uint32_t(q[1] << 16) | uint32_t(q[2]) << 24) >> 8;
                s[i] = float(v) / 8388608.0f;
            } else {
                s[i] = float(double(int32_t(le32(p + 4 * i))) / 2147483648.0);
            }
        }
        return AudioClip::fromSamples(std::move(s), ch, rate, name_);
    }

    const uint8_t* b_;
    size_t size_;
    // A reference, not a copy: the string must outlive the decoder, which holds here because the
    // decoder lives only within the decodeWav() call.
    const std::string& name_;
    Format fmt_;
};

} // namespace

std::shared_ptr<AudioClip> decodeWav(const uint8_t* bytes, size_t size, const std::string& name) {
    return Decoder(bytes, size, name).run();
}

std::shared_ptr<AudioClip> readWavFile(const std::string& filePath) {
    // Opened at the end so that tellg() gives the size, which is checked before any memory is
    // reserved for it.
    std::ifstream in(filePath, std::ios::binary | std::ios::ate);
    if (!in) throw WavError("WAV '" + filePath + "': cannot open the file");
    std::streamoff end = in.tellg();
    if (end < 0) throw WavError("WAV '" + filePath + "': cannot read the file");
    if (size_t(end) > kMaxFileBytes)
        throw WavError("WAV '" + filePath + "': " + std::to_string(end) + " bytes is too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(end));
    in.seekg(0);
    // An empty file skips the read and goes on to the decoder, which reports it as too short.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), end))
        throw WavError("WAV '" + filePath + "': cannot read the file");
    return decodeWav(bytes.data(), bytes.size(), filePath);
}

} // namespace eng
