// Numbered text files, read and written through our own buffers on a POSIX
// descriptor. Lines are split here, not by stdio, so that LF, CR and CR LF
// all end a line and a CR LF cut by the buffer's edge is still one line end.
#include "platform/files.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files_local.h"
#include "handles.h"
#include "platform/testing.h"

namespace {

constexpr std::size_t least_read_bytes = 4 * 1024;
constexpr std::size_t read_buffer_bytes = 128 * 1024;
constexpr std::size_t write_buffer_bytes = 64 * 1024;

struct pf_file {
    int fd = -1;
    bool writable = false;  // opened by file_open_new or file_open_update
    std::int64_t position = 0;  // file offset of the next byte read or written
    // Read-ahead: bytes [read_start, read_end) of read_buffer lie at position.
    std::vector<char> read_buffer;
    // Size of the first fill: the file's size at the open and one byte
    // more, within least_read_bytes and read_buffer_bytes, so that a small
    // file is not read through a large buffer that has to be cleared first.
    std::size_t first_read = read_buffer_bytes;
    std::size_t read_start = 0;
    std::size_t read_end = 0;
    // Pending writes: they belong at position - write_buffer.size().
    std::string write_buffer;
    // Index of the first LF and of the first CR at or after read_start
    // (read_end when there is none), kept from line to line, so that a file
    // with one kind of line end is not searched to the buffer's end for the
    // other kind on every line.
    std::size_t next_lf = 0;
    std::size_t next_cr = 0;
    bool line_ends_known = false;
    // A line cut by the buffer's edge, put together for file_read_line_view.
    std::string line_pieces;
    bool read_failed = false;  // a read error or a write that could not land
    bool write_failed = false;  // some write could not land: nothing to commit
    // file_open_replacement: the part file written and the file whose place
    // it takes at file_commit; both empty for every other file.
    std::string part_path;
    std::string replaced_path;
};

bool flush_writes(pf_file& f);
void release_file(pf_file& f);

// Files left open when the process ends normally still get their writes.
struct file_table {
    pf_registry<pf_file> registry{{}, pf_auto_base, release_file};
    // The largest read buffer of a released file, for the next file read:
    // a map load opens a definition file for every few objects, and a
    // fresh buffer would be allocated and cleared for each.
    std::vector<char> spare_read_buffer;
    bool fail_next_write = false;  // file_test_fail_next_write
    std::string fail_replaced_path;  // file_test_fail_next_write_to: only this file's
    ~file_table() { registry_clear(registry); }
};

file_table& file_state() {
    static file_table table;
    return table;
}

pf_registry<pf_file>& files() { return file_state().registry; }

void release_file(pf_file& f) {
    flush_writes(f);
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    // A replacement released without its commit is abandoned: the old file
    // was never touched, and the half-made one goes.
    if (!f.part_path.empty()) ::unlink(f.part_path.c_str());
    f.part_path.clear();
    std::vector<char>& spare = file_state().spare_read_buffer;
    if (f.read_buffer.size() > spare.size()) spare.swap(f.read_buffer);
}

bool flush_writes(pf_file& f) {
    if (f.write_buffer.empty()) return true;
    std::int64_t at = f.position - static_cast<std::int64_t>(f.write_buffer.size());
    const char* data = f.write_buffer.data();
    std::size_t left = f.write_buffer.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n;
        if (file_state().fail_next_write &&
            (file_state().fail_replaced_path.empty() || file_state().fail_replaced_path == f.replaced_path)) {
            file_state().fail_next_write = false;
            file_state().fail_replaced_path.clear();
            errno = ENOSPC;
            n = -1;
        } else {
            n = ::pwrite(f.fd, data, left, at);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            f.write_failed = true;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
        at += n;
    }
    f.write_buffer.clear();
    return ok;
}

void drop_read_ahead(pf_file& f) {
    f.read_start = 0;
    f.read_end = 0;
    f.line_ends_known = false;
}

// Fills the empty read buffer from the file; false at the end or on error.
bool refill(pf_file& f) {
    if (f.read_failed) return false;
    if (!flush_writes(f)) {
        f.read_failed = true;
        return false;
    }
    if (f.read_buffer.empty()) {
        std::vector<char>& spare = file_state().spare_read_buffer;
        if (!spare.empty()) f.read_buffer.swap(spare);  // nothing to allocate or clear
        else f.read_buffer.resize(f.first_read);
    } else if (f.read_end == f.read_buffer.size() && f.read_buffer.size() < read_buffer_bytes) {
        // A fill that came back full (the file has grown) takes the whole size.
        f.read_buffer.resize(read_buffer_bytes);
    }
    drop_read_ahead(f);
    for (;;) {
        ssize_t n = ::pread(f.fd, f.read_buffer.data(), f.read_buffer.size(), f.position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            f.read_failed = true;
            return false;
        }
        f.read_end = static_cast<std::size_t>(n);
        return n > 0;
    }
}

bool has_bytes(pf_file& f) { return f.read_start < f.read_end || refill(f); }

void consume(pf_file& f, std::size_t bytes) {
    f.read_start += bytes;
    f.position += static_cast<std::int64_t>(bytes);
}

enum class open_mode { read, create_new, update };

// Opens only regular files: a FIFO or a device named by a data file would
// block the program or be written over. size: the file's size at the open.
int open_regular(const std::string& native, open_mode mode, std::int64_t* size = nullptr) {
    if (native.empty()) return -1;
    struct stat info;
    if (mode == open_mode::read) {
        // Opening for reading changes nothing and, non-blocking, never waits
        // on a FIFO: the open file itself is checked. Reads of a regular
        // file never block, so the flag can stay. A map load opens a
        // definition file for every few objects; this is two system calls
        // where a look at the path first and the flag cleared after took
        // five.
        int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return -1;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return -1;
        }
        if (size) *size = static_cast<std::int64_t>(info.st_size);
        return fd;
    }
    bool exists = ::stat(native.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return -1;
    if (!exists && mode == open_mode::read) return -1;
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode == open_mode::read) flags |= O_RDONLY;
    else flags |= O_RDWR | O_CREAT;
    if (mode == open_mode::create_new) flags |= O_TRUNC;
    int fd = ::open(native.c_str(), flags, 0644);
    if (fd < 0) return -1;
    // Checked again on the open file, in case the path changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (size) *size = static_cast<std::int64_t>(info.st_size);
    return fd;
}

