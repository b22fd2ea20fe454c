/*
 * Replaces wx's assertion handler. Each failed assertion is either recorded by the innermost live
 * ExpectAssertions or reported as a gtest failure at the assertion's own file and line.
 * ExpectAssertions objects form a stack through previous_, so when a nested one ends, the outer
 * one records again.
 */
#include "assert_capture.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace zel::test {

namespace {
// The innermost live ExpectAssertions, or null when none exists.
ExpectAssertions* current = nullptr;

void handler(const wxString& file, int line, const wxString& func, const wxString& cond,
             const wxString& msg) {
    std::string text = cond.utf8_string();
    if (!msg.empty())
        text += " : " + msg.utf8_string();
    if (current) {
        current->record(text);
        return;
    }
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "unexpected assertion in " << func.utf8_string() << ": " << text;
}
} // namespace

void installAssertHandler() { wxSetAssertHandler(handler); }

// The constructor pushes this object and the destructor pops it. Nested objects must end in
// reverse order.
ExpectAssertions::ExpectAssertions() : previous_(current) { current = this; }
ExpectAssertions::~ExpectAssertions() { current = previous_; }

bool ExpectAssertions::sawMessage(const std::string& text) const {
    for (const std::string& s : seen_)
        if (s.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace zel::test
