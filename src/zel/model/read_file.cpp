/*
 * Reads a file into one shared buffer through a descriptor the guard closes on every return. A
 * regular file is sized by fstat and refused whole when over its limit; a pipe or device fills a
 * doubling buffer until end, error or one byte past the limit.
 */
#include "zel/model/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::shared_ptr<char[]> allocate(std::size_t size) {
    // A zero size still gets one byte, so the buffer is never null; its bytes stay uninitialised,
    // as read fills all that size counts.
    return std::make_shared_for_overwrite<char[]>(size ? size : 1);
}

} // namespace

std::optional<FileBytes> readWholeFile(const std::string& path, ReadLimit limit, int* openError) {
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    // Only a failed open or fstat gives no FileBytes; the errno of whichever call failed is passed
    // back.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        if (openError)
            *openError = errno;
        return std::nullopt;
    }
    FileBytes bytes;
    const bool regular = S_ISREG(st.st_mode) && st.st_size >= 0;
    const std::size_t max = regular ? limit.regular : limit.stream;
    // Over the limit the result is CUT with size 0, and nothing is read.
    if (regular && static_cast<std::uint64_t>(st.st_size) > max) {
        bytes.end = FileBytes::End::CUT;
        return bytes;
    }
    // One byte past the limit tells that the file goes on.
    const std::size_t want = max == std::numeric_limits<std::size_t>::max() ? max : max + 1;
    try {
        // A regular file gets one more byte than its size, so that its end is seen without
        // growing the buffer.
        std::size_t capacity = regular ? static_cast<std::size_t>(st.st_size) + 1
                                       : std::min<std::size_t>(1 << 16, want);
        bytes.data = allocate(capacity);
        for (;;) {
            // With a stream limit of 10, want and capacity are 11; the 11th byte proves more
            // follows, so size drops to 10 and end is CUT.
            if (bytes.size == capacity) {
                if (capacity >= want) {
                    bytes.size = max;
                    bytes.end = FileBytes::End::CUT;
                    return bytes;
                }
                // Doubling stops at want, so capacity never exceeds it.
                capacity = capacity > want / 2 ? want : capacity * 2;
                auto bigger = allocate(capacity);
                std::memcpy(bigger.get(), bytes.data.get(), bytes.size);
                bytes.data = std::move(bigger);
            }
            const ssize_t n = ::read(file.fd, bytes.data.get() + bytes.size, capacity - bytes.size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                bytes.end = FileBytes::End::FAILED;
                bytes.error = errno;
                return bytes;
            }
            // End of file, with end still WHOLE.
            if (n == 0)
                return bytes;
            bytes.size += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        bytes.end = FileBytes::End::FAILED;
        bytes.error = ENOMEM;
        return bytes;
    }
}

} // namespace zel
