#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <wx/string.h>

namespace zel {

// How an input reaches the value it edits: the value stays with the caller (an action's working
// copy, the settings being edited); the input reads it through a getter and hands every new value
// to a setter.
template <class T> using Getter = std::function<T()>;
template <class T> using Setter = std::function<void(const T&)>;
// A setter that says whether it took the value; the field shows the answer.
template <class T> using ValidatingSetter = std::function<bool(const T&)>;
// Applies the current choice again (the table editors apply it to the selected rows).
using ApplyCallback = std::function<void()>;

// The entries of a choice in the order shown: the value exchanged with getter and setter, and
// its label.
template <class T> using ChoiceList = std::vector<std::pair<T, wxString>>;

} // namespace zel
