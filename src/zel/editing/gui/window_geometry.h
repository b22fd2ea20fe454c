#pragma once

#include <optional>

#include <wx/string.h>

#include "zel/model/window_rect.h"

class wxGrid;
class wxTopLevelWindow;

namespace zel {

// Puts the window at a remembered placement, kept on a monitor that still exists.
void placeWindow(wxTopLevelWindow* window, const WindowRect& stored);

// The placement to remember for the window now, given the one remembered so far: its normal
// rectangle, or the last normal one with the maximised flag while it is maximised. Nothing when
// that is what is remembered already.
std::optional<WindowRect> changedPlacement(const wxTopLevelWindow* window, const std::optional<WindowRect>& stored);

// Puts the window where it was last time under this key (kept on a monitor that still exists),
// then keeps its placement in the settings as the user moves, sizes or maximises it.
void rememberWindowGeometry(const wxString& key, wxTopLevelWindow* window);

// Gives the grid the column widths it had last time under this key in this run of the program,
// then keeps them as the user resizes columns.
void rememberColumnWidths(const wxString& key, wxGrid* grid);

} // namespace zel
