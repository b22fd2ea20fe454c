#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/log.h>

namespace zel::test {

// Collects what is logged while it lives, instead of showing it.
class LogCapture : public wxLog {
public:
    LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<wxLogLevel, wxString>> messages;

    // The errors among the messages, as UTF-8.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : messages)
            if (level == wxLOG_Error)
                out.push_back(text.utf8_string());
        return out;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        messages.emplace_back(level, msg);
    }

private:
    wxLog* previous_;
};

} // namespace zel::test
