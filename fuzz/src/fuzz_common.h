// What every fuzz target shares: the process's temporary start folder, the
// input written there as the file a reader opens, and one reader call with
// the program's end caught.
//
// The start folder is made once per process under $TMPDIR and is also
// $HOME; each target points its program's start folder at it after the
// state reset, so the files a reader looks for lie inside it. The working
// folder stays where it was: libFuzzer's own paths may be relative to it. Message boxes and
// requesters are scripted (boxes take their default answer, requesters
// cancel unless a path is queued), the clock is the test clock, and
// runtime_end returns into fuzz_call instead of ending the process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The start folder, ending with "/"; made on the first call.
const std::string& fuzz_start_dir();
// Writes the input to start folder + relative (folders above it made) and
// returns the whole path.
std::string fuzz_write_input(const std::string& relative, const std::uint8_t* data, std::size_t size);
// A small opaque PNG at start folder + relative, for readers that load the
// pictures a file names.
void fuzz_write_picture(const std::string& relative);

// Runs one reader with a fresh dialog script; a runtime_end inside it ends
// the call, not the process.
void fuzz_call(void (*reader)(void* context), void* context);

template <typename F>
void fuzz_call(F&& reader) {
    fuzz_call([](void* f) { (*static_cast<F*>(f))(); }, &reader);
}