pf_handle file_open(pf_handle number, const std::string& path, open_mode mode) {
    if (!registry_number_ok(number)) return 0;
    std::int64_t size = 0;
    int fd = open_regular(path_native(path), mode, &size);
    if (fd < 0) return 0;
    pf_file f;
    f.fd = fd;
    f.writable = mode != open_mode::read;
    f.first_read = std::clamp(static_cast<std::size_t>(size) + 1, least_read_bytes, read_buffer_bytes);
    pf_handle used = 0;
    if (!registry_add(files(), number, std::move(f), &used)) {
        ::close(fd);
        return 0;
    }
    return registry_result(number, used);
}

pf_file* find(pf_handle file) { return registry_find(files(), file); }

bool write_bytes(pf_file& f, const char* data, std::size_t size) {
    if (!f.writable) return false;
    if (f.read_start < f.read_end) drop_read_ahead(f);
    f.write_buffer.append(data, size);
    f.position += static_cast<std::int64_t>(size);
    if (f.write_buffer.size() >= write_buffer_bytes) return flush_writes(f);
    return true;
}

// Index of the first c at or after from in the read buffer, read_end when none.
std::size_t next_in_buffer(const pf_file& f, char c, std::size_t from) {
    const char* base = f.read_buffer.data();
    const void* at = std::memchr(base + from, c, f.read_end - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - base) : f.read_end;
}

// Consumes the line end at index stop: LF, CR, or CR LF even when the LF
// comes only with the next fill of the buffer.
void pass_line_end(pf_file& f, std::size_t stop) {
    bool cr = f.read_buffer[stop] == '\r';
    consume(f, stop + 1 - f.read_start);
    if (cr && has_bytes(f) && f.read_buffer[f.read_start] == '\n') consume(f, 1);
}

}  // namespace

pf_handle file_open_read(pf_handle number, const std::string& path) {
    return file_open(number, path, open_mode::read);
}

pf_handle file_open_new(pf_handle number, const std::string& path) {
    return file_open(number, path, open_mode::create_new);
}

pf_handle file_open_update(pf_handle number, const std::string& path) {
    return file_open(number, path, open_mode::update);
}

