#pragma once
// Self-closing notices that drop in from the top edge into a fixed number of slots, stacked
// downwards, and fly out upwards after a delay. Dialogs are recycled through the
// "AlertDialogPool" on the manager's object.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "framework/pool/base_pool.h"
#include "framework/singleton/persistent_singleton.h"
#include "framework/ui/alert_dialog.h"

namespace Zeph::UI {

class AlertDialogManager : public PersistentSingleton<AlertDialogManager> {
public:
    static constexpr const char* AlertDialogPoolName = "AlertDialogPool";

    static AlertDialog* Create(const std::string& content);
    // Nothing when every slot is taken or there is no template.
    AlertDialog* CreateDialog(const std::string& content);
    int GetIdleAlertDialogIndex() const;
    void PrepareShow(int index);
    void HideAlertDialogByIndex(int index);

    int Count() const;
    AlertDialog* DialogAt(int index) const;
    BasePool* Pool();

    eng::TemplateRef _dialogTemplate;
    bool _autoClose = true;
    int _limited = 3;
    float _firstSpacing = 10;
    float _spacing = 10;
    float _closeDuration = 1.5f;
    eng::Color _backgroundColor = eng::Color::Black();
    eng::Color _fontColor = eng::Color::White();
    float _animDuration = 0.2f;
    float _animShakeDuration = 0.15f;
    float _shakeDistance = 25;

    template <class R> static void Reflect(R& r) {
        r.Field("_dialogTemplate", &AlertDialogManager::_dialogTemplate);
        r.Field("_autoClose", &AlertDialogManager::_autoClose);
        r.Field("_limited", &AlertDialogManager::_limited);
        r.Field("_firstSpacing", &AlertDialogManager::_firstSpacing);
        r.Field("_spacing", &AlertDialogManager::_spacing);
        r.Field("_closeDuration", &AlertDialogManager::_closeDuration);
        r.Field("_backgroundColor", &AlertDialogManager::_backgroundColor);
        r.Field("_fontColor", &AlertDialogManager::_fontColor);
        r.Field("_animDuration", &AlertDialogManager::_animDuration);
        r.Field("_animShakeDuration", &AlertDialogManager::_animShakeDuration);
        r.Field("_shakeDistance", &AlertDialogManager::_shakeDistance);
    }

protected:
    void OnAwake() override;

private:
    eng::Routine ShowRoutine(int index);
    eng::Routine HideRoutine(int index, float delay);
    // Places and fades the slot's dialog; false when the slot no longer holds a live dialog.
    bool SetPose(int index, AlertDialog* dialog, eng::Vec2 position, float alpha);

    std::vector<eng::Handle<AlertDialog>> _alertDialogs;
    eng::Handle<BasePool> _pool;
};

} // namespace Zeph::UI

namespace Zeph {
using UI::AlertDialogManager;
} // namespace Zeph
