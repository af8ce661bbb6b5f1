#pragma once
// A short notice: a background with a content text, placed and animated by the
// AlertDialogManager.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Zeph::UI {

class AlertDialog : public eng::Component {
public:
    void Setup(const std::string& content) { SetContent(content); }
    void Setup(const std::string& content, eng::Color backgroundColor, eng::Color fontColor);
    void SetContent(const std::string& content);
    void Show();
    void Hide();

    // Its own rect size; the background's size delta plus that; and the difference.
    eng::Vec2 Size();
    eng::Vec2 BackgroundSize();
    eng::Vec2 OffsetSize() { return BackgroundSize() - Size(); }

    eng::SceneObject* CacheSceneObject();
    eng::RectTransform* CacheRectTransform();
    // The group alpha on its object, added when the template has none.
    eng::CanvasGroup* CacheCanvasGroup();

    eng::Text* contentText() const { return _contentText.get(); }

    template <class R> static void Reflect(R& r) {
        r.Field("_contentText", &AlertDialog::_contentText);
        r.Field("_backgroundImage", &AlertDialog::_backgroundImage);
        r.Field("_background", &AlertDialog::_background);
    }

private:
    eng::Handle<eng::Text> _contentText;
    eng::Handle<eng::Image> _backgroundImage;
    eng::Handle<eng::RectTransform> _background;
    eng::Handle<eng::SceneObject> _cacheSceneObject;
    eng::Handle<eng::RectTransform> _cacheRectTransform;
    eng::Handle<eng::CanvasGroup> _cacheCanvasGroup;
};

} // namespace Zeph::UI

namespace Zeph {
using UI::AlertDialog;
} // namespace Zeph
