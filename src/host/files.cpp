#include "host/files.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/console.h"
#include "host/fd_write.h"

const char* file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

void file_report_refused(const std::string& name, mode_t mode) {
    con.print("%s is %s, not a regular file: not opened\n", name.c_str(), file_kind(mode));
}

namespace {

FileOpen refuse(const std::string& path, mode_t mode, bool report) {
    if (report) file_report_refused(path, mode);
    FileOpen r;
    r.refused = true;
    r.mode = mode;
    r.error = EINVAL;
    return r;
}

// The name looked at before any open, so that a FIFO or a device is never opened at
// all: false when it is there and no regular file.
bool looks_regular(const std::string& path, mode_t& mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;  // missing (or unreadable): the open tells
    mode = st.st_mode;
    return S_ISREG(st.st_mode);
}

// After the open (the name may have changed in between): the descriptor is a regular
// file, and reads and writes on it wait as usual.
FileOpen checked(int fd, const std::string& path, bool report) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        FileOpen r;
        r.error = errno;
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(path, st.st_mode, report);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileOpen r;
    r.fd = fd;
    return r;
}

}  // namespace

FileOpen file_open_read(const std::string& path, bool report) {
    mode_t mode = 0;
    if (!looks_regular(path, mode)) return refuse(path, mode, report);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        FileOpen r;
        r.error = errno;
        return r;
    }
    return checked(fd, path, report);
}

FileOpen file_open_write(const std::string& path, bool truncate, mode_t mode, bool report) {
    mode_t kind = 0;
    if (!looks_regular(path, kind)) return refuse(path, kind, report);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        // A FIFO without a reader, made after the look, fails this open: refused all the same.
        if (!looks_regular(path, kind)) return refuse(path, kind, report);
        FileOpen r;
        r.error = error;
        return r;
    }
    FileOpen r = checked(fd, path, report);
    if (r && truncate && ::ftruncate(r.fd, 0) != 0) {
        r.error = errno;
        ::close(r.fd);
        r.fd = -1;
    }
    return r;
}

FILE* file_fopen_read(const std::string& path, bool* refused) {
    const FileOpen r = file_open_read(path);
    if (refused) *refused = r.refused;
    if (!r) return nullptr;
    FILE* f = ::fdopen(r.fd, "rb");
    if (!f) ::close(r.fd);
    return f;
}

bool file_is_regular(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return true;
    file_report_refused(path, st.st_mode);
    return false;
}

std::string file_resolve_links(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain of links
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
        if (n <= 0) return p;
        std::string next(target, size_t(n));
        if (next[0] != '/') {
            const size_t slash = p.rfind('/');
            if (slash != std::string::npos) next = p.substr(0, slash + 1) + next;
        }
        p = next;
    }
    return path;  // a loop: opening the name itself fails with ELOOP
}

bool file_read_only(const std::string& path, mode_t mode) {
    if (!(mode & S_IWUSR)) return true;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

std::string file_temp_name(const std::string& real) { return real + ".tmp" + std::to_string(::getpid()); }

FileReplace file_replace(const std::string& path, const void* data, size_t n, bool keep_tail) {
    FileReplace result;
    const std::string real = file_resolve_links(path);
    struct stat st {};
    const bool exists = ::stat(real.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        result.error = errno;
        return result;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        file_report_refused(path, st.st_mode);
        result.error = EINVAL;
        result.refused = true;
        return result;
    }
    if (exists && file_read_only(real, st.st_mode)) {
        result.error = EACCES;
        result.read_only = true;
        return result;
    }

    // Beside the real file, so that the rename stays on its file system. A leftover of
    // the same name (an earlier run's crash) goes first: the new one is made afresh.
    const std::string tmp = file_temp_name(real);
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0644);
    if (fd < 0) {
        result.error = errno;
        result.no_temporary = true;
        return result;
    }
    result.opened = true;
    int error = 0;
    auto put = [&](const void* p, size_t count) {
        errno = 0;
        if (fd_write_all(fd, p, count) != count) error = errno ? errno : EIO;
    };
    put(data, n);
    if (!error && keep_tail && exists && st.st_size > off_t(n)) {
        const FileOpen old = file_open_read(real, false);
        if (!old || ::lseek(old.fd, off_t(n), SEEK_SET) != off_t(n)) error = old ? errno : old.error;
        char chunk[65536];
        while (!error) {
            const ssize_t got = ::read(old.fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) error = errno;
            if (got <= 0) break;
            put(chunk, size_t(got));
        }
        if (old) ::close(old.fd);
    }
    if (!error && exists) {
        // The old file's permissions, and its owner where we may give it (a user who
        // may not keeps the file as their own: not a failure).
        if (::fchmod(fd, st.st_mode & 07777) != 0) error = errno;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            [[maybe_unused]] const int owner_kept = ::fchown(fd, st.st_uid, st.st_gid);
        }
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(tmp.c_str(), real.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tmp.c_str());
        result.error = error;
        return result;
    }
    // The rename itself reaches the disk with its directory.
    const size_t slash = real.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return result;
}

FileReplace file_save(const std::string& path, const void* data, size_t n, bool keep_tail) {
    const FileReplace replaced = file_replace(path, data, n, keep_tail);
    if (!replaced.no_temporary) return replaced;
    FileReplace r;
    r.in_place = true;
    const FileOpen f = file_open_write(path, /*truncate=*/false);
    r.refused = f.refused;
    if (!f) {
        r.error = f.error;
        return r;
    }
    r.opened = true;
    errno = 0;
    if (fd_write_all(f.fd, data, n) != n) r.error = errno ? errno : EIO;
    if (!r.error && !keep_tail && ::ftruncate(f.fd, off_t(n)) != 0) r.error = errno;
    if (!r.error && ::fsync(f.fd) != 0) r.error = errno;
    if (::close(f.fd) != 0 && !r.error) r.error = errno;
    return r;
}
