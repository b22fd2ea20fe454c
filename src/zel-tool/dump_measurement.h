#pragma once

namespace zel::tool {

// zel-tool dump-measurement FILE: the decoded content of a measurement file as JSON on standard
// output. args are the arguments after the command's name. Returns the exit status.
int dumpMeasurement(int argc, char** args);

} // namespace zel::tool
