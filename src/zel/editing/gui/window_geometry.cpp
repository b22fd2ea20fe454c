/*
 * Restores and remembers where top-level windows sit, and remembers grid column widths for the run
 * of the program. Window placements are kept in the settings under a key. placeWindow fits a
 * stored rectangle onto one of the current displays. Every move, size or maximise event goes
 * through changedPlacement, and the settings are written only when something differs. Column
 * widths live in a static map under a key and are applied again when a grid is set up with that
 * key.
 */
#include "zel/editing/gui/window_geometry.h"

#include <map>
#include <vector>

#include <wx/display.h>
#include <wx/grid.h>
#include <wx/toplevel.h>

#include "zel/editing/window_placement.h"
#include "zel/model/settings.h"

namespace zel {

namespace {
// The widths of the table columns, for the run of the program (they are not stored).
std::map<wxString, std::vector<int>>& columnWidths() {
    static std::map<wxString, std::vector<int>> widths;
    return widths;
}

// Writes quietly, and only when changedPlacement reports a difference, so the stream of move and
// size events does not rewrite the settings each time.
void storePlacement(const wxString& key, wxTopLevelWindow* window) {
    const SettingsPtr settings = currentSettings();
    const auto it = settings->windowRects.find(key);
    const auto stored = it == settings->windowRects.end() ? std::nullopt : std::optional<WindowRect>(it->second);
    if (const auto r = changedPlacement(window, stored))
        updateSettings([&key, &r](Settings& s) { s.windowRects[key] = *r; }, SettingsChange::QUIET);
}
} // namespace

// The work area of each display is passed as left, top, right and bottom edges. When no area is
// found nearest to the stored placement, the window is left as it is.
void placeWindow(wxTopLevelWindow* window, const WindowRect& stored) {
    std::vector<ScreenArea> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect a = wxDisplay(i).GetClientArea();
        areas.push_back(
            {a.GetLeft(), a.GetTop(), a.GetLeft() + a.GetWidth(), a.GetTop() + a.GetHeight()});
    }
    const auto index = nearestArea(stored, areas);
    if (!index)
        return;
    // A window first seen maximised has no normal rectangle yet; it is still maximised again.
    if (const auto placed = clampToWorkArea(stored, areas[*index]))
        window->SetSize(placed->x, placed->y, placed->width, placed->height);
    window->Maximize(stored.maximized);
}

// Starting from the stored rectangle keeps the last normal size while the window is maximised.
// Example: stored {10, 20, 800, 600, false} with the window now maximised gives {10, 20, 800, 600,
// true}; the next maximised event then returns nothing.
std::optional<WindowRect> changedPlacement(const wxTopLevelWindow* window, const std::optional<WindowRect>& stored) {
    WindowRect r = stored.value_or(WindowRect{});
    // The normal rectangle is what comes back when the window is restored; while maximised the
    // toolkit reports the maximised one, so the last normal one is kept.
    if (window->IsMaximized()) {
        if (stored && r.maximized)
            return std::nullopt;
        r.maximized = true;
        return r;
    }
    const wxRect now = window->GetRect();
    const WindowRect normal{now.x, now.y, now.width, now.height, false};
    if (stored && r == normal)
        return std::nullopt;
    return normal;
}

void rememberWindowGeometry(const wxString& key, wxTopLevelWindow* window) {
    const SettingsPtr settings = currentSettings();
    if (const auto it = settings->windowRects.find(key); it != settings->windowRects.end())
        placeWindow(window, it->second);
    // Skip lets the toolkit handle the event as well. The key is copied into the handler, so the
    // handler does not depend on the caller's string.
    const auto store = [key, window](wxEvent& e) {
        e.Skip();
        storePlacement(key, window);
    };
    window->Bind(wxEVT_MOVE, store);
    window->Bind(wxEVT_SIZE, store);
    window->Bind(wxEVT_MAXIMIZE, store);
}

// Only as many widths are applied as both the stored list and the grid have, so a grid with fewer
// or more columns still gets what fits. After that, each column drag stores all the current widths
// under the key.
void rememberColumnWidths(const wxString& key, wxGrid* grid) {
    if (const auto it = columnWidths().find(key); it != columnWidths().end()) {
        const std::vector<int>& widths = it->second;
        const int n = std::min<int>(static_cast<int>(widths.size()), grid->GetNumberCols());
        for (int i = 0; i < n; ++i)
            grid->SetColSize(i, widths[static_cast<std::size_t>(i)]);
    }
    grid->Bind(wxEVT_GRID_COL_SIZE, [key, grid](wxGridSizeEvent& e) {
        e.Skip();
        std::vector<int> widths;
        for (int i = 0; i < grid->GetNumberCols(); ++i)
            widths.push_back(grid->GetColSize(i));
        columnWidths()[key] = std::move(widths);
    });
}

} // namespace zel
