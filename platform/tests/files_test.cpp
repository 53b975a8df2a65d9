/*
 * Tests the platform file layer through its numbered handles: reading lines that end in LF, CR or
 * CR LF, writing lines with CR LF, the open modes, fixed and automatic handle numbers, whole-path
 * helpers, file stamps, replacing a file through a part file, and the registry shared by every
 * numbered family. Each fixture test works in a fresh temporary folder made in SetUp. TearDown
 * releases every open file before that folder is removed. The helpers write and read raw bytes
 * beside the API, so the tests see exactly what lands on disk. Most tests are tables of rows
 * checked in one loop, with the row's name added to each failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../src/handles.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "test_support/read_only_folder.h"

namespace {

class Files : public ::testing::Test {
protected:
    // Ends with a slash, so tests append a bare file name to get a full path.
    std::string dir;

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, which is why it is given the string's own
        // buffer and the string is used afterwards.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/pf_files_XXXXXX";
        // An ASSERT in SetUp stops the test before its body when no folder can be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override {
        // Files are released before the folder is deleted, so buffered writes still land and no
        // file stays open in a folder being removed.
        file_release_all();
        std::filesystem::remove_all(dir);
    }

    // Binary mode keeps every byte as given, CRs included; an existing file of that name is
    // truncated, which lets table rows reuse one name.
    std::string write_raw(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir + name, std::ios::binary);
        out << bytes;
        return dir + name;
    }
    static std::string read_raw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every line until file_at_end, with a bound so a spinning reader fails
    // instead of hanging the test run.
    static std::vector<std::string> read_all(pf_handle f, std::size_t bound = 1000000) {
        std::vector<std::string> lines;
        while (!file_at_end(f) && lines.size() < bound) lines.push_back(file_read_line(f));
        return lines;
    }
};

TEST_F(Files, LineEnds) {
    using lines = std::vector<std::string>;
    struct row {
        const char* name;
        std::string bytes;
        lines expected;
    };
    // Each of LF, CR and CR LF ends one line, and a last line without an end still counts. CR CR
    // LF is a CR end and then a CR LF end, so an empty line lies between; LF CR is two ends,
    // because only a CR followed by an LF pairs up. All other bytes, NUL and invalid sequences
    // included, pass through unchanged.
    const row rows[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"cr", "a\rb\r", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"no final end", "key\r\nvalue", {"key", "value"}},
        {"empty file", "", {}},
        {"one line end", "\r\n", {""}},
        {"empty lines", "\n\n", {"", ""}},
        {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
        {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
        {"bom kept", "\xEF\xBB\xBFkey\r\n", {"\xEF\xBB\xBFkey"}},
        {"utf-8", "\xC3\xA4rger\r\n\xE2\x82\xAC", {"\xC3\xA4rger", "\xE2\x82\xAC"}},
        {"nul byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"invalid utf-8", "\xFF\xFE\xC3\n", {"\xFF\xFE\xC3"}},
    };
    for (const row& r : rows) {
        // Every row writes over the same t.txt, so each iteration opens the new content.
        pf_handle f = file_open_read(pf_auto, write_raw("t.txt", r.bytes));
        ASSERT_NE(f, 0) << r.name;
        EXPECT_EQ(read_all(f), r.expected) << r.name;
        // Past the end, a read gives "" and the end is still reported, so calling again is
        // harmless.
        EXPECT_EQ(file_read_line(f), "") << r.name << ": reading past the end";
        EXPECT_TRUE(file_at_end(f)) << r.name;
        file_release(f);

        // The same lines read in place.
        f = file_open_read(pf_auto, dir + "t.txt");
        lines viewed;
        while (!file_at_end(f) && viewed.size() < 100) viewed.emplace_back(file_read_line_view(f));
        EXPECT_EQ(viewed, r.expected) << r.name << ": read in place";
        EXPECT_TRUE(file_read_line_view(f).empty()) << r.name;
        file_release(f);
    }
    // Handle 0 has nothing open here, so the in-place reader must give an empty view rather than
    // fail.
    EXPECT_TRUE(file_read_line_view(0).empty()) << "no file, no line";
}

// Paired readers take a keyword and then a value; a missing last value must
// read as "" and the loop must end.
TEST_F(Files, PairedReadingStaysInStep) {
    pf_handle f = file_open_read(pf_auto, write_raw("pairs.txt", "A\r\n1\r\nB\r\n2\r\nC\r\n"));
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!file_at_end(f) && pairs.size() < 10) {
        // The key is read in its own statement: if both reads were arguments of one call, C++
        // would leave their order unspecified and the pairs could come out swapped.
        std::string key = file_read_line(f);
        pairs.emplace_back(key, file_read_line(f));
    }
    // The file ends after "C\r\n", so the third value is the read past the end, "", and
    // file_at_end then stops the loop.
    std::vector<std::pair<std::string, std::string>> expected = {{"A", "1"}, {"B", "2"}, {"C", ""}};
    EXPECT_EQ(pairs, expected);
}

// The reader's buffer is a power of two; put a CR LF across every such
// boundary from 256 bytes to 4 MiB and check that each is one line end.
TEST_F(Files, CrLfAcrossTheBufferEdgeIsOneLineEnd) {
    std::string bytes;
    std::vector<std::string> expected;
    // Boundaries run 256, 512, … 4194304, fifteen in all. For 256, cr_at is 255 and bytes is
    // empty, so the line is 255 a's and its CR sits at 255 with the LF at 256; for 512 the bytes
    // so far are 257 long, so a line of 254 b's again puts the CR at 511.
    for (std::size_t boundary = 256; boundary <= (4u << 20); boundary *= 2) {
        std::size_t cr_at = boundary - 1;
        // The letter changes with each line ('a' + index mod 26), so a line split at the wrong
        // place shows up as a mismatch.
        std::string line(cr_at - bytes.size(), static_cast<char>('a' + expected.size() % 26));
        bytes += line + "\r\n";
        expected.push_back(line);
    }
    bytes += "last";
    expected.push_back("last");
    pf_handle f = file_open_read(pf_auto, write_raw("split.txt", bytes));
    std::vector<std::string> got = read_all(f);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
}

TEST_F(Files, CrLineEndsOverManyBuffers) {
    std::string bytes;
    // 50000 CR-ended lines make 488890 bytes; since the last line ends with CR, no empty line
    // follows it.
    for (int i = 0; i < 50000; ++i) bytes += "line" + std::to_string(i) + "\r";
    pf_handle f = file_open_read(pf_auto, write_raw("cr.txt", bytes));
    std::vector<std::string> got = read_all(f);
    ASSERT_EQ(got.size(), 50000u);
    EXPECT_EQ(got[0], "line0");
    EXPECT_EQ(got[49999], "line49999");
}

TEST_F(Files, LineLongerThanTheBuffer) {
    // The line is 3145745 bytes, and its CR LF falls between two other line ends, so both short
    // lines around it must come back whole.
    std::string longline(3 * 1024 * 1024 + 17, 'x');
    pf_handle f = file_open_read(pf_auto, write_raw("long.txt", "a\n" + longline + "\r\nb"));
    EXPECT_EQ(read_all(f), (std::vector<std::string>{"a", longline, "b"}));
}

// The read buffer is sized to the file at the open: a file that grows
// afterwards, before or after the reader reached its old end, is read to
// its new end, and a jump back reads it all again.
TEST_F(Files, AFileThatGrowsAfterTheOpenIsReadToItsNewEnd) {
    auto numbered = [](int from, int count) {
        std::vector<std::string> lines;
        for (int i = from; i < from + count; ++i)
            lines.push_back("line " + std::to_string(i) + std::string(std::size_t(i % 23), '.'));
        return lines;
    };
    struct row {
        const char* name;
        int lines_at_open;
        int read_before;  // lines read before the file grows
        int appended;
    } rows[] = {
        {"small file grown past the whole buffer before any reading", 3, 0, 40000},
        {"small file grown after the reader reached its end", 3, 3, 40000},
        {"empty file grown just past the first fill", 0, 0, 500},
        {"large file grown a little", 40000, 100, 10},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> all = numbered(0, r.lines_at_open);
        std::string bytes;
        for (const std::string& line : all) bytes += line + "\r\n";
        std::string path = write_raw("growing.txt", bytes);

        // The reader opens and reads before the writer exists, so its buffer is sized to the
        // file's old length.
        pf_handle reader = file_open_read(pf_auto, path);
        ASSERT_NE(reader, 0);
        for (int i = 0; i < r.read_before; ++i) ASSERT_EQ(file_read_line(reader), all[std::size_t(i)]);
        pf_handle writer = file_open_update(pf_auto, path);
        // Update mode opens at position 0, so the writer seeks to the byte length to append.
        ASSERT_TRUE(file_set_position(writer, file_byte_length(writer)));
        std::vector<std::string> more = numbered(r.lines_at_open, r.appended);
        for (const std::string& line : more) file_write_line(writer, line);
        // Releasing the writer flushes its lines to disk before the reader continues.
        file_release(writer);
        all.insert(all.end(), more.begin(), more.end());

        // The reader continues from where it stopped, through the appended lines to the new end.
        EXPECT_EQ(read_all(reader), std::vector<std::string>(all.begin() + r.read_before, all.end()));
        // Jumping back to 0 must read the grown file in full, not stop at the length seen at the
        // open.
        ASSERT_TRUE(file_set_position(reader, 0));
        EXPECT_EQ(read_all(reader), all);
        file_release(reader);
    }
}

TEST_F(Files, BinaryContentEnds) {
    // A fixed seed makes the 2 MiB of noise the same in every run.
    std::mt19937 noise(7);
    std::string bytes(2 * 1024 * 1024, '\0');
    for (char& c : bytes) c = static_cast<char>(noise());
    pf_handle f = file_open_read(pf_auto, write_raw("noise.bin", bytes));
    // Each line read consumes at least one byte, so more lines than bytes would mean a reader that
    // spins; the bound stops it one past that.
    std::vector<std::string> lines = read_all(f, bytes.size() + 1);
    EXPECT_TRUE(file_at_end(f));
    std::size_t total = 0;
    for (const std::string& line : lines) total += line.size();
    // The total of line lengths can't exceed the file, since line ends are dropped and no byte is
    // given twice.
    EXPECT_LE(total, bytes.size());
    EXPECT_LE(lines.size(), bytes.size());
}

// /proc/self/mem is a regular file whose first page cannot be read: a real
// read error, after which the reader must report the end.
TEST_F(Files, ReadErrorEndsTheFile) {
    pf_handle f = file_open_read(pf_auto, "/proc/self/mem");
    // Some environments refuse to open it at all; the test is skipped then rather than failed.
    if (!f) GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    EXPECT_EQ(file_read_line(f), "");
    EXPECT_TRUE(file_at_end(f));
}

TEST_F(Files, WritingUsesCrLf) {
    std::string path = dir + "out.txt";
    pf_handle f = file_open_new(pf_auto, path);
    ASSERT_NE(f, 0);
    EXPECT_TRUE(file_write_line(f, "WORLD_VIEW_W"));
    // file_write_text adds no line end, so the following empty write_line only ends that line,
    // giving "640\r\n".
    EXPECT_TRUE(file_write_text(f, "640"));
    EXPECT_TRUE(file_write_line(f, ""));
    EXPECT_TRUE(file_write_line(f, "\xC3\xA4"));
    file_release(f);
    EXPECT_EQ(read_raw(path), "WORLD_VIEW_W\r\n640\r\n\xC3\xA4\r\n");
}

TEST_F(Files, OpenNewEmptiesAndOpenUpdateKeeps) {
    std::string path = write_raw("log.txt", "old line\r\n");
    pf_handle f = file_open_update(pf_auto, path);
    ASSERT_NE(f, 0);
    EXPECT_EQ(file_position(f), 0);
    // "old line\r\n" is 10 bytes.
    EXPECT_EQ(file_byte_length(f), 10);
    // Appending: seek to the end first.
    EXPECT_TRUE(file_set_position(f, file_byte_length(f)));
    file_write_line(f, "new line");
    // 10 old bytes plus "new line\r\n" make 20, though the new line may still sit in the write
    // buffer.
    EXPECT_EQ(file_byte_length(f), 20);  // counts what is still buffered
    // The position is set back to 0 before reading what was just written.
    EXPECT_TRUE(file_set_position(f, 0));
    EXPECT_EQ(read_all(f), (std::vector<std::string>{"old line", "new line"}));
    file_release(f);
    EXPECT_EQ(read_raw(path), "old line\r\nnew line\r\n");

    // file_open_new on an existing path truncates it to zero bytes.
    f = file_open_new(pf_auto, path);
    ASSERT_NE(f, 0);
    EXPECT_EQ(file_byte_length(f), 0);
    EXPECT_TRUE(file_at_end(f));
    file_release(f);
    EXPECT_EQ(read_raw(path), "");

    // Update mode creates a missing file rather than failing.
    pf_handle created = file_open_update(pf_auto, dir + "fresh.txt");
    EXPECT_NE(created, 0);
    EXPECT_TRUE(file_exists(dir + "fresh.txt"));
}

TEST_F(Files, WritingAfterReadingLandsAtTheReadPosition) {
    std::string path = write_raw("mix.txt", "one\r\ntwo\r\nthree\r\n");
    pf_handle f = file_open_update(pf_auto, path);
    EXPECT_EQ(file_read_line(f), "one");
    // "one\r\n" is five bytes, so the read leaves the position at 5.
    EXPECT_EQ(file_position(f), 5);
    // The three letters overwrite bytes 5 to 7, "two", in place; the read then resumes at 8, the
    // CR LF, so the next line is "".
    file_write_text(f, "TWO");
    EXPECT_EQ(file_read_line(f), "");  // the rest of "two"'s line: just its end
    EXPECT_EQ(file_read_line(f), "three");
    file_release(f);
    EXPECT_EQ(read_raw(path), "one\r\nTWO\r\nthree\r\n");
}

TEST_F(Files, FilesOpenedForReadingRefuseWrites) {
    std::string path = write_raw("settings.ini", "KEY\r\n");
    pf_handle f = file_open_read(pf_auto, path);
    // Both writes are refused on a read handle, and the read position stays at the start.
    EXPECT_FALSE(file_write_line(f, "X"));
    EXPECT_FALSE(file_write_text(f, "X"));
    EXPECT_EQ(file_read_line(f), "KEY");
    file_release(f);
    EXPECT_EQ(read_raw(path), "KEY\r\n");
}

TEST_F(Files, FlushMakesWritesVisible) {
    std::string path = dir + "flush.txt";
    pf_handle f = file_open_new(pf_auto, path);
    file_write_line(f, "ERROR 7");
    // Flushing without releasing puts the bytes on disk; TearDown releases the handle later.
    file_flush(f);
    EXPECT_EQ(read_raw(path), "ERROR 7\r\n");
}

TEST_F(Files, OpeningFails) {
    mkdir((dir + "folder").c_str(), 0755);
    std::string fifo = dir + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct row {
        const char* name;
        pf_handle result;
    };
    // Every open call runs while the array is built, before any check; each failure returns 0.
    const row rows[] = {
        {"read missing", file_open_read(pf_auto, dir + "missing.txt")},
        {"read empty path", file_open_read(pf_auto, "")},
        {"read folder", file_open_read(pf_auto, dir + "folder")},
        {"read fifo", file_open_read(pf_auto, fifo)},
        {"new fifo", file_open_new(pf_auto, fifo)},
        {"update fifo", file_open_update(pf_auto, fifo)},
        {"new empty path", file_open_new(pf_auto, "")},
        {"new in missing folder", file_open_new(pf_auto, dir + "no/such.txt")},
        {"new on folder", file_open_new(pf_auto, dir + "folder")},
        {"negative fixed number", file_open_new(-5, dir + "x.txt")},
        {"fixed number in the automatic range", file_open_new(pf_auto_base, dir + "x.txt")},
    };
    for (const row& r : rows) EXPECT_EQ(r.result, 0) << r.name;
}

TEST_F(Files, BackslashesInPathsAreSeparators) {
    mkdir((dir + "sub").c_str(), 0755);
    write_raw("sub/a.txt", "hello\r\n");
    std::string windows_path = dir + "sub\\a.txt";
    pf_handle f = file_open_read(pf_auto, windows_path);
    ASSERT_NE(f, 0);
    EXPECT_EQ(file_read_line(f), "hello");
    EXPECT_TRUE(file_exists(windows_path));
    // "hello\r\n" is 7 bytes, found through the backslash spelling.
    EXPECT_EQ(file_size(windows_path), 7);
}

TEST_F(Files, FixedNumberZeroIsAFileNotAFailure) {
    std::string path = write_raw("ini.ini", "KEY\r\nVALUE\r\n");
    // The open used number 0, yet the result is nonzero, so a success with fixed 0 never reads
    // like the 0 of a failure.
    pf_handle result = file_open_read(0, path);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(file_handle_valid(0));
    EXPECT_EQ(file_read_line(0), "KEY");
    file_release(0);
    EXPECT_FALSE(file_handle_valid(0));
}

TEST_F(Files, FixedNumberInUseNamesTheNewFile) {
    std::string first = dir + "first.txt";
    // Still buffered when number 7 is reopened: the old file must be flushed and closed before the
    // number names the new one.
    EXPECT_EQ(file_open_new(7, first), 7);
    file_write_line(7, "kept");  // still buffered: the replacement must flush it
    std::string second = write_raw("second.txt", "second\r\n");
    EXPECT_EQ(file_open_read(7, second), 7);
    EXPECT_EQ(file_read_line(7), "second");
    EXPECT_EQ(read_raw(first), "kept\r\n");
}

TEST_F(Files, AutomaticNumbersAreNeverReused) {
    std::string path = write_raw("a.txt", "x");
    pf_handle a = file_open_read(pf_auto, path);
    pf_handle b = file_open_read(pf_auto, path);
    // Automatic numbers start at pf_auto_base, above every fixed number.
    EXPECT_GE(a, pf_auto_base);
    EXPECT_NE(a, b);
    file_release(a);
    file_release_all();
    // After a release and a release_all, the next automatic number differs from both earlier ones,
    // so a stale handle never names a newer file.
    pf_handle c = file_open_read(pf_auto, path);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(file_handle_valid(a));
    EXPECT_TRUE(file_handle_valid(c));
}

TEST_F(Files, UnknownNumbersDoNothing) {
    // 0 and 12 are unopened fixed numbers here, the next one is an automatic number never given
    // out, pf_auto is the request value itself, and -7 is out of range.
    for (pf_handle n : {pf_handle{0}, pf_handle{12}, pf_auto_base + 999999, pf_auto, pf_handle{-7}}) {
        EXPECT_FALSE(file_handle_valid(n));
        EXPECT_EQ(file_read_line(n), "");
        // file_at_end must report true for an unknown handle, or a loop like read_all would spin
        // on it.
        EXPECT_TRUE(file_at_end(n)) << "a reading loop on " << n << " would never end";
        EXPECT_FALSE(file_write_line(n, "x"));
        EXPECT_FALSE(file_write_text(n, "x"));
        EXPECT_EQ(file_byte_length(n), 0);
        EXPECT_EQ(file_position(n), 0);
        EXPECT_FALSE(file_set_position(n, 0));
        file_flush(n);
        file_release(n);
    }
}

TEST_F(Files, ReleaseAllFlushesAndCloses) {
    std::string path = dir + "all.txt";
    pf_handle f = file_open_new(pf_auto, path);
    file_write_line(f, "last words");
    file_release_all();
    EXPECT_FALSE(file_handle_valid(f));
    EXPECT_EQ(read_raw(path), "last words\r\n");
}

TEST_F(Files, WholePathHelpers) {
    std::string file = write_raw("data.bin", "12345");
    mkdir((dir + "folder").c_str(), 0755);
    EXPECT_TRUE(file_exists(file));
    EXPECT_FALSE(file_exists(dir + "folder"));
    EXPECT_FALSE(file_exists(dir + "missing"));
    EXPECT_EQ(file_size(file), 5);
    // file_size tells a missing path (-1) from a folder (-2).
    EXPECT_EQ(file_size(dir + "missing"), -1);
    EXPECT_EQ(file_size(dir + "folder"), -2);

    write_raw("copy.bin", "fresh");
    // file_delete refuses a folder and leaves it in place.
    EXPECT_FALSE(file_delete(dir + "folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "folder"));
    EXPECT_TRUE(file_delete(dir + "copy.bin"));
    EXPECT_FALSE(file_exists(dir + "copy.bin"));
    // A second delete of the same file reports false, because nothing is left to delete.
    EXPECT_FALSE(file_delete(dir + "copy.bin"));
}

// A stamp tells states of a file apart without reading it; in one tick of
// the file system's clock a rewrite of the same size looks unchanged, a
// replacement by rename does not.
TEST_F(Files, StampsTellChangedFilesApart) {
    const std::string path = write_raw("def.ovra", "abc");
    pf_file_stamp first;
    ASSERT_TRUE(file_stamp(path, first));
    // The stamp's size is the file's byte count, 3 for "abc".
    EXPECT_EQ(first.size, 3);
    pf_file_stamp again;
    ASSERT_TRUE(file_stamp(path, again));
    EXPECT_TRUE(file_stamps_equal(first, again));

    const struct {
        const char* name;
        std::string content;
        bool by_rename;
    } changes[] = {{"longer", "abcd", false}, {"replaced by rename, same size", "xyz", true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // The stamp is taken again before each change, since the previous row already altered the
        // file.
        ASSERT_TRUE(file_stamp(path, first));
        if (change.by_rename) {
            write_raw("def.ovra.part", change.content);
            // The new content is written under a part name and renamed over the old one, so it
            // stays at 3 bytes.
            std::filesystem::rename(path + ".part", path);
        } else {
            write_raw("def.ovra", change.content);
        }
        pf_file_stamp now;
        ASSERT_TRUE(file_stamp(path, now));
        EXPECT_FALSE(file_stamps_equal(first, now));
    }

    pf_file_stamp missing;
    EXPECT_FALSE(file_stamp(dir + "missing", missing));
    // The folder path without its slash, joined by a backslash, reaches the same file.
    EXPECT_TRUE(file_stamp(dir.substr(0, dir.size() - 1) + "\\def.ovra", missing)) << "backslashes separate folders";
}

// Writes the lines through file_open_replacement; how it ends: "commit",
// "full disk" (the next write fails, then commit) or "abandon" (released
// without commit). The commit's result.
bool replace_file(const std::string& path, const std::vector<std::string>& lines, const std::string& ending) {
    // EXPECT inside a helper still records a failure in the calling test.
    pf_handle f = file_open_replacement(pf_auto, path);
    EXPECT_NE(f, 0) << path;
    // The failure is armed before any line is written, so the first write into the replacement
    // fails.
    if (ending == "full disk") file_test_fail_next_write();
    for (const std::string& line : lines) file_write_line(f, line);
    if (ending == "abandon") {
        file_release(f);
        // Released without file_commit: no result to return, so false stands for not committed.
        return false;
    }
    return file_commit(f);
}

TEST_F(Files, AReplacementTakesTheFilesPlaceOnlyWhenComplete) {
    // 102400 bytes, so the line reaches the disk before the commit and the failure is met there.
    const std::string long_line(100 * 1024, 'x');  // past the write buffer: written before the commit
    const struct {
        const char* name;
        std::string old;  // "" for no old file
        std::vector<std::string> lines;
        std::string ending;
        bool committed;
        std::string after;
    } rows[] = {
        {"a new file", "", {"a", "b"}, "commit", true, "a\r\nb\r\n"},
        {"over a longer file", "old line one\r\nold line two\r\n", {"new"}, "commit", true, "new\r\n"},
        {"nothing written", "old\r\n", {}, "commit", true, ""},
        {"a disk that fills up", "old\r\n", {"new"}, "full disk", false, "old\r\n"},
        {"a disk that fills up in a long file", "old\r\n", {long_line, "tail"}, "full disk", false, "old\r\n"},
        {"a disk that fills up, no old file", "", {"new"}, "full disk", false, "<none>"},
        {"released without commit", "old\r\n", {"new"}, "abandon", false, "old\r\n"},
    };
    for (const auto& r : rows) {
        const std::string path = dir + "out.txt";
        // Each row starts without out.txt; rows that need an old file write it next.
        std::filesystem::remove(path);
        if (!r.old.empty()) write_raw("out.txt", r.old);
        EXPECT_EQ(replace_file(path, r.lines, r.ending), r.committed) << r.name;
        EXPECT_EQ(std::filesystem::exists(path) ? read_raw(path) : "<none>", r.after) << r.name;
        // In no ending, committed or not, may a part file stay behind.
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << r.name;
    }
    // The last full-disk row armed a failure; this commit succeeding shows it was used up.
    EXPECT_TRUE(replace_file(dir + "after.txt", {"x"}, "commit")) << "a failed write does not stay armed";
}

TEST_F(Files, AReplacementKeepsLinksAndPermissions) {
    write_raw("real.txt", "old\r\n");
    ASSERT_EQ(::chmod((dir + "real.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir + "real.txt", dir + "link.txt");
    // Committing through the link writes the link's target and keeps its 0600 mode.
    EXPECT_TRUE(replace_file(dir + "link.txt", {"new"}, "commit"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.txt")) << "the link stays a link";
    EXPECT_EQ(read_raw(dir + "real.txt"), "new\r\n");
    struct stat info;
    ASSERT_EQ(::stat((dir + "real.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A part file left behind earlier, or a link under its name, is no
    // place to write through.
    write_raw("victim.txt", "untouched");
    // A link sits under the name the replacement would use for its part file; commit must not
    // write through it into victim.txt.
    std::filesystem::create_symlink(dir + "victim.txt", dir + "real.txt.part");
    EXPECT_TRUE(replace_file(dir + "real.txt", {"newer"}, "commit"));
    EXPECT_EQ(read_raw(dir + "real.txt"), "newer\r\n");
    EXPECT_EQ(read_raw(dir + "victim.txt"), "untouched");
}

TEST_F(Files, AReplacementThatCannotStartLeavesEverythingAsItWas) {
    mkdir((dir + "folder").c_str(), 0755);
    write_raw("kept.txt", "old\r\n");
    // A folder under the part file's name blocks the start for kept.txt.
    std::filesystem::create_directories(dir + "kept.txt.part");
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        {"empty path", ""},
        {"missing folder", dir + "no/such.txt"},
        {"a folder in the file's place", dir + "folder"},
        {"a folder in the part file's place", dir + "kept.txt"},
    };
    for (const auto& r : rows) EXPECT_EQ(file_open_replacement(pf_auto, r.path), 0) << r.name;
    EXPECT_EQ(read_raw(dir + "kept.txt"), "old\r\n");
    // No folder is created on the way to a missing path.
    EXPECT_FALSE(std::filesystem::exists(dir + "no"));

    mkdir((dir + "locked").c_str(), 0755);
    write_raw("locked/old.txt", "old\r\n");
    {
        // Within this block the folder is locked by read_only_folder, so no part file can be made
        // next to old.txt.
        read_only_folder locked(dir + "locked");
        EXPECT_EQ(file_open_replacement(pf_auto, dir + "locked/old.txt"), 0) << "a read-only folder";
    }
    EXPECT_EQ(read_raw(dir + "locked/old.txt"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "locked/old.txt.part"));
}

TEST_F(Files, SameFileWhateverTheSpelling) {
    write_raw("a.txt", "a");
    write_raw("b.txt", "a");
    mkdir((dir + "sub").c_str(), 0755);
    std::filesystem::create_symlink(dir + "a.txt", dir + "sub/link.txt");
    std::filesystem::create_hard_link(dir + "a.txt", dir + "hard.txt");
    const std::string cwd = std::filesystem::current_path().string();
    // Working from sub makes "../a.txt" and "link.txt" relative to it; the old folder is restored
    // at the end.
    std::filesystem::current_path(dir + "sub");
    const struct {
        const char* name;
        std::string a, b;
        bool same;
    } rows[] = {
        {"relative and absolute", "../a.txt", dir + "a.txt", true},
        {"through a link", "link.txt", dir + "a.txt", true},
        {"a hard link", dir + "hard.txt", "../a.txt", true},
        {"with a folder step", dir + "sub/../a.txt", dir + "a.txt", true},
        {"backslashes", "..\\a.txt", dir + "a.txt", true},
        {"equal content, other file", dir + "b.txt", dir + "a.txt", false},
        {"a missing file", dir + "c.txt", dir + "c.txt", false},
        {"empty paths", "", "", false},
    };
    for (const auto& r : rows) EXPECT_EQ(file_same(r.a, r.b), r.same) << r.name;
    std::filesystem::current_path(cwd);
}

// The registry that every numbered family shares.
struct thing {
    int value = 0;
};
// The values 1, 10 and 100 make the running sum show which objects were released.
int released_values = 0;
void release_thing(thing& t) { released_values += t.value; }

TEST(NumberedObjects, RegistryRules) {
    // The objects start empty, automatic numbers start at pf_auto_base, and release_thing runs on
    // each released object.
    pf_registry<thing> r{{}, pf_auto_base, release_thing};
    released_values = 0;
    // Starts at -99, so the check shows registry_add wrote the number it used.
    pf_handle used = -99;

    ASSERT_NE(registry_add(r, 0, thing{1}, &used), nullptr);
    EXPECT_EQ(used, 0);
    EXPECT_NE(registry_result(0, used), 0) << "fixed 0 must not look like a failure";
    EXPECT_EQ(registry_find(r, 0)->value, 1);

    ASSERT_NE(registry_add(r, pf_auto, thing{10}, &used), nullptr);
    EXPECT_EQ(used, pf_auto_base);
    EXPECT_EQ(registry_result(pf_auto, used), pf_auto_base);
    pf_handle first_auto = used;

    ASSERT_NE(registry_add(r, 0, thing{100}, &used), nullptr);
    // Adding again under fixed 0 released the value-1 object it replaced.
    EXPECT_EQ(released_values, 1) << "the replaced object is released";
    EXPECT_EQ(registry_find(r, 0)->value, 100);

    // Fixed numbers may not lie in the automatic range nor be negative; both adds fail with
    // nullptr.
    EXPECT_EQ(registry_add(r, pf_auto_base, thing{5}, &used), nullptr);
    EXPECT_EQ(registry_add(r, -2, thing{5}, &used), nullptr);
    EXPECT_EQ(registry_result(pf_fixed_max, pf_fixed_max), pf_fixed_max);

    EXPECT_FALSE(registry_remove(r, 12345));
    EXPECT_EQ(registry_find(r, 12345), nullptr);
    EXPECT_TRUE(registry_remove(r, first_auto));
    // 1 from the replaced object plus 10 from the removed automatic one.
    EXPECT_EQ(released_values, 11);
    registry_clear(r);
    // The clear releases the remaining value-100 object: 11 + 100 = 111.
    EXPECT_EQ(released_values, 111);
    EXPECT_TRUE(r.objects.empty());

    registry_add(r, pf_auto, thing{0}, &used);
    EXPECT_GT(used, first_auto) << "automatic numbers go on counting after a clear";
}

// Dropped records leave their storage for the next ones: a record added
// into kept storage is the new object alone, and a dropped number stays
// unknown.
TEST(NumberedObjects, KeptStorageHoldsOnlyTheNewRecord) {
    pf_registry<thing> r{{}, pf_auto_base, release_thing};
    released_values = 0;
    std::vector<pf_handle> numbers;
    for (int i = 1; i <= 100; ++i) {
        pf_handle used = 0;
        registry_add(r, pf_auto, thing{i}, &used);
        numbers.push_back(used);
    }
    for (pf_handle n : numbers) EXPECT_TRUE(registry_remove(r, n));
    // 1 + 2 + … + 100 = 5050, so each record was released exactly once.
    EXPECT_EQ(released_values, 5050) << "each released once";
    for (pf_handle n : numbers) EXPECT_EQ(registry_find(r, n), nullptr);

    pf_handle used = 0;
    ASSERT_NE(registry_add(r, 7, thing{1000}, &used), nullptr);
    ASSERT_NE(registry_add(r, pf_auto, thing{2000}, &used), nullptr);
    EXPECT_EQ(registry_find(r, 7)->value, 1000);
    EXPECT_EQ(registry_find(r, used)->value, 2000);
    // Only the two live records remain in objects, whatever the 100 removed ones left.
    EXPECT_EQ(r.objects.size(), 2u);
    for (pf_handle n : numbers) EXPECT_EQ(registry_find(r, n), nullptr);
    registry_clear(r);
    // The clear releases 1000 and 2000 on top of 5050.
    EXPECT_EQ(released_values, 5050 + 3000);
}

}  // namespace
