#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/fonts.h"

using namespace eng;
namespace fs = std::filesystem;

// A text's font is looked for as its sprites and clips are: under the content folder, or
// among the system fonts the game ships with, and only as a regular file. Anything else
// once opened /proc/self/mem, loaded fonts from outside the content, or hung on a FIFO.
TEST(FontPaths, StayInsideTheContentAndTheGamesFontsAndAreRegularFiles) {
    fs::path root = fs::temp_directory_path() / ("ricochet-fonts-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "fonts" / "folder.ttf");
    std::ofstream(root / "content" / "fonts" / "own.ttf") << "font";
    std::ofstream(root / "outside.ttf") << "font";
    fs::create_symlink(root / "outside.ttf", root / "content" / "fonts" / "link.ttf");
    ASSERT_EQ(mkfifo((root / "content" / "fonts" / "fifo.ttf").c_str(), 0600), 0);
    std::string saved = Resources::ContentRoot();
    Resources::SetContentRoot((root / "content").string());
    Fonts::SetLanguage("en");
    const std::string fallback = Fonts::FileFor("");

    EXPECT_EQ(fs::path(Fonts::FileFor("fonts/own.ttf")), fs::canonical(root / "content" / "fonts" / "own.ttf"));
    EXPECT_EQ(Fonts::FileFor(fallback), fallback) << "the game's own system font by its full path";
    struct Refused {
        std::string font, says;
    };
    const std::vector<Refused> refused = {
        {"../outside.ttf", "climb out"},
        {"fonts/../../outside.ttf", "climb out"},
        {"/etc/passwd", "the game's system fonts"},
        {"/proc/self/mem", "the game's system fonts"},
        {(root / "outside.ttf").string(), "the game's system fonts"},
        {"fonts/link.ttf", "leads out of the content folder"},
        {"fonts/fifo.ttf", "a FIFO, not a regular file"},
        {"fonts/folder.ttf", "a folder, not a regular file"},
        {"fonts/missing.ttf", "no such file"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.font);
        LogCapture log;
        EXPECT_EQ(Fonts::FileFor(r.font), fallback);
        EXPECT_EQ(Fonts::FileFor(r.font), fallback);
        EXPECT_EQ(log.Count(LogLevel::Error, r.says), 1) << "once per name, though asked every frame";
    }
    Resources::SetContentRoot(saved);
    fs::remove_all(root);
}
