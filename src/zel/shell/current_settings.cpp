/*
 * Hands out the settings from a function-local provider hook, or one shared default record created
 * on the first call without a provider.
 */
#include "zel/shell/current_settings.h"

namespace zel {

namespace {
std::function<SettingsPtr()>& provider() {
    static std::function<SettingsPtr()> p;
    return p;
}
} // namespace

SettingsPtr currentSettings() {
    if (provider())
        return provider()();
    static const SettingsPtr defaults = std::make_shared<const Settings>();
    return defaults;
}

void setSettingsProvider(std::function<SettingsPtr()> p) { provider() = std::move(p); }

} // namespace zel
