#include "zel/model/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/translation.h>

#include "zel/model/strings.h"

namespace zel {

namespace {

// The reason is read from errno by the caller before anything else runs: formatting the message
// may change errno, and the arguments of one call are evaluated in no fixed order.
wxString withReason(const wxString& what, int err) {
    // TRANSLATORS: a failed file operation, then the system's reason, e.g. "No space left on device"
    return wxString::Format(_("%s: %s"), what, wxSysErrorMsgStr(err));
}

bool writeAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Devices and pipes cannot be replaced: they take the bytes as they come.
std::optional<wxString> writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno; // before anything else may change it
        return withReason(wxString::Format(_("Cannot open \"%s\""), toWx(path)), reason);
    }
    int err = 0;
    const bool written = writeAll(fd, bytes, err);
    if (::close(fd) != 0 && written)
        err = errno;
    if (!written || err != 0)
        return withReason(wxString::Format(_("Cannot write \"%s\""), toWx(path)), err);
    return std::nullopt;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<wxString> writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string target = path;
    struct stat st {};
    // Saving through a link replaces the file it points to and keeps the link.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (std::unique_ptr<char, decltype(&std::free)> real{::realpath(path.c_str(), nullptr),
                                                             &std::free})
            target = real.get();
    }

    bool exists = false;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return withReason(wxString::Format(_("Cannot write \"%s\""), toWx(path)), EISDIR);
        if (!S_ISREG(st.st_mode))
            return writeInPlace(target, bytes);
        // Renaming needs only the folder's permission; a file the user may not write stays.
        if (::access(target.c_str(), W_OK) != 0) {
            const int reason = errno;
            return withReason(wxString::Format(_("Cannot write \"%s\""), toWx(path)), reason);
        }
        exists = true;
    }

    const std::string folder = folderOf(target);
    std::string temp = folder + "/.zel-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        return withReason(
            wxString::Format(_("Cannot create a file in the folder \"%s\""), toWx(folder)), reason);
    }

    // The new file takes the place of the old one, so it takes its permissions and owner too.
    if (exists) {
        [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }

    int err = 0;
    wxString failed;
    if (!writeAll(fd, bytes, err))
        failed = wxString::Format(_("Cannot write \"%s\""), toWx(path));
    else if (::fsync(fd) != 0) {
        err = errno;
        failed = wxString::Format(_("Cannot write \"%s\""), toWx(path));
    }
    if (::close(fd) != 0 && failed.empty()) {
        err = errno;
        failed = wxString::Format(_("Cannot write \"%s\""), toWx(path));
    }
    if (failed.empty() && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        failed = wxString::Format(_("Cannot replace \"%s\""), toWx(path));
    }
    if (!failed.empty()) {
        ::unlink(temp.c_str());
        return withReason(failed, err);
    }

    // Make the rename itself durable; the data is already safe, so a failure here is no failure.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<wxString> writeFileAtomically(const std::string& path,
                                            const wxMemoryOutputStream& stream) {
    const auto* bytes = static_cast<const char*>(stream.GetOutputStreamBuffer()->GetBufferStart());
    return writeFileAtomically(
        path, std::string_view(bytes, static_cast<std::size_t>(stream.GetLength())));
}

} // namespace zel
