#pragma once

#include <wx/string.h>

class wxGrid;
class wxTopLevelWindow;

namespace zel {

// Puts the window where it was last time under this key (kept on a monitor that still exists),
// then keeps its placement in the settings as the user moves, sizes or maximises it.
void rememberWindowGeometry(const wxString& key, wxTopLevelWindow* window);

// Gives the grid the column widths it had last time under this key in this run of the program,
// then keeps them as the user resizes columns.
void rememberColumnWidths(const wxString& key, wxGrid* grid);

} // namespace zel
