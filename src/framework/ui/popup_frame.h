#pragma once
// A modal frame with an optional title, a content text and one or two buttons. It fades in
// when set up and fades out before it is recycled; a button press releases it and then runs
// the caller's handler.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/popup_frame_setting.h"

namespace Zeph::UI {

class PopupFrame : public eng::Component {
public:
    void Setup(const std::string& frameName, const PopupFrameSetting& setting);
    void Show();
    void Release();
    void Broke();
    void Exit() { Release(); }
    bool Compare(const std::string& frameName) const { return frameName == _frameName; }
    void SetInteractable(bool active);
    const std::string& FrameName() const { return _frameName; }

    // Group alpha to 1 (show) or 0 over |target - start| x 0.15 s of frame time, then the
    // handler.
    eng::Routine FadeAnimation(bool isShow, std::function<void()> finishedEventHandler);

    eng::SceneObject* CacheSceneObject();
    eng::RectTransform* CacheRectTransform();
    // The group alpha on its object, added when the template has none.
    eng::CanvasGroup* CacheCanvasGroup();

    eng::Button* leftButton() const { return _leftButton.get(); }
    eng::Button* rightButton() const { return _rightButton.get(); }
    eng::Button* midButton() const { return _midButton.get(); }

    template <class R> static void Reflect(R& r) {
        r.Field("_titleFrame", &PopupFrame::_titleFrame);
        r.Field("_notTitleFrame", &PopupFrame::_notTitleFrame);
        r.Field("_titleText", &PopupFrame::_titleText);
        r.Field("_contentText", &PopupFrame::_contentText);
        r.Field("_notTitleContentText", &PopupFrame::_notTitleContentText);
        r.Field("_leftButtonText", &PopupFrame::_leftButtonText);
        r.Field("_rightButtonText", &PopupFrame::_rightButtonText);
        r.Field("_midButtonText", &PopupFrame::_midButtonText);
        r.Field("_leftButton", &PopupFrame::_leftButton);
        r.Field("_rightButton", &PopupFrame::_rightButton);
        r.Field("_midButton", &PopupFrame::_midButton);
        r.Method("Exit", &PopupFrame::Exit);
    }

private:
    void Attach(eng::Button* button, eng::Text* label, const std::string& text, PopupFrameButtonClickEventHandler handler);

    eng::Handle<eng::SceneObject> _titleFrame;
    eng::Handle<eng::SceneObject> _notTitleFrame;
    eng::Handle<eng::Text> _titleText;
    eng::Handle<eng::Text> _contentText;
    eng::Handle<eng::Text> _notTitleContentText;
    eng::Handle<eng::Text> _leftButtonText;
    eng::Handle<eng::Text> _rightButtonText;
    eng::Handle<eng::Text> _midButtonText;
    eng::Handle<eng::Button> _leftButton;
    eng::Handle<eng::Button> _rightButton;
    eng::Handle<eng::Button> _midButton;
    eng::Handle<eng::SceneObject> _cacheSceneObject;
    eng::Handle<eng::RectTransform> _cacheRectTransform;
    eng::Handle<eng::CanvasGroup> _cacheCanvasGroup;
    std::string _frameName;
};

} // namespace Zeph::UI

namespace Zeph {
using UI::PopupFrame;
} // namespace Zeph
