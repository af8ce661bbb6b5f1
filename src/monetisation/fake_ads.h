#pragma once
// A stand-in advertisement for builds without an ad network: a panel slides in, counts
// down (10 s by default, on real time, so it runs while the game is paused) and reports
// Success when the countdown ends, or the result of the button pressed. Whoever asked hears
// exactly one result. The panel is the template ui/FakeADs, made on first use.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/helpers/clock_time.h"
#include "framework/singleton/persistent_singleton.h"
#include "framework/update/updatable.h"

enum class ADsFinishedResult : int32_t { Success = 0, Failure = 1, Unknown = 2 };
ENG_REFLECT_ENUM(ADsFinishedResult, {"Success", 0}, {"Failure", 1}, {"Unknown", 2});

using ADsFinishedEventHandler = std::function<void(ADsFinishedResult)>;

class FakeADs : public Zeph::PersistentSingleton<FakeADs>, public Zeph::IUpdatable {
public:
    static constexpr const char* TemplatePath = "ui/FakeADs";

    // The countdown length as data: {"hours", "minutes", "seconds", "milliseconds"}.
    struct Duration {
        int32_t hours = 0, minutes = 0, seconds = 10, milliseconds = 0;
        template <class R> static void Reflect(R& r) {
            r.Field("hours", &Duration::hours);
            r.Field("minutes", &Duration::minutes);
            r.Field("seconds", &Duration::seconds);
            r.Field("milliseconds", &Duration::milliseconds);
        }
    };

    template <class R> static void Reflect(R& r) {
        r.Field("_container", &FakeADs::_container);
        r.template Property<Duration>("_duration", [](FakeADs& f, Duration d) {
            f._duration = Zeph::ClockTime(d.hours, d.minutes, d.seconds, d.milliseconds);
        });
        r.Field("_timeText", &FakeADs::_timeText);
        r.Method("Success", &FakeADs::Success);
        r.Method("Failure", &FakeADs::Failure);
        r.Method("Exit", &FakeADs::Exit);
    }

    // Shows the panel (made from its template if the scene has none); handler may be empty.
    static void Watch(ADsFinishedEventHandler handler = {});
    void Show(ADsFinishedEventHandler handler);
    void Show() { Show({}); }

    void UpdateMe() override;

    void Success() { Finished(ADsFinishedResult::Success); }
    void Failure() { Finished(ADsFinishedResult::Failure); }
    void Exit() { Finished(ADsFinishedResult::Unknown); }
    void Finished(ADsFinishedResult result);
    void Hide();
    void SetInteractable(bool active);
    void UpdateTimeUI(const Zeph::ClockTime& time);

    const Zeph::ClockTime& time() const { return _time; }
    static const std::vector<ADsFinishedEventHandler>& Listeners() { return AdsFinished; }

protected:
    void OnInit() override;
    void OnDestroyed() override;

private:
    eng::Routine MoveAnimation(bool isShow, std::function<void()> finishedEventHandler);
    void StartMove(bool isShow, std::function<void()> finishedEventHandler);
    eng::RectTransform* CacheRectTransform();
    eng::CanvasGroup* CacheCanvasGroup();

    eng::Handle<eng::RectTransform> _container;
    Zeph::ClockTime _duration{0, 0, 10, 0};
    eng::Handle<eng::Text> _timeText;
    Zeph::ClockTime _time;
    eng::Handle<eng::RectTransform> _cacheRectTransform;
    eng::Handle<eng::CanvasGroup> _cacheCanvasGroup;
    eng::RoutineHandle _move;

    inline static std::vector<ADsFinishedEventHandler> AdsFinished;
};