pf_handle file_open_replacement(pf_handle number, const std::string& path) {
    if (!registry_number_ok(number)) return 0;
    std::string target = path_native(path);
    if (target.empty()) return 0;
    struct stat info {};
    // Through a link the file it names is replaced; the link stays a link.
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    bool replaces = ::stat(target.c_str(), &info) == 0;
    if (replaces && !S_ISREG(info.st_mode)) return 0;
    const mode_t old_mode = info.st_mode & 07777;
    std::string part = target + ".part";
    // A part file left behind by an earlier failure goes first: the new one
    // is made afresh, never written through whatever lies under that name.
    struct stat part_info;
    if (::lstat(part.c_str(), &part_info) == 0) {
        if (S_ISDIR(part_info.st_mode) || ::unlink(part.c_str()) != 0) return 0;
    }
    int fd = ::open(part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    if (replaces) ::fchmod(fd, old_mode);
    pf_file f;
    f.fd = fd;
    f.writable = true;
    f.first_read = least_read_bytes;
    f.part_path = part;
    f.replaced_path = target;
    pf_handle used = 0;
    if (!registry_add(files(), number, std::move(f), &used)) {
        ::close(fd);
        ::unlink(part.c_str());
        return 0;
    }
    return registry_result(number, used);
}

// A file system that cannot sync a folder (EINVAL) keeps its names
// without it; any other failure means the new name may not survive.
static bool sync_folder_of(const std::string& path) {
    std::string folder = path_folder_part(path);
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool file_commit(pf_handle file) {
    pf_file* f = find(file);
    if (!f) return false;
    if (f->part_path.empty()) {
        file_release(file);
        return false;
    }
    // Every byte on the disk before the name moves: a crash right after the
    // rename must not leave an empty file where the old one was.
    bool ok = flush_writes(*f) && !f->write_failed && ::fsync(f->fd) == 0;
    if (::close(f->fd) != 0) ok = false;
    f->fd = -1;
    ok = ok && ::rename(f->part_path.c_str(), f->replaced_path.c_str()) == 0;
    if (ok) f->part_path.clear();  // else the release removes it
    // The rename lives in the folder: until the folder is on the disk too,
    // a power cut can bring back the old file (or none) after we said saved.
    ok = ok && sync_folder_of(f->replaced_path);
    registry_remove(files(), file);
    return ok;
}

bool file_handle_valid(pf_handle file) { return find(file) != nullptr; }

std::string_view file_read_line_view(pf_handle file) {
    pf_file* f = find(file);
    if (!f) return {};
    std::string& pieces = f->line_pieces;
    pieces.clear();
    while (has_bytes(*f)) {
        if (!f->line_ends_known) {
            f->next_lf = next_in_buffer(*f, '\n', f->read_start);
            f->next_cr = next_in_buffer(*f, '\r', f->read_start);
            f->line_ends_known = true;
        }
        if (f->next_lf < f->read_start) f->next_lf = next_in_buffer(*f, '\n', f->read_start);
        if (f->next_cr < f->read_start) f->next_cr = next_in_buffer(*f, '\r', f->read_start);
        std::size_t stop = f->next_lf < f->next_cr ? f->next_lf : f->next_cr;
        const char* begin = f->read_buffer.data() + f->read_start;
        std::size_t length = stop - f->read_start;
        if (stop == f->read_end) {
            // No line end in the buffer: keep the piece and read on.
            pieces.append(begin, length);
            consume(*f, length);
            continue;
        }
        // The common case: the whole line lies in the buffer and the buffer
        // is not refilled to look past its line end.
        if (pieces.empty() && stop + 1 < f->read_end) {
            pass_line_end(*f, stop);
            return std::string_view(begin, length);
        }
        pieces.append(begin, length);
        pass_line_end(*f, stop);
        return pieces;
    }
    return pieces;
}

std::string file_read_line(pf_handle file) { return std::string(file_read_line_view(file)); }

bool file_at_end(pf_handle file) {
    pf_file* f = find(file);
    if (!f) return true;  // a reading loop on a failed open must end too
    return !has_bytes(*f);
}

bool file_write_line(pf_handle file, const std::string& text) {
    pf_file* f = find(file);
    if (!f) return false;
    if (!write_bytes(*f, text.data(), text.size())) return false;
    return write_bytes(*f, "\r\n", 2);
}

bool file_write_text(pf_handle file, std::string_view text) {
    pf_file* f = find(file);
    if (!f) return false;
    return write_bytes(*f, text.data(), text.size());
}

std::int64_t file_byte_length(pf_handle file) {
    pf_file* f = find(file);
    if (!f) return 0;
    flush_writes(*f);
    struct stat info;
    if (::fstat(f->fd, &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool file_set_position(pf_handle file, std::int64_t position) {
    pf_file* f = find(file);
    if (!f || position < 0) return false;
    flush_writes(*f);
    drop_read_ahead(*f);
    f->read_failed = false;
    f->position = position;
    return true;
}

std::int64_t file_position(pf_handle file) {
    pf_file* f = find(file);
    return f ? f->position : 0;
}

void file_flush(pf_handle file) {
    pf_file* f = find(file);
    if (f) flush_writes(*f);
}

void file_release(pf_handle file) { registry_remove(files(), file); }

void file_release_all() { registry_clear(files()); }

// Whole-path queries and changes.

bool file_exists(const std::string& path) {
    struct stat info;
    return ::stat(path_native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::int64_t file_size(const std::string& path) {
    struct stat info;
    if (::stat(path_native(path).c_str(), &info) != 0) return -1;
    if (S_ISDIR(info.st_mode)) return -2;
    return static_cast<std::int64_t>(info.st_size);
}

bool file_stamp(const std::string& path, pf_file_stamp& stamp) {
    struct stat info;
    if (::stat(path_native(path).c_str(), &info) != 0) return false;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.time = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.id = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

bool file_stamps_equal(const pf_file_stamp& a, const pf_file_stamp& b) {
    return a.size == b.size && a.time == b.time && a.id == b.id;
}

bool file_delete(const std::string& path) {
    std::string native = path_native(path);
    struct stat info;
    if (::lstat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(native.c_str()) == 0;
}

bool file_same(const std::string& a, const std::string& b) {
    struct stat x, y;
    return !a.empty() && !b.empty() && ::stat(path_native(a).c_str(), &x) == 0 &&
           ::stat(path_native(b).c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

void file_test_fail_next_write() {
    file_state().fail_next_write = true;
    file_state().fail_replaced_path.clear();
}

void file_test_fail_next_write_to(const std::string& path) {
    file_state().fail_next_write = true;
    file_state().fail_replaced_path = path_native(path);
}

std::FILE* file_open_regular_stream(const std::string& native) {
    int fd = open_regular(native, open_mode::read);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

