/*
 * Encodes interleaved float samples to an Ogg Vorbis file through libvorbis. The encoder state and
 * the output file are scope-bound, so an early return releases both. After the header pages are
 * out, samples go in block by block, and drain moves whatever the encoder has finished into the
 * file after each one. A zero-length write then ends the stream, and the last pages are flushed.
 */
#include "ogg_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace soundgen {

namespace {

// Frames handed to the encoder at a time.
constexpr int kBlockFrames = 4096;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Everything libvorbis needs for one encode, released in reverse order.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Stays false until the dsp, block and stream are set up, so a failed encoder setup makes the
    // destructor clear just the comment and info.
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool writePage(std::FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
}

// Moves every finished packet of the encoder into pages and out to the file.
bool drain(Encoder& e, std::FILE* out) {
    ogg_packet packet;
    ogg_page page;
    // One block can yield several packets or none, and a packet need not complete a page. Pageout
    // hands over a page once enough data has gathered; the rest waits in the stream for later
    // packets or the final flush.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page))
                if (!writePage(out, page)) return false;
        }
    }
    return true;
}

} // namespace

bool writeOgg(const std::string& path, const Audio& audio, float quality) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) return false;
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, audio.channels, audio.sampleRate, quality) != 0)
        return false;
    vorbis_comment_add_tag(&e.comment, "ENCODER", "offroad soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x0ff20ad); // fixed serial: reproducible files
    e.dspReady = true;

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    // The headers go on pages of their own, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page))
        if (!writePage(out.get(), page)) return false;

    const size_t frames = audio.samples.size() / size_t(audio.channels);
    for (size_t at = 0; at < frames; at += kBlockFrames) {
        // The last block may be shorter: 10000 frames go in as 4096, 4096 and 1808.
        const int n = int(std::min<size_t>(kBlockFrames, frames - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        // Splits interleaved samples into one array per channel. In stereo, with at = 4096, i = 1
        // and ch = 1, it reads sample 4097 * 2 + 1 = 8195.
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < audio.channels; ++ch)
                buffer[ch][i] = std::clamp(
                    audio.samples[(at + size_t(i)) * size_t(audio.channels) + size_t(ch)], -1.0f,
                    1.0f);
        vorbis_analysis_wrote(&e.dsp, n);
        if (!drain(e, out.get())) return false;
    }
    // The encoder holds back recent samples until it knows no more will follow, so another drain
    // is needed after this.
    vorbis_analysis_wrote(&e.dsp, 0); // end of stream
    if (!drain(e, out.get())) return false;
    while (ogg_stream_flush(&e.stream, &page))
        if (!writePage(out.get(), page)) return false;
    // Forces buffered bytes out now, so that a late write error still reaches the return value.
    return std::fflush(out.get()) == 0;
}

} // namespace soundgen
