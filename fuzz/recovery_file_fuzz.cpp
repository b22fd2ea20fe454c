// Feeds arbitrary bytes to the recovery file reader, which reads what a crash left behind. Whatever
// it accepts must write back to a recovery file that reads as the same record and model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include <wx/debug.h>
#include <wx/log.h>

#include "zel/model/model_file.h"
#include "zel/shell/recovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // Records that the model drops raise debug assertions; here they are expected.
        wxSetAssertHandler(nullptr);
        wxLog::EnableLogging(false);
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zel::RecoveryContent content;
    try {
        content = zel::parseRecoveryFile(text);
    } catch (const std::exception&) {
        return 0;
    }

    // From here on every exception escapes and is reported as a finding.
    const zel::ModelFileContent& file = content.file;
    const std::string written =
        zel::recoveryFileText(content.record, zel::modelFileText(file.model, file.camera, file.windowRect));
    const zel::RecoveryContent again = zel::parseRecoveryFile(written);
    if (!(again.record == content.record) || !(again.file.model == file.model) ||
        again.file.camera != file.camera || again.file.windowRect != file.windowRect)
        std::abort();
    return 0;
}
