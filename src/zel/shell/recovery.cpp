/*
 * Keeps recovery copies of unsaved models in a per-user folder, one slot each: an "<id>.zel" file
 * and an "<id>.lock" file, which the owning process holds with an exclusive flock. A recovery file
 * is the model file's text with a one-line JSON record written in as its second line.
 * scanRecoveryFolder takes each slot that no other process holds, parses it, and either lists it
 * by record time or moves it into the "damaged" subfolder; it also clears stale temporary writes
 * and orphaned lock files. autosaveStep decides on each tick whether to write, wait or remove.
 */
#include "zel/shell/recovery.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "zel/model/atomic_file.h"
#include "zel/model/read_file.h"
#include "zel/model/strings.h"

namespace zel {

namespace {

constexpr std::string_view FILE_SUFFIX = ".zel";
constexpr std::string_view LOCK_SUFFIX = ".lock";
constexpr std::string_view DAMAGED_FOLDER = "damaged";
// The temporary files of writeFileAtomically, and how old one is when its write surely ended.
constexpr std::string_view STALE_WRITE_PREFIX = ".zel-save-";
// Age in seconds since the last modification: one hour.
constexpr std::time_t STALE_WRITE_AGE = 3600;
// The record's line: the second line of the file, the first member of the model file's object.
constexpr std::string_view RECORD_START = "   \"recovery\" : ";

// Throws ModelFileError with UTF-8 text. scanRecoveryFolder catches it and turns it into a damaged
// entry.
[[noreturn]] void fail(const wxString& reason) { throw ModelFileError(toUtf8(reason)); }

// For example, endsWith("a.zel", ".zel") is true; a name shorter than the suffix is false.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Makes the folder and the folders above it; recovery files are the user's alone.
bool makeFolders(const std::string& folder, int& err) {
    // The search starts at index 1, so a leading slash does not produce an empty first part:
    // "/a/b" makes "/a", then "/a/b". EEXIST counts as success, and the 0700 mode applies only to
    // folders this loop creates.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            err = errno;
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

bool exists(const std::string& path) {
    // lstat, so a symbolic link counts as existing even when its target is missing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name no other slot has had: the time, the process and a count.
std::string newId() {
    // Atomic, so two threads in the same second and the same process still get different ids of
    // the form "<UTC time>-<pid>-<count>".
    static std::atomic<unsigned> count{0};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return std::string(stamp) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

std::string recordJson(const RecoveryRecord& record) {
    Json::Value o(Json::objectValue);
    o["title"] = record.title;
    if (record.path)
        o["path"] = *record.path;
    o["time"] = Json::Int64{record.time};
    Json::StreamWriterBuilder builder;
    // With no indentation the record stays on one line, which parseRecoveryFile needs, since it
    // reads only the second line of the file.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, o);
}

RecoveryRecord readRecord(std::string_view line) {
    Json::Value o;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(line.data(), line.data() + line.size(), &o, &errors) || !o.isObject())
        fail(_("the recovery record cannot be read"));
    const Json::Value& title = o["title"];
    const Json::Value& path = o["path"];
    const Json::Value& time = o["time"];
    // A missing "path" reads as null and is accepted. "title" must be a string and "time" must fit
    // in 64 bits.
    if (!title.isString() || !(path.isNull() || path.isString()) || !time.isInt64())
        fail(_("the recovery record cannot be read"));
    RecoveryRecord record;
    record.title = title.asString();
    if (path.isString())
        record.path = path.asString();
    record.time = time.asInt64();
    return record;
}

} // namespace

std::string recoveryFolder(const char* xdgStateHome, const char* home) {
    // Only absolute paths are used: XDG_STATE_HOME first, then HOME. The empty result makes
    // RecoverySlot::create fail and makes scanRecoveryFolder find nothing.
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/zel/recovery";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/zel/recovery";
    return {};
}

std::string recoveryFolder() { return recoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

std::string recoveryFileText(const RecoveryRecord& record, std::string_view modelText) {
    // The model file's text is an object: "{" and its members on the lines that follow.
    const std::size_t open = modelText.find('{');
    std::string text = "{\n";
    text.append(RECORD_START);
    text += recordJson(record);
    std::string_view rest = open == std::string_view::npos ? std::string_view("\n}\n") : modelText.substr(open + 1);
    const std::size_t next = rest.find_first_not_of(" \t\r\n");
    if (next != std::string_view::npos && rest[next] != '}')
        text += ",";
    text.append(rest);
    return text;
}

RecoveryContent parseRecoveryFile(std::string_view text) {
    // The record stands on the second line, so a list of the files reads little of each.
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
    // The first line must be exactly "{", and the second must begin with RECORD_START.
    if (second == std::string_view::npos || text.substr(0, first) != "{" ||
        text.substr(first + 1, RECORD_START.size()) != RECORD_START)
        fail(_("the file holds no recovery record"));
    // second - first - 1 is the length of the second line, and subtracting the prefix leaves the
    // record's JSON together with the comma that recoveryFileText may have added.
    std::string_view line = text.substr(first + 1 + RECORD_START.size(), second - first - 1 - RECORD_START.size());
    if (!line.empty() && line.back() == ',')
        line.remove_suffix(1);
    RecoveryContent content;
    content.record = readRecord(line);
    content.file = parseModelFile(text);
    return content;
}

// The slot takes ownership of `fd`. The destructor closes it, which releases the flock.
RecoverySlot::RecoverySlot(std::string folder, std::string id, int fd)
    : folder_(std::move(folder)), id_(std::move(id)), fd_(fd) {}

RecoverySlot::~RecoverySlot() { ::close(fd_); }

std::string RecoverySlot::filePath() const { return folder_ + "/" + id_ + std::string(FILE_SUFFIX); }
std::string RecoverySlot::lockPath() const { return folder_ + "/" + id_ + std::string(LOCK_SUFFIX); }

std::shared_ptr<RecoverySlot> RecoverySlot::create(const std::string& folder, wxString* reason) {
    int err = 0;
    // An empty folder leaves `err` at 0, so the message reports ENOENT.
    if (folder.empty() || !makeFolders(folder, err)) {
        if (reason)
            *reason = wxString::Format(_("Cannot create the folder \"%s\": %s"), toWx(folder),
                                       wxSysErrorMsgStr(err ? err : ENOENT));
        return nullptr;
    }
    // O_EXCL guarantees a lock file nobody else has made. On EEXIST, or when flock fails, the loop
    // tries again with a new id; any other open error ends the loop, and its errno goes into the
    // message.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string id = newId();
        const std::string lock = folder + "/" + id + std::string(LOCK_SUFFIX);
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            err = errno;
            break;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        return std::shared_ptr<RecoverySlot>(new RecoverySlot(folder, std::move(id), fd));
    }
    if (reason)
        *reason = wxString::Format(_("Cannot create a file in the folder \"%s\""), toWx(folder)) +
                  (err ? ": " + wxSysErrorMsgStr(err) : wxString());
    return nullptr;
}

std::shared_ptr<RecoverySlot> RecoverySlot::acquire(const std::string& folder, const std::string& id) {
    const std::string lock = folder + "/" + id + std::string(LOCK_SUFFIX);
    // No O_EXCL here: an existing lock file is reused. LOCK_NB makes a slot held by another
    // process fail at once instead of blocking.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<RecoverySlot> slot(new RecoverySlot(folder, id, fd));
    // The program that held it may have removed the file before it let the lock go.
    if (!exists(slot->filePath())) {
        ::unlink(lock.c_str());
        return nullptr;
    }
    return slot;
}

std::optional<wxString> RecoverySlot::write(std::string_view text) const {
    // Returns whatever writeFileAtomically returns for the slot's file path.
    return writeFileAtomically(filePath(), text);
}

void RecoverySlot::discard() const {
    ::unlink(filePath().c_str());
    ::unlink(lockPath().c_str());
}

std::optional<std::string> RecoverySlot::keepAside() const {
    const std::string aside = folder_ + "/" + std::string(DAMAGED_FOLDER);
    int err = 0;
    std::optional<std::string> keptAs = aside + "/" + id_ + std::string(FILE_SUFFIX);
    // The file keeps its "<id>.zel" name inside the "damaged" subfolder. If the subfolder cannot
    // be made or the rename fails, both the file and the lock stay, and the result is empty.
    if (!makeFolders(aside, err) || ::rename(filePath().c_str(), keptAs->c_str()) != 0)
        keptAs.reset();
    else
        ::unlink(lockPath().c_str());
    return keptAs;
}

RecoveryScan scanRecoveryFolder(const std::string& folder) {
    RecoveryScan scan;
    std::set<std::string> files, locks;
    const std::time_t now = std::time(nullptr);
    // An empty or unreadable folder gives an empty scan.
    if (DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            // Temporary files of a write in progress start with a dot. One that nobody has
            // written to for long is what a write cut short left: as large as a model, and of
            // no use.
            if (name.starts_with(STALE_WRITE_PREFIX)) {
                const std::string path = folder + "/" + std::string(name);
                struct stat st {};
                if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    now - st.st_mtime > STALE_WRITE_AGE)
                    ::unlink(path.c_str());
                continue;
            }
            // Also skips "." and "..".
            if (name.empty() || name[0] == '.')
                continue;
            if (endsWith(name, FILE_SUFFIX))
                files.emplace(name.substr(0, name.size() - FILE_SUFFIX.size()));
            else if (endsWith(name, LOCK_SUFFIX))
                locks.emplace(name.substr(0, name.size() - LOCK_SUFFIX.size()));
        }
        ::closedir(dir);
    }

