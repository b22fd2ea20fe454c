#pragma once

#include <filesystem>
#include <string>

#include <wx/string.h>

namespace zel::test {

// The bytes of a file, whole; throws when it cannot be read.
std::string readBytes(const std::filesystem::path& p);
// Replaces a file with the bytes; throws when it cannot be written.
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

// A file with the given bytes in a folder of its own, removed with the object. The name is UTF-8.
class TempFile {
public:
    explicit TempFile(const std::string& bytes, const std::string& name = "file.bin");
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    wxString wxPath() const { return wxString::FromUTF8(path_.string()); }

private:
    TempDir dir_;
    std::filesystem::path path_;
};

} // namespace zel::test
