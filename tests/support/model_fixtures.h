#pragma once

#include <filesystem>
#include <string>

#include "zel/display/camera.h"
#include "zel/model/editor_mesh.h"
#include "zel/shell/settings.h"

namespace zel::test {

// A model that uses every feature of the file: colours, line widths, names out of order and
// beyond ASCII, every kind of unit, every amplitude type, an undefined amplitude, a phasor
// without phase and one for a direction that does not exist.
EditorMesh sampleModel();
Camera sampleCamera();
WindowRect sampleWindowRect();

std::filesystem::path modelDataDir();
std::string readBytes(const std::filesystem::path& p);
void writeBytes(const std::filesystem::path& p, const std::string& bytes);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace zel::test
