#pragma once
// Opening a file the game was pointed at (the data folder, content, the command line) without
// trusting what it is. A folder, FIFO, device or socket is refused with a reason instead of
// blocking in open() or failing later with an exception: files are opened with O_NONBLOCK and
// checked with fstat before anything is read or written.
#include <cstddef>
#include <cstdio>
#include <string>

namespace eng::RegularFile {

enum class Status { Ok, Missing, NotRegular, Failed };

// Larger files are refused (a wrong file, /dev/zero behind a link) rather than read without end.
constexpr size_t kDefaultLimit = size_t(256) << 20;

// Reads the whole file into text. Anything but Ok leaves a reason in error that names the path.
Status Read(const std::string& path, std::string& text, std::string& error, size_t limit = kDefaultLimit);

// Empty when path is missing or a regular file (links followed); else what it is instead:
// "a folder", "a FIFO", "a device", "a socket".
std::string NotRegular(const std::string& path);

// Opens a regular file for writing, made when missing; append keeps what it holds, otherwise
// it is emptied. An existing link is written through, never replaced. Null, with a reason in
// error naming the path, for anything that is not a regular file or cannot be opened.
std::FILE* OpenForWriting(const std::string& path, bool append, std::string& error);

} // namespace eng::RegularFile
