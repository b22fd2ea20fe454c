#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "zel/model/editor_mesh.h"
#include "zel/model/model_file.h"

namespace zel {

// Recovery files: the unsaved work of each modified model window, written now and then so that a
// crash, a kill or a power cut loses at most the last few seconds. One recovery file is a model
// file (it opens like any other) whose first member, "recovery", says which window it came from.
// Beside each "<id>.zel" lies "<id>.lock": the program that writes the file, or is offering it
// back to the user, holds a lock on it, so no other program touches the file meanwhile. The lock
// goes with the process, however it ends.

// The folder of the recovery files: "zel/recovery" in $XDG_STATE_HOME when that is an absolute
// path, else in ~/.local/state. Empty when neither variable helps.
std::string recoveryFolder(const char* xdgStateHome, const char* home);
// The same from the environment of the process.
std::string recoveryFolder();

// Where the work in a recovery file came from.
struct RecoveryRecord {
    std::string title;               // the window's title (UTF-8)
    std::optional<std::string> path; // the model's own file (UTF-8); nothing for a new model
    std::int64_t time = 0;           // when it was written, seconds since 1970 (UTC)
    friend bool operator==(const RecoveryRecord&, const RecoveryRecord&) = default;
};

// The text of a recovery file: the record, on the second line, in front of the members of the
// model file's text.
std::string recoveryFileText(const RecoveryRecord& record, std::string_view modelText);

// A recovery file read back.
struct RecoveryContent {
    RecoveryRecord record;
    ModelFileContent file;
};
// Reads a recovery file's text; throws a std::exception whose what() is the reason (UTF-8) when
// the text is not a whole recovery file.
RecoveryContent parseRecoveryFile(std::string_view text);

// One recovery file with its lock, held for as long as the object lives. Destroying it lets the
// lock go and leaves the files; discard() and keepAside() remove them.
class RecoverySlot {
public:
    // A slot of a new, unique name in the folder, which is made when missing. Null, with the
    // reason, when the folder cannot be written.
    static std::shared_ptr<RecoverySlot> create(const std::string& folder, wxString* reason = nullptr);
    // The lock of an existing recovery file; null while another slot, here or in another
    // program, holds it, or when the file has gone meanwhile.
    static std::shared_ptr<RecoverySlot> acquire(const std::string& folder, const std::string& id);

    ~RecoverySlot();
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;

    const std::string& id() const { return id_; }
    // "<folder>/<id>.zel"
    std::string filePath() const;
    // Replaces the recovery file with the text, whole or not at all; the reason on failure.
    std::optional<wxString> write(std::string_view text) const;
    // Removes the recovery file, then its lock file.
    void discard() const;
    // Moves the recovery file into the folder's "damaged" folder, where no scan looks, and removes
    // the lock file. The path it now has, or nothing when it could not be moved: it then stays
    // where it was.
    std::optional<std::string> keepAside() const;

private:
    RecoverySlot(std::string folder, std::string id, int fd);
    std::string lockPath() const;

    std::string folder_;
    std::string id_;
    int fd_;
};

// A recovery file that no running program holds, locked for this one.
struct FoundRecovery {
    std::shared_ptr<RecoverySlot> slot;
    RecoveryContent content;
};
// A recovery file that could not be read, and where it went.
struct DamagedRecovery {
    std::string file;                  // where it was
    std::optional<std::string> keptAs; // where it is now
    std::string reason;                // why it could not be read (UTF-8)
};
struct RecoveryScan {
    std::vector<FoundRecovery> found; // oldest first
    std::vector<DamagedRecovery> damaged;
};
// Looks for the recovery files of the folder that no running program holds: each readable one is
// found and stays locked by its slot; each damaged one is kept aside. Lock files left without
// their recovery file, and temporary files of writes cut short an hour or more ago, are removed.
RecoveryScan scanRecoveryFolder(const std::string& folder);

// The autosave policy: a modified model is written when what a file holds of it changed since the
// last write, but at most once in AUTOSAVE_INTERVAL; a model that is no longer modified (saved)
// has no recovery file.
inline constexpr std::chrono::seconds AUTOSAVE_INTERVAL{30};

using AutosaveClock = std::chrono::steady_clock;
// What the recovery file of one window holds and when it was last written.
struct AutosaveState {
    std::optional<EditorMesh> written; // the model in the file; nothing while there is no file
    std::optional<AutosaveClock::time_point> writtenAt;
};
enum class AutosaveStep {
    WAIT,   // nothing to do now
    WRITE,  // write the model
    REMOVE, // remove the recovery file
};
AutosaveStep autosaveStep(const AutosaveState& state, bool modified, const EditorMesh& model,
                          AutosaveClock::time_point now);
// Whether two models hold the same points, lines, directions and animation frequencies by
// sharing them: a model made from another by a selection or ref point change. It costs four
// comparisons of addresses; models equal by value but built apart count as different.
bool sameFileContent(const EditorMesh& a, const EditorMesh& b);

} // namespace zel
