#pragma once

#include "zel/model/settings.h"

class wxConfigBase;

namespace zel {

// Builds a record from a configuration, relative to its current path: every missing or unreadable
// entry leaves its field at the default.
Settings readSettings(wxConfigBase& config);
// Puts the whole record into a configuration (the groups of recent files and window placements
// are replaced, not merged). "lgo" is never written: only editing the file sets it.
void writeSettings(wxConfigBase& config, const Settings& settings);

} // namespace zel
