/*
 * Builds the menus of the main frame and the model windows and keeps two derived parts of them up
 * to date. buildFileMenu makes the File menu with or without the items that need a model, and
 * rebuildRecentFiles then keeps the recent-file list as the last block of that menu, so it has to
 * run after the menu is built and again whenever the list changes. enabledAccelerators turns the
 * keys of a menu bar's enabled items into one table, so every shortcut sends the same command id
 * as its menu item. insertWindowMenu places the Window menu in front of the bar's last menu.
 */
#include "zel/shell/gui/menus.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace zel {

namespace {
// The inclusive count of ids in the recent-file range; longer lists are cut to this many items, so
// every item has its own id.
constexpr std::size_t maxRecentFiles = cmd::RECENT_LAST - cmd::RECENT_FIRST + 1;

// A file name as a menu label: "&" would underline the next letter and a tab would start an
// accelerator.
wxString recentFileLabel(const wxString& path) {
    // Only the name and extension are kept, so two files of the same name in different folders get
    // the same label. For example, "a&b.zel" becomes "a&&b.zel", which the menu shows as
    // "a&b.zel".
    wxString name = wxFileName(path).GetFullName();
    name.Replace("&", "&&");
    name.Replace("\t", " ");
    return name;
}

// Items of a submenu are collected recursively in place of the submenu item itself, so Edit's
// shape keys are included. Disabled items are skipped, so their keys send nothing from the table.
void collectAccelerators(const wxMenu& menu, std::vector<wxAcceleratorEntry>& entries) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            collectAccelerators(*sub, entries);
            continue;
        }
        if (!item->IsEnabled())
            continue;
        // GetAccel hands back a newly allocated entry, or null when the label has no key part; the
        // unique_ptr deletes it. The entry keeps the item's id, so the key raises the same menu
        // event as a click.
        if (const std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()})
            entries.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
    }
}

} // namespace

// forView adds Save, Save as and Screenshot. Both versions use the same ids for the shared items,
// so one handler bound to an id serves the frame and every model window.
wxMenu* buildFileMenu(bool forView) {
    auto* m = new wxMenu;
    m->Append(wxID_NEW, _("&New\tCtrl-N"), _("Create a new model"));
    m->Append(wxID_OPEN, _("&Open...\tCtrl-O"), _("Open a model file"));
    m->AppendSeparator();
    if (forView) {
        m->Append(wxID_SAVE, _("&Save\tCtrl-S"), _("Save this model"));
        m->Append(wxID_SAVEAS, _("Save &as...\tCtrl-Shift-S"),
                  _("Save this model with a different name"));
    }
    m->Append(cmd::SETTINGS, _("Se&ttings..."), _("Change the application settings"));
    m->Append(cmd::IMPORT_SETTINGS, _("&Import settings..."),
              _("Import the application settings from a file"));
    m->Append(cmd::EXPORT_SETTINGS, _("&Export settings..."),
              _("Export the application settings to a file"));
    m->AppendSeparator();
    if (forView) {
        m->Append(cmd::SCREENSHOT, _("Take screens&hot...\tH"),
                  _("Save the current view of the model to an image file"));
    }
    m->Append(wxID_CLOSE, _("&Close\tCtrl-W"), _("Close this model"));
    m->Append(wxID_EXIT, _("&Exit\tCtrl-Q"), _("Exit the application"));
    return m;
}

// Every id in the range is tried because the old list may have been shorter or longer than the new
// one; Destroy is called only for items that exist.
void rebuildRecentFiles(wxMenu* fileMenu, const std::vector<wxString>& recentFiles) {
    for (int id = cmd::RECENT_FIRST; id <= cmd::RECENT_LAST; ++id)
        if (fileMenu->FindItem(id))
            fileMenu->Destroy(id);
    // The separator above the list goes and comes with it.
    const std::size_t count = fileMenu->GetMenuItemCount();
    // Once the old items are gone, a separator at the end can only be the one above the list. A
    // menu straight from buildFileMenu ends with Exit, so nothing is removed on the first call.
    if (count > 0 && fileMenu->FindItemByPosition(count - 1)->IsSeparator())
        fileMenu->Destroy(fileMenu->FindItemByPosition(count - 1));
    // Item j gets id RECENT_FIRST + j, which the frame's handler turns back into index j of the
    // current recent-file list. With an empty list neither a separator nor any item is added.
    const std::size_t n = std::min(recentFiles.size(), maxRecentFiles);
    if (n > 0)
        fileMenu->AppendSeparator();
    for (std::size_t j = 0; j < n; ++j)
        fileMenu->Append(cmd::RECENT_FIRST + static_cast<int>(j), recentFileLabel(recentFiles[j]),
                         wxString());
}

