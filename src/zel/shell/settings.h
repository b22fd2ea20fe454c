#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

#include "zel/model/editor_mesh.h"
#include "zel/model/units.h"

class wxConfigBase;

namespace zel {

// The remembered placement of a window: its normal (not maximised) rectangle and state.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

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

// Builds a record from a configuration, relative to its current path: every missing or unreadable
// entry leaves its field at the default.
Settings readSettings(wxConfigBase& config);
// Puts the whole record into a configuration (the groups of recent files and window placements
// are replaced, not merged). "lgo" is never written: only editing the file sets it.
void writeSettings(wxConfigBase& config, const Settings& settings);

} // namespace zel
