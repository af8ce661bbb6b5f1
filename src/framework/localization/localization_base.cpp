/*
 * Applies the language before OnStart, so OnStart can build on the localized state.
 */
#include "framework/localization/localization_base.h"

namespace Zeph::Localization {

void LocalizationBase::Start() {
    if (_auto) OnLocalize();
    OnStart();
}

} // namespace Zeph::Localization
