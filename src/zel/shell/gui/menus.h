#pragma once

#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

class wxAcceleratorTable;
class wxMenu;
class wxMenuBar;

namespace zel {

// Command ids of the main frame and the model windows. Menus, toolbar and accelerators send these;
// the toolkit's standard ids serve New, Open, Save, Save as, Close, Undo, Redo, About and Exit.
namespace cmd {
enum : int {
    SETTINGS = 101,
    IMPORT_SETTINGS = 102,
    EXPORT_SETTINGS = 103,
    RECENT_FIRST = 104,
    RECENT_LAST = 113,
    SCREENSHOT = 116,
    DELETE_VERTICES = 117,
    DELETE_EDGES = 118,
    DELETE_DIRS = 119,
    VERTICES = 120,
    EDGES = 121,
    DIRS = 122,
    ADD_DIRS = 123,
    TRANSLATE = 124,
    ROTATE = 125,
    SCALE = 126,
    MIRROR = 127,
    ANIM_FREQS = 128,
    ADD_BOX = 129,
    ADD_CIRCLE = 130,
    ADD_LINE = 131,
    ADD_GRID = 132,
    ADD_SPHERE = 133,
    SELECT_ALL_VERTICES = 134,
    SELECT_NO_VERTICES = 135,
    SELECT_ALL_DIRS = 136,
    SELECT_NO_DIRS = 137,
    SELECT_NOTHING = 138,
    SELECT_INVERT = 139,
    SELECT_CONNECTED = 140,
    SELECT_MORE = 141,
    SELECT_LESS = 142,
    PIVOT_ORIGIN = 143,
    PIVOT_SELECTION = 144,
    PIVOT_COORDS = 145,
    PIVOT_MOVE = 146,
    PLAY = 147,
    STOP = 148,
    ANIMATION_CONTROLS = 149,
    SHOW_VERTICES = 150,
    SHOW_EDGES = 151,
    SHOW_DIRS = 152,
    SHOW_VERTEX_LABELS = 153,
    SHOW_DIR_LABELS = 154,
    SHOW_AXES = 155,
    SHOW_GRID = 156,
    SHOW_PIVOT = 157,
    SHOW_TOOLBAR = 158,
    AUTOSCALE = 159,
    TOOL_SHOW_VERTICES = 161,
    TOOL_SHOW_EDGES = 162,
    TOOL_SHOW_DIRS = 163,
    TOOL_SHOW_GRID = 164,
    TOOL_SHOW_AXES = 165,
    TOOL_SHOW_PIVOT = 166,
    TOOL_SHOW_VERTEX_LABELS = 167,
    TOOL_SHOW_DIR_LABELS = 168,
};
} // namespace cmd

// The File menu. A model window's one also has Save, Save as and Take screenshot.
wxMenu* buildFileMenu(bool forView);
// Replaces the recent-file items at the end of a File menu by the current list.
void rebuildRecentFiles(wxMenu* fileMenu, const std::vector<wxString>& recentFiles);
wxMenu* buildHelpMenu();
// Arranging and switching the model windows.
wxMenu* buildWindowMenu();
// Puts the Window menu before the Help menu, the last one of every menu bar.
void insertWindowMenu(wxMenuBar* bar);

// The accelerators of the enabled items of a menu bar, submenus included: a disabled command's
// key does nothing, as its menu item does.
wxAcceleratorTable enabledAccelerators(const wxMenuBar& bar);

// The menus only a model window has.
wxMenu* buildEditMenu();
wxMenu* buildSelectMenu();
wxMenu* buildRefMenu();
wxMenu* buildAnimateMenu();
wxMenu* buildViewMenu();

} // namespace zel
