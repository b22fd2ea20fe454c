/*
 * Maps the Settings record to and from a wxWidgets configuration, one key per field. Reading
 * starts from the record's defaults and overwrites a field only when its key parses and fits the
 * field's type; the small readers below turn text into optional values for this. Writing puts back
 * every field except lgo, with doubles in shortest round-trip form, and it deletes and rebuilds
 * the recent-file and window-placement groups. Reading and writing share the colour and style
 * tables, so a key's name and position stay the same in both directions.
 */
#include "zel/shell/settings.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include <wx/confbase.h>

#include "zel/model/strings.h"

namespace zel {

namespace {

// The colours in the order of the record, with their keys.
struct ColorKey {
    const char* key;
    // Pointer to the member the key maps to, so readSettings and writeSettings walk the same
    // table.
    Color Settings::*field;
};
// Each key stands for three integer entries: key/r, key/g and key/b.
constexpr std::array<ColorKey, 21> colorKeys{{
    {"colors/vertices/normal", &Settings::vertexNormalColor},
    {"colors/vertices/select", &Settings::vertexSelectColor},
    {"colors/edges/normal", &Settings::edgeNormalColor},
    {"colors/edges/select", &Settings::edgeSelectColor},
    {"colors/dirs/normal", &Settings::dirNormalColor},
    {"colors/dirs/select", &Settings::dirSelectColor},
    {"colors/dirs/unassigned", &Settings::dirUnassignedColor},
    {"colors/original", &Settings::originalColor},
    {"colors/background", &Settings::backgroundColor},
    {"colors/axes", &Settings::axesColor},
    {"colors/grid", &Settings::gridColor},
    {"colors/pivot", &Settings::pivotColor},
    {"colors/tile/inactive", &Settings::tileInactiveColor},
    {"colors/tile/active", &Settings::tileActiveColor},
    {"colors/ruler", &Settings::rulerColor},
    {"colors/plot/background", &Settings::plotBackgroundColor},
    {"colors/plot/cursor", &Settings::plotCursorColor},
    {"colors/plot/select", &Settings::plotSelectColor},
    {"colors/plot/bars", &Settings::plotBarsColor},
    {"colors/plot/coherence", &Settings::plotCoherenceColor},
    {"colors/plot/axis", &Settings::plotAxisColor},
}};

// A style's index here is its enumerator's value: readStyle casts the matching index to the enum
// and writeStyle indexes by it, so the order must follow the enum.
constexpr const char* vertexStyleNames[] = {"circle", "cross", "square"};
constexpr const char* renderStyleNames[] = {"nice", "fast"};
// Reading stops after this many entries, and writing cuts the list to this many.
constexpr unsigned maxRecentFiles = 10;

// Index 0 gives "recent_files/file_0"; writeSettings numbers the entries from 0 without gaps.
wxString recentFileKey(unsigned i) { return wxString::Format("recent_files/file_%u", i); }

// Paths may hold a '$': the configuration must hand them back as written, not expand them as
// environment variables. Restores the caller's choice afterwards.
class LiteralValues {
public:
    // Remembers the current expansion flag before turning expansion off, so the destructor can put
    // it back however the scope is left.
    explicit LiteralValues(wxConfigBase& c) : config_(c), expanding_(c.IsExpandingEnvVars()) {
        config_.SetExpandEnvVars(false);
    }
    ~LiteralValues() { config_.SetExpandEnvVars(expanding_); }
    LiteralValues(const LiteralValues&) = delete;
    LiteralValues& operator=(const LiteralValues&) = delete;

private:
    wxConfigBase& config_;
    bool expanding_;
};

// The readers below parse the text themselves: a number the file cannot hold as the field's type
// counts as missing instead of tripping the toolkit's overflow checks.
std::optional<wxString> readText(const wxConfigBase& config, const wxString& key) {
    wxString text;
    if (!config.Read(key, &text))
        return std::nullopt;
    return text;
}

// Blanks at both ends are trimmed first, so " 42 " reads as 42, while "42x" does not parse and
// counts as missing.
std::optional<long> readLong(const wxConfigBase& config, const wxString& key) {
    auto text = readText(config, key);
    long value = 0;
    if (!text || !text->Trim(true).Trim(false).ToLong(&value))
        return std::nullopt;
    return value;
}

std::optional<int> readInt(const wxConfigBase& config, const wxString& key) {
    auto value = readLong(config, key);
    // For example, 3000000000 can be read as a long where long is 64-bit, but it lies outside int,
    // so the field keeps its default.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> readDouble(const wxConfigBase& config, const wxString& key) {
    auto text = readText(config, key);
    double value = 0.0;
    // ToCDouble parses with the C locale's '.' whatever the user's locale is, and a value that is
    // infinite or NaN counts as missing.
    if (!text || !text->Trim(true).Trim(false).ToCDouble(&value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The configuration writes booleans as 1 and 0; a hand-edited "true" or "false" is understood too.
std::optional<bool> readBool(const wxConfigBase& config, const wxString& key) {
    auto text = readText(config, key);
    if (!text)
        return std::nullopt;
    text->Trim(true).Trim(false);
    // Case is ignored, so "TRUE" is true. Any other text must be an integer: 2 reads as true and
    // "yes" counts as missing.
    if (text->IsSameAs("true", false))
        return true;
    if (text->IsSameAs("false", false))
        return false;
    long value = 0;
    if (!text->ToLong(&value))
        return std::nullopt;
    return value != 0;
}

// A missing value leaves the field as it was, which is how the defaults survive.
template <class T> void assignIf(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}

template <class U> void readUnit(const wxConfigBase& config, const char* key, U& field) {
    // The field is set whenever the key exists; what an unrecognised name turns into is up to
    // parseUnitName.
    if (auto text = readText(config, key))
        field = parseUnitName<U>(toUtf8(*text));
}

template <class U> void writeUnit(wxConfigBase& config, const char* key, U unit) {
    const std::string name = unitFileName(unit);
    // A unit with no file name is not written, so the key keeps whatever the file held before.
    if (!name.empty())
        config.Write(key, wxString::FromUTF8(name));
}

template <class E, std::size_t N>
void readStyle(const wxConfigBase& config, const char* key, const char* const (&names)[N], E& field) {
    // A missing key reads as empty text, which matches no name. Matching is exact and
    // case-sensitive, and unknown text leaves the field unchanged.
    const wxString text = readText(config, key).value_or(wxString());
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i])
            field = static_cast<E>(i);
}

template <class E, std::size_t N>
void writeStyle(wxConfigBase& config, const char* key, const char* const (&names)[N], E value) {
    const auto i = static_cast<std::size_t>(value);
    // An enumerator beyond the table writes nothing.
    if (i < N)
        config.Write(key, wxString(names[i]));
}

// The shortest text that reads back as the same double, independent of the C locale (the
// configuration's own format keeps only six digits).
void writeDouble(wxConfigBase& config, const wxString& key, double value) {
    char buffer[64];
    // The shortest form of a double is far shorter than 64 characters, so the buffer has room. No
    // terminator is written, so the text is taken up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    config.Write(key, wxString(buffer, result.ptr));
}

// Written as 1 or 0, which readBool's integer path reads back.
void writeBool(wxConfigBase& config, const wxString& key, bool value) { config.Write(key, value ? 1L : 0L); }

// A window key becomes one group below "window_rects": a key that is empty or would climb or
// nest paths cannot come back as the same key, so it is not stored.
bool isStorableWindowKey(const wxString& key) {
    // For example, "a/b" would come back as group a holding subgroup b, and ".." would climb out
    // of window_rects.
    return !key.empty() && !key.Contains("/") && key != "." && key != "..";
}

void readWindowRects(wxConfigBase& config, std::map<wxString, WindowRect>& rects) {
    if (!config.HasGroup("window_rects"))
        return;
    // The current path is saved and restored, because the reads that follow in readSettings are
    // relative to it.
    const wxString oldPath = config.GetPath();
    config.SetPath("window_rects");
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie)) {
        // A rect starts at -1 in each coordinate and not maximized; each entry that is present
        // replaces its part.
        WindowRect rect{-1, -1, -1, -1, false};
        assignIf(rect.x, readInt(config, name + "/x"));
        assignIf(rect.y, readInt(config, name + "/y"));
        assignIf(rect.width, readInt(config, name + "/w"));
        assignIf(rect.height, readInt(config, name + "/h"));
        assignIf(rect.maximized, readBool(config, name + "/max"));
        // emplace keeps an entry already in the map under the same key.
        rects.emplace(name, rect);
    }
    config.SetPath(oldPath);
}

} // namespace

