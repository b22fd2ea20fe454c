#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <wx/log.h>

namespace zel::test {

// Collects what is logged while it lives.
class LogCapture : public wxLog {
public:
    LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
    std::vector<std::pair<wxLogLevel, wxString>> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        messages.emplace_back(level, msg);
    }

private:
    wxLog* previous_;
};

// A file with the given bytes in a folder of its own, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& bytes, const std::string& name = "measurement.bin")
        : dir_(std::filesystem::temp_directory_path() /
               ("zel-measurement-" + std::to_string(getpid()) + "-" + std::to_string(++counter()))) {
        std::filesystem::create_directories(dir_);
        path_ = dir_ / name; // file names are UTF-8 bytes here
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& dir() const { return dir_; }
    wxString wxPath() const { return wxString::FromUTF8(path_.string()); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

} // namespace zel::test
