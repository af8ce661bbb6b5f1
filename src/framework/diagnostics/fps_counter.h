#pragma once
// Frame-rate overlay for development runs: counts frames over a measuring window of frame
// time and shows "FPS: 58.5" in the lower-right corner of the screen.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Zeph::Diagnostics {

class FPSCounter : public eng::Component {
public:
    template <class R>
    static void Reflect(R& r) {
        r.Field("Active", &FPSCounter::Active);
        r.Field("_fpsMeasuringDelta", &FPSCounter::_fpsMeasuringDelta);
        r.Field("_fontSize", &FPSCounter::_fontSize);
        r.Field("_fontColor", &FPSCounter::_fontColor);
    }

    bool Active = true;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    float fps() const { return _fps; }
    // "FPS: " and the rate with one decimal place.
    std::string LabelText() const;

private:
    float _fpsMeasuringDelta = 2.0f;
    int _fontSize = 30;
    eng::Color _fontColor = {1, 0, 0, 1};
    float _timePassed = 0;
    int _frameCount = 0;
    float _fps = 0;
};

} // namespace Zeph::Diagnostics

namespace Zeph {
using Diagnostics::FPSCounter;
} // namespace Zeph
