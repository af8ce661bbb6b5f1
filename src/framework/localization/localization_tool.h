#pragma once
// Editor aid: the keys a scene text can choose from.
#include <string>
#include <vector>

namespace Zeph::Localization {

class LocalizationTool {
public:
    // The keys of the first text table under "Localization/" (by file name), in file order;
    // {"None"} when there is no table.
    static std::vector<std::string> GetKeys();
};

} // namespace Zeph::Localization
