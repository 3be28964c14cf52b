/*
 * Forwards a settings list, unchanged, to the framework's ApplySettingsList for target.
 */
#include "desktop/MassPropertySetter.h"
#include "window/SettingsLists.h"

namespace dorvo {

void _SetProperties(framework::Object* target, std::string_view list) {
    framework::ApplySettingsList(target, list);
}

} // namespace dorvo
