/*
 * Plain data handed to PopupFrame::Setup, which pairs ButtonText and ButtonClickEvents by index.
 */
#pragma once
// What a popup frame shows: its type, title, content, button texts and click handlers.
#include <functional>
#include <string>
#include <vector>

namespace Zeph::UI {

// Normal shows the middle button from entry 0; ADs shows the left from entry 0 and the right from
// entry 1.
enum class PopupFrameType : int32_t { Normal = 0, ADs = 1 };

using PopupFrameButtonClickEventHandler = std::function<void()>;

struct PopupFrameSetting {
    PopupFrameType FrameType = PopupFrameType::Normal;
    std::string Title;
    std::string Content;
    std::vector<std::string> ButtonText;
    // An empty handler is allowed, as is a vector shorter than the button count; the click then
    // only closes the frame.
    std::vector<PopupFrameButtonClickEventHandler> ButtonClickEvents;

    PopupFrameSetting() = default;
    // Two blank entries let callers assign to index 0 and 1 directly, which the default
    // constructor's empty vectors don't.
    explicit PopupFrameSetting(PopupFrameType type)
        : FrameType(type), ButtonText{"", ""}, ButtonClickEvents{nullptr, nullptr} {}
    // One centred button.
    PopupFrameSetting(std::string title, std::string content, std::string buttonContent,
                      PopupFrameButtonClickEventHandler btnEvent = nullptr)
        : FrameType(PopupFrameType::Normal), Title(std::move(title)), Content(std::move(content)),
          ButtonText{std::move(buttonContent), ""}, ButtonClickEvents{std::move(btnEvent), nullptr} {}
    // Two buttons side by side.
    PopupFrameSetting(std::string title, std::string content, std::vector<std::string> buttonContents,
                      PopupFrameButtonClickEventHandler btn1Event = nullptr,
                      PopupFrameButtonClickEventHandler btn2Event = nullptr)
        : FrameType(PopupFrameType::ADs), Title(std::move(title)), Content(std::move(content)),
          ButtonText(std::move(buttonContents)), ButtonClickEvents{std::move(btn1Event), std::move(btn2Event)} {}
};

} // namespace Zeph::UI