// Only the top menus of the bar are walked here; collectAccelerators reaches the submenus. When no
// enabled item has a key, an empty table is returned, and setting it replaces any earlier one.
wxAcceleratorTable enabledAccelerators(const wxMenuBar& bar) {
    std::vector<wxAcceleratorEntry> entries;
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i)
        collectAccelerators(*bar.GetMenu(i), entries);
    if (entries.empty())
        return wxAcceleratorTable();
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

wxMenu* buildHelpMenu() {
    auto* m = new wxMenu;
    m->Append(wxID_ABOUT, _("&About..."));
    return m;
}

wxMenu* buildWindowMenu() {
    auto* m = new wxMenu;
    m->Append(wxID_MDI_WINDOW_CASCADE, _("Cascade"));
    m->Append(wxID_MDI_WINDOW_TILE_HORZ, _("Tile horizontally"));
    m->Append(wxID_MDI_WINDOW_TILE_VERT, _("Tile vertically"));
    m->AppendSeparator();
    m->Append(wxID_MDI_WINDOW_NEXT, _("Next"));
    m->Append(wxID_MDI_WINDOW_PREV, _("Previous"));
    return m;
}

// The new menu goes in front of the last one. For File, Help the count is 2, so Window is inserted
// at index 1, giving File, Window, Help; an empty bar gets it at index 0.
void insertWindowMenu(wxMenuBar* bar) {
    const std::size_t count = bar->GetMenuCount();
    bar->Insert(count > 0 ? count - 1 : 0, buildWindowMenu(), _("&Window"));
}

// The plain-letter keys here (P, L, D, I, A, T, R, S, M) have no modifier and work only through
// the frame's accelerator table, which is looked up before the input method can take them as typed
// text.
wxMenu* buildEditMenu() {
    auto* m = new wxMenu;
    m->Append(wxID_UNDO, _("&Undo\tCtrl-Z"), _("Undo the last change"));
    m->Append(wxID_REDO, _("&Redo\tCtrl-Y"), _("Redo the last change that was undone"));
    m->AppendSeparator();
    m->Append(cmd::VERTICES, _("&Points...\tP"), _("Open the Points dialog"));
    m->Append(cmd::EDGES, _("&Lines...\tL"), _("Open the Lines dialog"));
    m->Append(cmd::DIRS, _("&Directions...\tD"), _("Open the Directions dialog"));
    m->Append(cmd::ADD_DIRS, _("&Add directions...\tI"), _("Add directions to selected points"));

    auto* shapes = new wxMenu;
    shapes->Append(cmd::ADD_BOX, _("&Box...\tShift-B"), _("Add an axis-aligned box"));
    shapes->Append(cmd::ADD_CIRCLE, _("&Circle/Polygon...\tShift-C"),
                   _("Add a circle or a polygon"));
    shapes->Append(cmd::ADD_LINE, _("L&ine...\tShift-L"), _("Add a line"));
    shapes->Append(cmd::ADD_GRID, _("&Grid...\tShift-G"), _("Add a grid"));
    shapes->Append(cmd::ADD_SPHERE, _("&Sphere...\tShift-S"), _("Add a sphere"));
    // TRANSLATORS: submenu of Edit holding Box, Circle/Polygon, Line, Grid and Sphere
    m->AppendSubMenu(shapes, _("Add s&hape"), _("Add points and lines forming a shape"));

    m->AppendSeparator();
    m->Append(cmd::ANIM_FREQS, _("&Animation frequencies...\tA"),
              _("Open the Animation frequencies dialog"));
    m->AppendSeparator();
    m->Append(cmd::TRANSLATE, _("&Move/copy...\tT"), _("Move or copy the selected points"));
    m->Append(cmd::ROTATE, _("R&otate...\tR"), _("Rotate the selected points"));
    m->Append(cmd::SCALE, _("&Scale...\tS"), _("Scale the selected points"));
    m->Append(cmd::MIRROR, _("M&irror...\tM"), _("Mirror the selected points"));
    m->AppendSeparator();
    m->Append(cmd::DELETE_VERTICES, _("D&elete points\tDel"),
              _("Delete the selected points and connected lines and directions"));
    m->Append(cmd::DELETE_EDGES, _("Delete l&ines\tCtrl-Del"),
              _("Delete lines connected to the selected points"));
    m->Append(cmd::DELETE_DIRS, _("Delete d&irections\tShift-Del"),
              _("Delete the selected directions"));
    return m;
}

