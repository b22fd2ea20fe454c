/*
 * Settings go through two hooks kept as function-local statics, built on first use.
 * currentSettings asks the provider or falls back to shared defaults; updateSettings edits a copy
 * and hands it to the receiver.
 */
#include "zel/model/settings.h"

namespace zel {

namespace {
std::function<SettingsPtr()>& provider() {
    static std::function<SettingsPtr()> p;
    return p;
}

std::function<void(const Settings&, SettingsChange)>& receiver() {
    static std::function<void(const Settings&, SettingsChange)> r;
    return r;
}
} // namespace

SettingsPtr currentSettings() {
    if (provider())
        return provider()();
    static const SettingsPtr defaults = std::make_shared<const Settings>();
    return defaults;
}

void setSettingsProvider(std::function<SettingsPtr()> p) { provider() = std::move(p); }

void updateSettings(const std::function<void(Settings&)>& change, SettingsChange how) {
    // The change alters only this copy; without a receiver it is dropped.
    Settings s = *currentSettings();
    change(s);
    if (receiver())
        receiver()(s, how);
}

void setSettingsReceiver(std::function<void(const Settings&, SettingsChange)> r) {
    receiver() = std::move(r);
}

} // namespace zel
