#pragma once
// Where the localization resources live, relative to the content root.
namespace Zeph::Localization {

struct LocailzationPath {
    static constexpr const char* DirPath = "Localization/";
    static constexpr const char* FontDirPath = "Localization/Fonts/";
};

} // namespace Zeph::Localization
