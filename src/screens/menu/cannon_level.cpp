/*
 * Adds up seven upgrade levels and shows them as one overall level on two texts and a fill bar.
 * OnEnable starts listening for CannonUpgrade and refreshes once, the message refreshes again, and
 * OnDisable stops listening. Refresh leaves the arithmetic to For.
 */
#include "screens/menu/cannon_level.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {

Zeph::Common::Message::MessageEventHandler CannonLevelHandler(CannonLevel* c) {
    return Zeph::Common::Message::MessageEventHandler::Bind(c, &CannonLevel::OnCannonUpgrade);
}

} // namespace

CannonLevel::Figure CannonLevel::For(int32_t upgrades) {
    Figure f;
    int64_t total = upgrades < 0 ? 0 : upgrades;
    // A level costs as many upgrades as its own number. For 4: level 1 takes 1 and leaves 3, level
    // 2 takes 2 and leaves 1, which does not cover level 3, so the result is level 3 with progress
    // 1/3.
    while (total >= f.level) {
        total -= f.level;
        f.level += 1;
    }
    f.progress = float(total) / float(f.level);
    return f;
}

void CannonLevel::Refresh() {
    const int64_t sum = int64_t(DataSystem::SingleCannonLevel()) + DataSystem::SingleCannonShellCount() +
                        DataSystem::SingleCannonFireRateLevel() + DataSystem::SingleCannonShieldLevel() +
                        DataSystem::ItemChanceLevel() + DataSystem::ItemBoomLevel() +
                        DataSystem::ItemShellRecoverLevel();
    // Seven levels of 1 add up to 7 and give For(0), which is Lv.1 with an empty bar.
    const Figure f = For(int32_t(sum - 7));
    const std::string text = "Lv." + std::to_string(f.level);
    if (eng::Text* t = text_Level.get()) t->SetText(text);
    if (eng::Text* t = mainMenu_text_level.get()) t->SetText(text);
    if (eng::Image* i = image_TopEx.get()) i->SetFillAmount(f.progress);
}

void CannonLevel::OnCannonUpgrade(Zeph::Message&) { Refresh(); }

void CannonLevel::OnEnable() {
    // The flag keeps a second enable from adding the listener twice.
    if (!_listening) Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::CannonUpgrade, CannonLevelHandler(this));
    _listening = true;
    Refresh();
}

void CannonLevel::OnDisable() {
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::CannonUpgrade, CannonLevelHandler(this));
    _listening = false;
}

ENG_COMPONENT(CannonLevel);