wxMenu* buildSelectMenu() {
    auto* m = new wxMenu;
    // The two direction items have no keys, so their commands are reached only through the menu.
    m->Append(cmd::SELECT_ALL_VERTICES, _("&All points\tCtrl-A"), _("Select all points"));
    m->Append(cmd::SELECT_NO_VERTICES, _("&No points\tCtrl-Shift-A"), _("Deselect all points"));
    m->Append(cmd::SELECT_ALL_DIRS, _("All directions"), _("Select all directions"));
    m->Append(cmd::SELECT_NO_DIRS, _("No directions"), _("Deselect all directions"));
    m->Append(cmd::SELECT_NOTHING, _("Nothin&g\tN"), _("Deselect all points and directions"));
    m->AppendSeparator();
    m->Append(cmd::SELECT_INVERT, _("&Invert\tCtrl-I"), _("Invert selection"));
    m->Append(cmd::SELECT_CONNECTED, _("&Connected\tCtrl-J"),
              _("Select points reachable by lines from the current selection"));
    m->Append(cmd::SELECT_MORE, _("&More\tCtrl-+"),
              _("Select points connected with lines to the current selection"));
    m->Append(cmd::SELECT_LESS, _("&Less\tCtrl--"),
              _("Deselect points connected with lines to deselected points"));
    return m;
}

wxMenu* buildRefMenu() {
    auto* m = new wxMenu;
    m->Append(cmd::PIVOT_ORIGIN, _("To &origin\tO"), _("Move the ref to the origin point (0,0,0)"));
    m->Append(cmd::PIVOT_SELECTION, _("To &selection\tQ"),
              _("Move the ref to the center of selected points"));
    // Coordinates and Move have no key and are reached only through the menu.
    m->Append(cmd::PIVOT_COORDS, _("Coordinates..."), _("Set the coordinates of the ref"));
    m->Append(cmd::PIVOT_MOVE, _("Move..."), _("Move the ref"));
    return m;
}

wxMenu* buildAnimateMenu() {
    auto* m = new wxMenu;
    // Space is a printable key, so like the letters it reaches Play only through the frame's
    // table; Stop has no key.
    m->Append(cmd::PLAY, _("&Play\tSpace"));
    m->Append(cmd::STOP, _("&Stop"));
    m->Append(cmd::ANIMATION_CONTROLS, _("&Controls...\tC"));
    return m;
}

wxMenu* buildViewMenu() {
    auto* m = new wxMenu;
    // The check items start unchecked here; their state is not set in this file.
    m->AppendCheckItem(cmd::SHOW_VERTICES, _("Show &points"), _("Show the points in the model"));
    m->AppendCheckItem(cmd::SHOW_EDGES, _("Show &lines"), _("Show the lines in the model"));
    m->AppendCheckItem(cmd::SHOW_DIRS, _("Show &directions"),
                       _("Show the directions in the model"));
    m->AppendSeparator();
    m->AppendCheckItem(cmd::SHOW_VERTEX_LABELS, _("Show p&oint labels"),
                       _("Show the point labels"));
    m->AppendCheckItem(cmd::SHOW_DIR_LABELS, _("Show d&irection labels"),
                       _("Show the direction labels"));
    m->AppendSeparator();
    m->AppendCheckItem(cmd::SHOW_AXES, _("Show &axes"), _("Show orientation axes in a corner"));
    m->AppendCheckItem(cmd::SHOW_GRID, _("Show &grid"), _("Show a grid in the XY plane"));
    m->AppendCheckItem(cmd::SHOW_PIVOT, _("Show &ref"), _("Show the position of the ref"));
    m->AppendSeparator();
    m->AppendCheckItem(cmd::SHOW_TOOLBAR, _("Show &toolbar"), _("Show the toolbar"));
    m->AppendSeparator();
    // A plain item among the check items, with no key.
    m->Append(cmd::AUTOSCALE, _("A&utoscale"),
              _("Automatically scale the model to fit inside the window"));
    return m;
}

} // namespace zel
