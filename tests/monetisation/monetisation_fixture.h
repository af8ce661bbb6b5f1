#pragma once
// A headless engine with the platform module delivering host messages, the test host and
// store, and the player data loaded from an in-memory store.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/test_host.h"
#include "flow/platform_bridge/android_ad_system.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "support/engine_fixture.h"

namespace test {

class MonetisationFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Platform::Reset();
        engine->AddSystem(std::make_unique<eng::PlatformSystem>(*engine, false), eng::PlatformSystem::kOrder);
        host = eng::Platform::SetHost(std::make_unique<eng::TestHost>());
        AndroidAdSystem::UseEngineHost();
        DataSystem::Load();
    }
    void TearDown() override {
        Zeph::MessageCenter::Instance().RemoveAllListener();
        EngineFixture::TearDown();
        eng::Platform::Reset();
    }

    // Analytics events recorded with this name and label.
    static int Events(const std::string& name, const std::string& label) {
        const auto& lines = eng::Platform::Analytics().lines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("\"event\":\"" + name + "\"") != std::string::npos &&
                   l.find("\"label\":\"" + label + "\"") != std::string::npos;
        }));
    }

    // Records the messages of the given names as "Name" or "Name:coin".
    struct Recorder {
        std::vector<std::string> heard;
        void On(Zeph::Message& m) {
            const std::any& coin = m[Zeph::MessageKey::coin];
            heard.push_back(coin.has_value() ? m.Name + ":" + std::to_string(std::any_cast<int32_t>(coin)) : m.Name);
        }
    };
    void Listen(std::initializer_list<const char*> names) {
        for (const char* n : names)
            Zeph::MessageCenter::Instance().AddListener(n, Zeph::Common::Message::MessageEventHandler::Bind(
                                                               &recorder, &Recorder::On));
    }

    eng::TestHost* host = nullptr;
    Recorder recorder;
};

} // namespace test
