/*
 * Runs the built tool through the shell with std::system, each word single-quoted. Its output and
 * errors go into files of a temporary folder, which are read back before the folder is removed.
 */
#include "support/run_tool.h"

#include <cstdlib>

#include <sys/wait.h>

#include "support/temp_files.h"

namespace zel::test {

namespace {

// Each quote becomes '\'' (close, escaped quote, reopen): it's gives 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& unset) {
    TempDir dir;
    std::string cmd;
    // env -u takes each named variable out of the tool's environment.
    if (!unset.empty()) {
        cmd = "env";
        for (const std::string& name : unset)
            cmd.append(" -u ").append(quoted(name));
        cmd += " ";
    }
    cmd += quoted(ZEL_TOOL_PATH);
    // Appended piece by piece: GCC 12's Release build takes `" " + std::string` for an
    // out-of-bounds copy and warns (-Warray-bounds).
    for (const std::string& a : args)
        cmd.append(" ").append(quoted(a));
    cmd.append(" >").append(quoted((dir / "out").string()));
    cmd.append(" 2>").append(quoted((dir / "err").string())).append(" </dev/null");
    const int raw = std::system(cmd.c_str());
    // A death by signal is not a normal exit and gives -1; readBytes throws if a redirect file is
    // missing.
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "out"), readBytes(dir / "err")};
}

} // namespace zel::test
