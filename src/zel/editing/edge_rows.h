#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zel/editing/table_rows.h"
#include "zel/model/editor_mesh.h"

namespace zel {

using EdgeRows = std::vector<Edge>;

// The lines table's validation (see applyVertexRows): the valid rows, in row order, become the
// model's lines. True only without any message.
bool applyEdgeRows(const EdgeRows& rows, EditorMesh& model, TableErrors& errors);

// A click on point p while start is pending: the first row that joins the two (in either order)
// goes, else a row from p to start is appended. The index of the row removed or appended.
struct LineClick {
    bool appended = false;
    std::size_t row = 0;
};
LineClick clickLineEnd(EdgeRows& rows, const std::string& start, const std::string& p);

} // namespace zel
