#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <json/value.h>
#include <wx/string.h>

#include "zel/model/camera.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/mesh_document.h"
#include "zel/model/window_rect.h"

namespace zel {

// The file-dialog filter for model files.
wxString modelFileFilter();

// What a model file holds: the model (selection empty, ref point at the origin in the length
// unit of the settings) and the view of the window it was saved from, when the file has one.
struct ModelFileContent {
    EditorMesh model;
    std::optional<Camera> camera;
    std::optional<WindowRect> windowRect;
};

// What opening a file or making a new model hands to the window that will show it: the
// document (name, path, one history entry) and the view to start with. A new model, or a file
// without a view, has neither camera nor rectangle: the window then starts with its defaults.
struct DocumentRecord {
    MeshDocument document;
    std::optional<Camera> camera;
    std::optional<WindowRect> windowRect;
};

// The reason a model file could not be read or written, in the user's language (UTF-8).
class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files past this size are refused before parsing.
inline constexpr std::size_t MAX_MODEL_FILE_SIZE = std::size_t{1} << 30;
// Nothing in a model nests deeper than five levels; the parser recurses per level, so deeply
// nested input is refused before it gets there.
inline constexpr int MAX_MODEL_FILE_DEPTH = 256;

// Reads a model file's text. Lenient: bare numbers stand for quantities in base units, missing
// members take defaults, and the model's setters drop records that break its rules. Throws a
// std::exception whose what() is the reason (UTF-8) when the text is not a model.
// The text is read as it stands, without a tree of the whole file.
ModelFileContent parseModelFile(std::string_view text);
// The same through JsonCpp's value tree of the whole text: the same model, or the same failure
// with the same reason, at several times the time and memory. The tests and the fuzzer check
// parseModelFile against it.
ModelFileContent parseModelFileWithJsonCpp(std::string_view text);

// The JSON tree and the text that saving writes. Throws ModelFileError for a value that JSON
// cannot carry (an infinite or undefined number).
Json::Value modelFileJson(const EditorMesh& model, const std::optional<Camera>& camera,
                          const std::optional<WindowRect>& windowRect);
std::string modelFileText(const EditorMesh& model, const std::optional<Camera>& camera,
                          const std::optional<WindowRect>& windowRect);

// Opens a model file (path in UTF-8). A failure is logged as an error ("Could not load
// model:\n%s") and gives nothing.
std::optional<DocumentRecord> loadModel(const std::string& path);

// Saves the model with its view, replacing the file only after a complete write. A failure is
// logged as an error ("Could not save model:\n%s") and gives false; the old file is kept.
bool saveModel(const std::string& path, const EditorMesh& model, const std::optional<Camera>& camera,
               const std::optional<WindowRect>& windowRect);

// A new model: a square of four points 1 to 4 in the settings' length unit, joined by four
// lines, in a document with the given title and no file.
DocumentRecord newDocument(const std::string& title);

} // namespace zel
