#pragma once

#include <cstdio>

#include <wx/log.h>

namespace zel::tool {

// Messages go to standard error as their bare text, one per line: scripts read them, nobody
// clicks them away.
class StderrLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
        const auto text = msg.utf8_str();
        std::fwrite(text.data(), 1, text.length(), stderr);
        std::fputc('\n', stderr);
    }
};

} // namespace zel::tool
