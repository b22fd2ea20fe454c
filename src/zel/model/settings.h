#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "zel/model/color.h"
#include "zel/model/units.h"
#include "zel/model/window_rect.h"

namespace zel {

// Everything the user sets once for all models. Replaced whole on every change.
struct Settings {
    enum class RenderStyle : int { NICE = 0, FAST = 1 };
    enum class VertexStyle : int { CIRCLE = 0, CROSS = 1, SQUARE = 2 };

    LengthUnit lengthUnit = LengthUnit::M;
    AngleUnit angleUnit = AngleUnit::DEG;
    RatioUnit ratioUnit = RatioUnit::PERCENT;
    AccelerationUnit accelerationUnit = AccelerationUnit::M_S2;
    VelocityUnit velocityUnit = VelocityUnit::MM_S;
    LengthUnit displacementUnit = LengthUnit::UM;
    FrequencyUnit frequencyUnit = FrequencyUnit::HZ;

    Color vertexNormalColor{100, 100, 100};
    Color vertexSelectColor{47, 130, 242};
    Color edgeNormalColor{117, 117, 117};
    Color edgeSelectColor{121, 150, 190};
    Color dirNormalColor{116, 116, 116};
    Color dirSelectColor{39, 110, 210};
    Color dirUnassignedColor{187, 98, 88};
    Color originalColor{216, 216, 216};
    Color backgroundColor{255, 255, 255};
    Color axesColor{25, 83, 165};
    Color gridColor{208, 208, 208};
    Color pivotColor{142, 170, 209};
    Color tileInactiveColor{100, 100, 100};
    Color tileActiveColor{47, 130, 242};
    Color rulerColor{0, 0, 0};
    Color plotBackgroundColor{255, 255, 255};
    Color plotCursorColor{255, 0, 255};
    Color plotSelectColor{0, 0, 255};
    Color plotBarsColor{100, 100, 100};
    Color plotCoherenceColor{255, 0, 0};
    Color plotAxisColor{0, 0, 0};

    double vertexSize = 4.0;
    VertexStyle vertexStyle = VertexStyle::CIRCLE;
    int edgeThickness = 1;
    double dirLength = 25.0;
    double axesLength = 30.0;
    int labelFontSize = 11;
    RenderStyle renderStyle = RenderStyle::NICE;

    int animationFps = 30;
    int captureFps = 10;
    Time animationPeriod{1.0, TimeUnit::S};
    int maxSplitCount = 2;

    wxString language;
    bool allowTranslationsFromFile = true;
    std::map<wxString, WindowRect> windowRects;
    wxString lastSaveDir;
    wxString lastOpenDir;
    wxString lastImportDir;
    wxString lastScreenshotSaveDir;
    std::vector<wxString> recentFiles;
    bool showToolbar = true;
    int lgo = 0;

    friend bool operator==(const Settings&, const Settings&) = default;
};

using SettingsPtr = std::shared_ptr<const Settings>;

// The settings in force. Core code that needs a preference (the length unit of a new model, the
// ref point of a loaded one) asks here; the application connects its own settings at start-up.
// Without a provider (command-line tool, tests) the defaults are in force.
SettingsPtr currentSettings();
void setSettingsProvider(std::function<SettingsPtr()> provider);

// How a changed record is made current. ANNOUNCED: the windows are repainted and the record is
// written into the configuration. QUIET: for changes that come many times a second, such as a
// window being moved; they reach the file with the next write.
enum class SettingsChange { ANNOUNCED, QUIET };

// Copies the settings in force, lets `change` alter the copy and makes the copy current through
// the receiver the application connects at start-up. Without a receiver (command-line tool,
// tests) nothing is kept.
void updateSettings(const std::function<void(Settings&)>& change,
                    SettingsChange how = SettingsChange::ANNOUNCED);
void setSettingsReceiver(std::function<void(const Settings&, SettingsChange)> receiver);

} // namespace zel
