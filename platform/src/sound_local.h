// Pieces of the sound family that only its own units share: the mixer's
// format, opening an Ogg Vorbis file, and the reader of a sound that
// streams from its file (sound_stream.cpp) while sound.cpp keeps the
// numbers, channels and the recorder.
#pragma once
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>

struct mixer_format {
    int frequency;
    Uint16 format;
    int channels;
};

// An Ogg Vorbis file opened for decoding, with the layout of its first
// link. Only regular files open (a FIFO named by a map would block). On
// false nothing is left open; on true ov_clear closes the file.
bool ogg_open_file(const std::string& native, OggVorbis_File& vf, int& channels, long& rate);

// A streamed sound: its file stays open and is decoded a small buffer at a
// time on the mixer's thread while it plays, so its length costs no memory.
// The mixer has one music stream, so one streamed sound plays at a time.
struct sound_stream;
sound_stream* stream_open(const std::string& native, const mixer_format& mixer);
// Stops it first when it is the one that plays.
void stream_close(sound_stream* s);
// From its beginning, as the one that plays (whatever played stops).
// volume is the mixer's 0..MIX_MAX_VOLUME.
bool stream_start(sound_stream* s, bool loop, int volume);
// Stops it when it is the one that plays.
void stream_halt(sound_stream* s);
// It is the one that plays and has not reached its end.
bool stream_playing(const sound_stream* s);
// Before the device closes: nothing plays and the mixer no longer calls us.
void stream_detach();
