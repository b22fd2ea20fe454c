#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The bytes of a whole file, in one buffer others may share (the records of a measurement file
// point into it). The buffer is not cleared first: the read fills it.
struct FileBytes {
    enum class End {
        WHOLE,  // every byte of the file
        CUT,    // the file went on past the limit (a regular file that large is not read at all)
        FAILED, // a read failed (a folder, an I/O error, no memory): the bytes end where it did
    };
    std::shared_ptr<char[]> data;
    std::size_t size = 0;
    End end = End::WHOLE;
    // The system's error number of a failed read.
    int error = 0;

    std::string_view view() const { return {data.get(), size}; }
};

// How much of a file is read at most: a regular file by its size, a pipe or device (nothing to
// go by; /dev/zero would never end) as it comes.
struct ReadLimit {
    std::size_t regular = std::numeric_limits<std::size_t>::max();
    std::size_t stream = std::numeric_limits<std::size_t>::max();
};

// Reads the whole file at path (UTF-8). Nothing when it cannot be opened; then openError, when
// given, receives the system's error number (ENOENT, EACCES, ...).
std::optional<FileBytes> readWholeFile(const std::string& path, ReadLimit limit = {}, int* openError = nullptr);

} // namespace zel
