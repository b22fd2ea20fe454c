#pragma once

#include <functional>
#include <memory>

#include "zel/shell/settings.h"

namespace zel {

using SettingsPtr = std::shared_ptr<const Settings>;

// The settings in force. Core code that needs a preference (the length unit of a new model, the
// ref point of a loaded one) asks here; the application connects its own settings at start-up.
// Without a provider (command-line tool, tests) the defaults are in force.
SettingsPtr currentSettings();
void setSettingsProvider(std::function<SettingsPtr()> provider);

} // namespace zel
