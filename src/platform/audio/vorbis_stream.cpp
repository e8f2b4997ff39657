/*
 * Wraps a libvorbisfile decoder as a source of interleaved 16-bit frames. open() checks the file
 * and records its format before handing out a stream; read() then moves the decoder forward and
 * rewind() takes it back to the start.
 */
#include "platform/audio/vorbis_stream.h"

#include <vorbis/vorbisfile.h>

namespace eng {

struct VorbisStream::Decoder {
    OggVorbis_File file{};
    bool opened = false;
    ~Decoder() {
        if (opened) ov_clear(&file);
    }
};

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& filePath, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<VorbisStream> {
        if (error) *error = why;
        return nullptr;
    };
    auto decoder = std::make_unique<Decoder>();
    int rc = ov_fopen(filePath.c_str(), &decoder->file);
    if (rc != 0) {
        if (rc == OV_ENOTVORBIS || rc == OV_EBADHEADER) return fail("not an Ogg Vorbis file");
        return fail(rc == OV_EREAD ? "cannot be read" : "not an Ogg Vorbis file");
    }
    // From here on the Decoder's destructor calls ov_clear, which also closes the file, so the
    // early returns below need no cleanup. After a failed ov_fopen there is nothing to clear.
    decoder->opened = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || (info->channels != 1 && info->channels != 2))
        return fail("has " + std::to_string(info ? info->channels : 0) +
                    " channels (1 or 2 supported)");
    // Chained streams may each have their own rate and channel count, while channels_ and
    // sampleRate_ are read once for the whole file.
    if (ov_streams(&decoder->file) != 1) return fail("holds more than one logical stream");
    std::unique_ptr<VorbisStream> s(new VorbisStream(std::move(decoder)));
    s->channels_ = info->channels;
    s->sampleRate_ = int(info->rate);
    ogg_int64_t total = ov_pcm_total(&s->decoder_->file, -1);
    // ov_pcm_total gives a negative code when the file cannot seek; the length is then 0.
    s->frames_ = total > 0 ? int64_t(total) : 0;
    return s;
}

VorbisStream::VorbisStream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

VorbisStream::~VorbisStream() = default;

int64_t VorbisStream::read(int16_t* out, int64_t maxFrames) {
    const int64_t frameBytes = 2 * int64_t(channels_);
    int64_t done = 0;
    // ov_read may return far less than asked, so it is called until the request is filled. In
    // stereo a frame is 4 bytes: 4096 bytes add 1024 frames to done.
    while (done < maxFrames) {
        int section = 0;
        char* dest = reinterpret_cast<char*>(out + done * channels_);
        const long want = long((maxFrames - done) * frameBytes);
        // Little-endian, 16-bit, signed samples.
        long got = ov_read(&decoder_->file, dest, want, /*bigendianp=*/0, /*word=*/2,
                           /*sgned=*/1, &section);
        if (got == OV_HOLE) continue; // a gap in the data: the decoder resynchronises
        // Frames decoded before the error are still delivered; -1 is returned only when this call
        // has none.
        if (got < 0) return done > 0 ? done : -1;
        if (got == 0) break;
        done += got / frameBytes;
    }
    return done;
}

bool VorbisStream::rewind() {
    return ov_pcm_seek(&decoder_->file, 0) == 0;
}

} // namespace eng
