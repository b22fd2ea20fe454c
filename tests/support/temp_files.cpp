/*
 * Reads and writes whole files in binary and manages temporary folders. TempDir creates a unique
 * folder with mkdtemp and removes it with its contents on destruction. TempFile owns such a folder
 * and writes its one file there.
 */
#include "support/temp_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zel::test {

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    // A stream that failed to open also fails the flush, so both cases throw.
    if (!out.flush())
        throw std::runtime_error("cannot write " + p.string());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the new folder's path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added first so that a folder a test made read-only can still be removed;
    // errors land in ec, so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// dir_ is declared before path_, so the folder exists when path_ is built from it.
TempFile::TempFile(const std::string& bytes, const std::string& name) : path_(dir_ / name) {
    writeBytes(path_, bytes);
}

} // namespace zel::test
