// Ogg Vorbis encoding and decoding for tandrel-sound (see ogg_file.h).
#include "ogg_file.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace sound {

namespace {

// Writes a page's header and then its body. The result is true only when both are written in full.
bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
               static_cast<size_t>(page.body_len);
}

// Holds every libvorbis and libogg state one encode needs. The destructor releases them in reverse
// order of setup.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set only once analysis, block and stream are all initialised. Until then the destructor
    // clears just the comment and info, which the constructor always sets up.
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
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves every finished block through the bitrate manager into pages on disk.
    bool Drain(std::FILE* file) {
        ogg_packet packet;
        ogg_page page;
        // Each finished block is analysed, then handed to the bitrate manager, which may release
        // zero or more packets. `pageout` writes only pages that are full, so partial pages wait
        // for later calls or the final flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    if (!WritePage(file, page)) return false;
                }
            }
        }
        return true;
    }
};

bool Encode(const StereoBuffer& buffer, float quality, uint32_t serial, std::FILE* file,
            std::string& error) {
    Encoder enc;
    // Sets up two channels at `kSampleRate` in quality-based variable bitrate mode. Anything that
    // fails before `dspReady` is set is released by the destructor alone.
    if (vorbis_encode_init_vbr(&enc.info, 2, kSampleRate, quality) != 0) {
        error = "the Vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "tandrel-sound");
    vorbis_comment_add_tag(&enc.comment, "ARTIST", "wendlow game studio");
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) {
        error = "the Vorbis encoder could not start";
        return false;
    }
    vorbis_block_init(&enc.dsp, &enc.block);
    // The stream serial must fit an `int`, so the top bit is dropped. For example, 0x7A6D0001
    // passes through unchanged.
    ogg_stream_init(&enc.stream, static_cast<int>(serial & 0x7FFFFFFF));
    enc.dspReady = true;

    ogg_packet identification, comments, codebooks;
    // The three header packets are queued in the order the Vorbis format requires: identification,
    // comments, codebooks.
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &identification);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // The audio starts on a fresh page, as the Ogg Vorbis mapping asks.
    while (ogg_stream_flush(&enc.stream, &page) != 0) {
        if (!WritePage(file, page)) {
            error = "writing failed";
            return false;
        }
    }

    constexpr size_t kChunk = 4096;
    // Audio is fed 4096 frames at a time, and pages are drained after each chunk. For example,
    // 10000 frames go in as 4096, 4096 and 1808.
    for (size_t done = 0; done < buffer.Frames(); done += kChunk) {
        const size_t n = std::min(kChunk, buffer.Frames() - done);
        float** input = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        std::copy_n(buffer.left.begin() + static_cast<std::ptrdiff_t>(done), n, input[0]);
        std::copy_n(buffer.right.begin() + static_cast<std::ptrdiff_t>(done), n, input[1]);
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        if (!enc.Drain(file)) {
            error = "writing failed";
            return false;
        }
    }
    // Writing zero frames marks the end of the input. The drain after it releases the last blocks,
    // and the flush writes the final, partly filled page.
    vorbis_analysis_wrote(&enc.dsp, 0);
    if (!enc.Drain(file)) {
        error = "writing failed";
        return false;
    }
    while (ogg_stream_flush(&enc.stream, &page) != 0) {
        if (!WritePage(file, page)) {
            error = "writing failed";
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteOgg(const StereoBuffer& buffer, float quality, uint32_t serial, const std::string& path,
              std::string& error) {
    // Encodes into "PATH.part" and renames it only after success, so a failed run never replaces
    // an existing file at `path`.
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + partial;
        return false;
    }
    bool ok = Encode(buffer, quality, serial, file, error);
    // A `fclose` failure counts only if encoding succeeded. That way an earlier, more specific
    // error message is kept.
    if (std::fclose(file) != 0 && ok) {
        error = "writing failed";
        ok = false;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        if (ec) error = "cannot rename " + partial + ": " + ec.message();
        // The ".part" file is removed on any failure. The same error code is reused here, and a
        // failed removal is ignored.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

bool ReadOgg(const std::string& path, DecodedOgg& decoded, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = path + " is not an Ogg Vorbis file";
        return false;
    }
    // Index -1 asks for the info of the current section. Rate and channel count are taken from it
    // once.
    const vorbis_info* info = ov_info(&vf, -1);
    decoded.rate = static_cast<int>(info->rate);
    decoded.channels = info->channels;
    decoded.samples = StereoBuffer();
    bool ok = true;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Each call returns up to 4096 frames per channel. 0 means the end of the stream, and a
        // negative value means a decode error.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            error = path + " has a damaged stream";
            ok = false;
            break;
        }
        for (long i = 0; i < n; ++i) {
            decoded.samples.left.push_back(pcm[0][i]);
            // Mono audio is copied into both left and right. With more than two channels, only the
            // first two are kept.
            decoded.samples.right.push_back(pcm[info->channels > 1 ? 1 : 0][i]);
        }
    }
    // Clears the decoder on both the normal end and the error path.
    ov_clear(&vf);
    return ok;
}

}  // namespace sound