Settings readSettings(wxConfigBase& config) {
    // Expansion of environment variables stays off for every read below and is restored when this
    // function returns.
    LiteralValues literal(config);
    Settings s;

    readUnit(config, "units/length", s.lengthUnit);
    readUnit(config, "units/angle", s.angleUnit);
    readUnit(config, "units/ratio", s.ratioUnit);
    readUnit(config, "units/acceleration", s.accelerationUnit);
    readUnit(config, "units/velocity", s.velocityUnit);
    readUnit(config, "units/displacement", s.displacementUnit);
    readUnit(config, "units/frequency", s.frequencyUnit);

    for (const ColorKey& c : colorKeys) {
        const wxString key(c.key);
        const auto r = readLong(config, key + "/r");
        const auto g = readLong(config, key + "/g");
        const auto b = readLong(config, key + "/b");
        // A colour changes only when all three channels are present. Each channel is cut to its
        // low byte, so 256 becomes 0 and -1 becomes 255.
        if (r && g && b)
            s.*c.field = Color{static_cast<std::uint8_t>(*r & 0xFF), static_cast<std::uint8_t>(*g & 0xFF),
                               static_cast<std::uint8_t>(*b & 0xFF)};
    }

    assignIf(s.vertexSize, readDouble(config, "render/vertex_size"));
    assignIf(s.edgeThickness, readInt(config, "render/edge_thickness"));
    assignIf(s.dirLength, readDouble(config, "render/dir_length"));
    assignIf(s.axesLength, readDouble(config, "render/axes_length"));
    assignIf(s.labelFontSize, readInt(config, "render/label_font_size"));
    readStyle(config, "render/vertex_style", vertexStyleNames, s.vertexStyle);
    readStyle(config, "render/style", renderStyleNames, s.renderStyle);

    assignIf(s.animationFps, readInt(config, "animation/fps"));
    assignIf(s.captureFps, readInt(config, "animation/capture_fps"));
    // The stored number is taken as seconds.
    if (auto seconds = readDouble(config, "animation/period"))
        s.animationPeriod = Time{*seconds, TimeUnit::S};
    assignIf(s.maxSplitCount, readInt(config, "animation/max_split_count"));

    assignIf(s.language, readText(config, "language"));
    assignIf(s.allowTranslationsFromFile, readBool(config, "allow_translations_from_file"));
    assignIf(s.showToolbar, readBool(config, "show_toolbar"));
    assignIf(s.lastSaveDir, readText(config, "last_save_dir"));
    assignIf(s.lastOpenDir, readText(config, "last_open_dir"));
    assignIf(s.lastImportDir, readText(config, "last_import_dir"));
    assignIf(s.lastScreenshotSaveDir, readText(config, "last_screenshot_save_dir"));
    // Read only: writeSettings never writes this key, so the file keeps whatever was put there.
    assignIf(s.lgo, readInt(config, "lgo"));

    readWindowRects(config, s.windowRects);

    // Entries are read from file_0 upwards until the first missing one: with file_0, file_1 and
    // file_3 present, only the first two are read.
    for (unsigned i = 0; i < maxRecentFiles; ++i) {
        auto path = readText(config, recentFileKey(i));
        if (!path)
            break;
        s.recentFiles.push_back(*path);
    }
    return s;
}