    for (const std::string& id : files) {
        // Slots that are found stay locked for as long as the FoundRecovery holds its pointer. A
        // damaged slot's lock is released when `slot` goes out of scope at the end of the
        // iteration.
        auto slot = RecoverySlot::acquire(folder, id);
        if (!slot)
            continue; // another program is working with it
        try {
            const std::optional<FileBytes> bytes =
                readWholeFile(slot->filePath(), ReadLimit{MAX_MODEL_FILE_SIZE, MAX_MODEL_FILE_SIZE});
            // A read limit of MAX_MODEL_FILE_SIZE; End::CUT means the file was longer than that.
            if (!bytes || bytes->end == FileBytes::End::FAILED)
                fail(_("could not read the file"));
            if (bytes->end == FileBytes::End::CUT)
                fail(wxString::Format(_("the file is larger than %u MiB"),
                                      static_cast<unsigned>(MAX_MODEL_FILE_SIZE >> 20)));
            scan.found.push_back(FoundRecovery{slot, parseRecoveryFile(bytes->view())});
        } catch (const std::exception& e) {
            scan.damaged.push_back(DamagedRecovery{slot->filePath(), slot->keepAside(), e.what()});
        }
    }
    // A program that ended between removing a recovery file and its lock file left the lock.
    for (const std::string& id : locks)
        if (!files.contains(id))
            RecoverySlot::acquire(folder, id);

