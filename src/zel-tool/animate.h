#pragma once

namespace zel::tool {

// zel-tool animate MODEL --set NAME [options] --out FILE.gif: the animation of a set of the model,
// drawn off the screen as the animation window draws it and written as an animated GIF.
// argv0 is the program's name, args the arguments after the command's name. Returns the exit
// status: 0 written, 1 no display, an unreadable model, an unknown set or frequency or a failed
// write, 2 wrong usage.
int animate(char* argv0, int argc, char** args);

// The command's usage line and the description of its options, for --help.
extern const char* const ANIMATE_USAGE;
extern const char* const ANIMATE_HELP;

} // namespace zel::tool
