/*
 * Checks reading and opening for writing against one folder holding a file, a link to it, a folder
 * and a FIFO. The first test walks a table of paths and tries each both ways, expecting a status
 * or a stream, and otherwise a reason in the error text. The second follows a single file through
 * appending, a read with a size limit and emptying. Each test builds its own folder, so neither
 * sees what the other wrote.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/regular_file.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Folder {
    // The process id keeps test programs running at the same time apart. The constructor still
    // clears the path first, because ids are reused and a run that died leaves its folder behind.
    fs::path path = fs::temp_directory_path() / ("ricochet-regular-file-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path / "folder");
        std::ofstream(path / "file") << "kept";
        fs::create_symlink(path / "file", path / "link");
        mkfifo((path / "fifo").c_str(), 0600);
    }
    ~Folder() { fs::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

} // namespace

// Whatever a path names, reading and writing it end at once: a FIFO without a writer or
// reader would block open() or read() for ever, a folder would fail later as a stream.
TEST(RegularFile, ReadsAndWritesOnlyRegularFilesAndNeverWaits) {
    Folder dir;
    struct Case {
        std::string path;
        RegularFile::Status read;
        bool writable;
        std::string says; // in the reason
    };
    // The two columns are independent: a missing file cannot be read but can be created, while
    // "no-folder/inside" fails both ways because its parent does not exist.
    const std::vector<Case> cases = {
        {dir / "file", RegularFile::Status::Ok, true, ""},
        {dir / "link", RegularFile::Status::Ok, true, ""},
        {dir / "missing", RegularFile::Status::Missing, true, "No such file"},
        {dir / "folder", RegularFile::Status::NotRegular, false, "is a folder"},
        {dir / "fifo", RegularFile::Status::NotRegular, false, "is a FIFO"},
        {"/dev/null", RegularFile::Status::NotRegular, false, "is a device"},
        {dir / "no-folder/inside", RegularFile::Status::Missing, false, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        EXPECT_EQ(RegularFile::Read(c.path, text, error), c.read);
        if (c.read == RegularFile::Status::Ok) {
            EXPECT_EQ(text, "kept");
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_TRUE(text.empty());
        }
        // Opened to append, so "file" still holds "kept" when the next case reads it through the
        // link.
        std::FILE* f = RegularFile::OpenForWriting(c.path, true, error);
        EXPECT_EQ(f != nullptr, c.writable) << error;
        if (f) std::fclose(f);
        else EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // A link is written through, not replaced.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST(RegularFile, AppendsOrEmptiesAndRefusesWhatIsTooLarge) {
    Folder dir;
    std::string error, text;
    std::FILE* f = RegularFile::OpenForWriting(dir / "file", true, error);
    ASSERT_TRUE(f) << error;
    std::fputs(" more", f);
    std::fclose(f);
    ASSERT_EQ(RegularFile::Read(dir / "file", text, error), RegularFile::Status::Ok);
    EXPECT_EQ(text, "kept more");
    // "kept more" is 9 bytes against a limit of 4, so the read fails as a whole.
    EXPECT_EQ(RegularFile::Read(dir / "file", text, error, 4), RegularFile::Status::Failed);
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
    f = RegularFile::OpenForWriting(dir / "file", false, error);
    ASSERT_TRUE(f) << error;
    std::fclose(f);
    ASSERT_EQ(RegularFile::Read(dir / "file", text, error), RegularFile::Status::Ok);
    EXPECT_EQ(text, "");
}
