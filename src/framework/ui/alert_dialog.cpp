/*
 * Fills in a notice's text and colours, switches its object on and off, and reports its sizes. The
 * text, image and background references are optional, and a missing one is skipped. Engine objects
 * are looked up on first use and kept in handles, then looked up again if a handle reads empty.
 */
#include "framework/ui/alert_dialog.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace Zeph::UI {

void AlertDialog::Setup(const std::string& content, eng::Color backgroundColor, eng::Color fontColor) {
    SetContent(content);
    if (eng::Image* bg = _backgroundImage.get()) bg->SetColor(backgroundColor);
    if (eng::Text* text = _contentText.get()) text->SetColor(fontColor);
}

void AlertDialog::SetContent(const std::string& content) {
    if (eng::Text* text = _contentText.get()) text->SetText(content);
}

void AlertDialog::Show() { CacheSceneObject()->SetActive(true); }
void AlertDialog::Hide() { CacheSceneObject()->SetActive(false); }

eng::Vec2 AlertDialog::Size() {
    eng::RectTransform* rt = CacheRectTransform();
    return rt ? rt->size() : eng::Vec2{};
}

eng::Vec2 AlertDialog::BackgroundSize() {
    eng::RectTransform* bg = _background.get();
    // A size of (300, 80) and a delta of (40, 20) give (340, 100); without a background the result
    // is just Size().
    return (bg ? bg->sizeDelta() : eng::Vec2{}) + Size();
}

eng::SceneObject* AlertDialog::CacheSceneObject() {
    if (!_cacheSceneObject) _cacheSceneObject = sceneObject();
    return _cacheSceneObject.get();
}

eng::RectTransform* AlertDialog::CacheRectTransform() {
    if (!_cacheRectTransform) {
        eng::Transform* t = transform();
        // The check makes the static_cast valid; with a plain transform the cache stays empty and
        // Size() returns zero.
        if (t && t->isRectTransform()) _cacheRectTransform = static_cast<eng::RectTransform*>(t);
    }
    return _cacheRectTransform.get();
}

eng::CanvasGroup* AlertDialog::CacheCanvasGroup() {
    if (!_cacheCanvasGroup) {
        eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
        // Added only when the object has no group, so an existing one is reused.
        if (!group) group = sceneObject()->AddComponent<eng::CanvasGroup>();
        _cacheCanvasGroup = group;
    }
    return _cacheCanvasGroup.get();
}

} // namespace Zeph::UI

using Zeph::UI::AlertDialog;
ENG_COMPONENT(AlertDialog);
