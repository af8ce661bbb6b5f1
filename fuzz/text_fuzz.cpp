// Localization tables (content/Localization) and the rich text their strings carry.
#include "engine/render/rich_text.h"
#include "framework/localization/localization_table.h"
#include "fuzz_target.h"

RICOCHET_FUZZ_TARGET(text) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    auto table = Zeph::Localization::ParseLocalizationTable(text, [](int) {});
    eng::ParseRichText(text, eng::Color{1, 1, 1, 1});
    eng::DecodeUtf8(text);
    for (auto& [key, value] : table.texts) eng::ParseRichText(value, eng::Color{0, 0, 0, 1});
    return 0;
}
