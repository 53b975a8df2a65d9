// Test fixture: Ogg Vorbis files written with libvorbisenc.
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Writes an Ogg Vorbis file of a sine tone.
inline bool write_test_ogg(const std::string& path, double seconds, int channels, long rate) {
    // The file is opened before the encoder is set up, so the failure path below only has to close
    // it.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Quality 0.3 on the VBR scale; a nonzero result means the encoder refused this channel count
    // or rate.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet op;

    ogg_packet header, header_comment, header_code;
    // The three Vorbis header packets must come first, and the flush puts them on pages of their
    // own ahead of any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comment, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comment);
    ogg_stream_packetin(&os, &header_code);
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, out);
        std::fwrite(og.body, 1, og.body_len, out);
    }

    // Frames are truncated: 0.5 s at 44100 Hz gives 22050, written as 21 chunks of 1024 and one of
    // 546.
    long frames = static_cast<long>(seconds * rate);
    long done = 0;
    bool end = false;
    while (!end) {
        // Once every frame is written, n drops to zero or below and wrote(0) marks the end of the
        // stream.
        long n = std::min(1024L, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // A 440 Hz sine at half amplitude, the same sample on every channel.
                float v = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * (done + i) / rate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = v;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // The loop ends after the page carrying the end-of-stream flag is written.
                while (!end && ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, og.header_len, out);
                    std::fwrite(og.body, 1, og.body_len, out);
                    if (ogg_page_eos(&og)) end = true;
                }
            }
        }
    }
    // The encoder states are cleared in the reverse order of their setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}