    // Oldest first by record time. Records with equal times keep the set's order, which sorts them
    // by id.
    std::stable_sort(scan.found.begin(), scan.found.end(), [](const FoundRecovery& a, const FoundRecovery& b) {
        return a.content.record.time < b.content.record.time;
    });
    return scan;
}

bool sameFileContent(const EditorMesh& a, const EditorMesh& b) {
    // Compares the addresses the accessors return, not the elements, so this is true only when
    // both meshes share the same storage.
    return &a.vertices() == &b.vertices() && &a.edges() == &b.edges() && &a.dirs() == &b.dirs() &&
           &a.animFreqs() == &b.animFreqs();
}

AutosaveStep autosaveStep(const AutosaveState& state, bool modified, const EditorMesh& model,
                          AutosaveClock::time_point now) {
    // An unmodified model removes a recovery file that was written, and otherwise waits.
    if (!modified)
        return state.written ? AutosaveStep::REMOVE : AutosaveStep::WAIT;
    // Content already written is not written again.
    if (state.written && sameFileContent(*state.written, model))
        return AutosaveStep::WAIT;
    // Within AUTOSAVE_INTERVAL of the last write, a changed model waits for the next tick.
    if (state.writtenAt && now - *state.writtenAt < AUTOSAVE_INTERVAL)
        return AutosaveStep::WAIT;
    return AutosaveStep::WRITE;
}

} // namespace zel
