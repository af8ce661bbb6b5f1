/*
 * Reads and opens files by descriptor, so that the check for a regular file applies to the very
 * object that was opened, whatever the path names by then. Read collects the content in blocks up
 * to a limit; OpenForWriting checks the path, opens it, checks again, and only then empties the
 * file and wraps the descriptor in a FILE*. The failure paths after a successful open close the
 * descriptor.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::RegularFile {

namespace {

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Refused(const std::string& path, const std::string& kind) {
    return "'" + path + "' is " + kind + ", not a regular file";
}

} // namespace

std::string NotRegular(const std::string& path) {
    struct stat st {};
    // A failed stat, whatever its cause, also gives an empty result; the open that follows in
    // OpenForWriting then reports the real reason.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return Kind(st.st_mode);
}

Status Read(const std::string& path, std::string& text, std::string& error, size_t limit) {
    text.clear();
    error.clear();
    // c_str() ends at the first NUL, so a name with one inside would open a different, shorter
    // path.
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = "no file name";
        return Status::Missing;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first because building the message may change it before the status is
        // chosen.
        int e = errno;
        error = "cannot read '" + path + "': " + std::strerror(e);
        return e == ENOENT || e == ENOTDIR ? Status::Missing : Status::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = Refused(path, Kind(st.st_mode));
        ::close(fd);
        return Status::NotRegular;
    }
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read '" + path + "': " + std::strerror(errno);
            ::close(fd);
            text.clear();
            return Status::Failed;
        }
        if (n == 0) break;
        // Checked before appending, so text never outgrows the limit. A file of exactly limit
        // bytes passes; one byte more is refused.
        if (text.size() + size_t(n) > limit) {
            error = "'" + path + "' is larger than " +
                    (limit % (1 << 20) == 0 ? std::to_string(limit >> 20) + " MiB" : std::to_string(limit) + " bytes");
            ::close(fd);
            text.clear();
            return Status::Failed;
        }
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return Status::Ok;
}

std::FILE* OpenForWriting(const std::string& path, bool append, std::string& error) {
    error.clear();
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = "no file name";
        return nullptr;
    }
    // Not even opened when it is something else: opening a device can have effects of its own.
    if (std::string kind = NotRegular(path); !kind.empty()) {
        error = Refused(path, kind);
        return nullptr;
    }
    // There is no O_TRUNC here: nothing may be emptied until fstat has confirmed a regular file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0),
                    0644);
    if (fd < 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    // It may have changed between the look and the open.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = Refused(path, Kind(st.st_mode));
        ::close(fd);
        return nullptr;
    }
    // F_SETFL replaces the status flags, which drops the O_NONBLOCK needed only for opening;
    // O_APPEND must be passed again or appending would be lost.
    if ((!append && ::ftruncate(fd, 0) != 0) || ::fcntl(fd, F_SETFL, append ? O_APPEND : 0) != 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // On success the FILE* owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* f = ::fdopen(fd, append ? "a" : "w");
    if (!f) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        ::close(fd);
    }
    return f;
}

} // namespace eng::RegularFile