void writeSettings(wxConfigBase& config, const Settings& s) {
    writeUnit(config, "units/length", s.lengthUnit);
    writeUnit(config, "units/angle", s.angleUnit);
    writeUnit(config, "units/ratio", s.ratioUnit);
    writeUnit(config, "units/acceleration", s.accelerationUnit);
    writeUnit(config, "units/velocity", s.velocityUnit);
    writeUnit(config, "units/displacement", s.displacementUnit);
    writeUnit(config, "units/frequency", s.frequencyUnit);

    for (const ColorKey& c : colorKeys) {
        const wxString key(c.key);
        const Color& color = s.*c.field;
        // Each channel is written as an integer from 0 to 255.
        config.Write(key + "/r", static_cast<long>(color.r));
        config.Write(key + "/g", static_cast<long>(color.g));
        config.Write(key + "/b", static_cast<long>(color.b));
    }

    writeDouble(config, "render/vertex_size", s.vertexSize);
    config.Write("render/edge_thickness", static_cast<long>(s.edgeThickness));
    writeDouble(config, "render/dir_length", s.dirLength);
    writeDouble(config, "render/axes_length", s.axesLength);
    config.Write("render/label_font_size", static_cast<long>(s.labelFontSize));
    writeStyle(config, "render/vertex_style", vertexStyleNames, s.vertexStyle);
    writeStyle(config, "render/style", renderStyleNames, s.renderStyle);

    config.Write("animation/fps", static_cast<long>(s.animationFps));
    config.Write("animation/capture_fps", static_cast<long>(s.captureFps));
    writeDouble(config, "animation/period", s.animationPeriod.toBase());
    config.Write("animation/max_split_count", static_cast<long>(s.maxSplitCount));

    config.Write("language", s.language);
    writeBool(config, "allow_translations_from_file", s.allowTranslationsFromFile);
    writeBool(config, "show_toolbar", s.showToolbar);
    config.Write("last_save_dir", s.lastSaveDir);
    config.Write("last_open_dir", s.lastOpenDir);
    config.Write("last_import_dir", s.lastImportDir);
    config.Write("last_screenshot_save_dir", s.lastScreenshotSaveDir);

    // Deleting the group first removes entries beyond the new count. If the file held five recent
    // files and the list now has three, file_3 and file_4 would otherwise still be read back.
    config.DeleteGroup("recent_files");
    for (unsigned i = 0; i < s.recentFiles.size() && i < maxRecentFiles; ++i)
        config.Write(recentFileKey(i), s.recentFiles[i]);

    // Rebuilt the same way; keys that isStorableWindowKey rejects are left out, so they are lost
    // from the file.
    config.DeleteGroup("window_rects");
    for (const auto& [key, rect] : s.windowRects) {
        if (!isStorableWindowKey(key))
            continue;
        const wxString prefix = "window_rects/" + key;
        config.Write(prefix + "/x", static_cast<long>(rect.x));
        config.Write(prefix + "/y", static_cast<long>(rect.y));
        config.Write(prefix + "/w", static_cast<long>(rect.width));
        config.Write(prefix + "/h", static_cast<long>(rect.height));
        writeBool(config, prefix + "/max", rect.maximized);
    }
}

} // namespace zel
