#pragma once

#include <string>
#include <vector>

namespace zel::test {

// What a run of the built zel-tool gave.
struct ToolRun {
    int status; // the exit status, -1 when it did not exit (a crash)
    std::string out;
    std::string err;
};

// Runs the built zel-tool with the arguments (no standard input) and collects its exit status and
// output. The variables in `unset` are taken out of its environment (DISPLAY, to run it without
// a display).
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& unset = {});

} // namespace zel::test
