/*
 * Rule objects decide, record by record, what a deletion removes. deletionSummary counts those
 * records, deletionQuestion turns the counts into a confirmation text, and applyRemoval builds the
 * smaller model. Both the summary and applyRemoval find the removed directions through
 * removedDirIds, so the phasors of those directions are counted and erased alike. The rules that
 * hold an EditorMesh judge by the selection stored in that member, not by the mesh later passed to
 * the functions.
 */
#include "zel/editing/removal.h"

#include <wx/translation.h>

namespace zel {

bool VertexRemoval::removesVertex(const Vertex& v) const {
    return base_.selectedVertices().count(v.id) > 0;
}
bool VertexRemoval::removesEdge(const Edge& e) const {
    // A line goes when either end is selected, so no line is left ending at a removed point.
    return base_.selectedVertices().count(e.a) > 0 || base_.selectedVertices().count(e.b) > 0;
}
bool VertexRemoval::removesDir(const Dir& d) const {
    // A direction hangs on one point and goes with it.
    return base_.selectedVertices().count(d.vert_id) > 0;
}

bool EdgeRemoval::removesEdge(const Edge& e) const { return base_.isEdgeSelected(e.a, e.b); }

bool DirRemoval::removesDir(const Dir& d) const { return base_.selectedDirs().count(d.id) > 0; }

namespace {

// Collected once per call so the phasor counting and the phasor erasing use the same ids.
std::set<unsigned> removedDirIds(const EditorMesh& base, const RemovalRule& rule) {
    std::set<unsigned> ids;
    for (const Dir& d : base.dirs())
        if (rule.removesDir(d))
            ids.insert(d.id);
    return ids;
}

// The elements that stay, in their order.
template <class List, class Removes> List keptOf(const List& items, Removes removes) {
    List kept;
    for (const auto& item : items)
        if (!removes(item))
            kept.push_back(item);
    return kept;
}

} // namespace

DeletionSummary deletionSummary(const EditorMesh& base, const RemovalRule& rule) {
    DeletionSummary s;
    for (const Vertex& v : base.vertices())
        s.points += rule.removesVertex(v);
    for (const Edge& e : base.edges())
        s.lines += rule.removesEdge(e);
    const std::set<unsigned> removed = removedDirIds(base, rule);
    s.directions = static_cast<unsigned>(removed.size());
    // A removed frequency takes all its phasors. A kept one loses only those keyed by a removed
    // direction: phasors for directions 3 and 5, with 5 removed, add 1.
    for (const AnimFreq& f : base.animFreqs()) {
        if (rule.removesAnimFreq(f)) {
            ++s.animFreqs;
            s.animPhasors += static_cast<unsigned>(f.phasors.size());
            continue;
        }
        for (const auto& [dirId, phasor] : f.phasors)
            s.animPhasors += removed.count(dirId);
    }
    return s;
}

wxString deletionQuestion(const DeletionSummary& s) {
    // Phasors are not a kind of their own. Any phasor, or two or more kinds, leads to the bullet
    // list, and an all-zero summary gives the heading with no bullets.
    const unsigned kinds = (s.points != 0) + (s.lines != 0) + (s.directions != 0) + (s.animFreqs != 0);
    if (kinds == 1 && s.animPhasors == 0) {
        if (s.points)
            return wxString::Format(wxPLURAL("Do you really want to delete %d point?",
                                             "Do you really want to delete %d points?", s.points),
                                    static_cast<int>(s.points));
        if (s.lines)
            return wxString::Format(wxPLURAL("Do you really want to delete %d line?",
                                             "Do you really want to delete %d lines?", s.lines),
                                    static_cast<int>(s.lines));
        if (s.directions)
            return wxString::Format(
                wxPLURAL("Do you really want to delete %d direction?",
                         "Do you really want to delete %d directions?", s.directions),
                static_cast<int>(s.directions));
        // Reached only when frequencies are the single kind.
        return wxString::Format(
            wxPLURAL("Do you really want to delete %d animation frequency?",
                     "Do you really want to delete %d animation frequencies?", s.animFreqs),
            static_cast<int>(s.animFreqs));
    }

    wxString text = _("Do you really want to delete:\n");
    auto bullet = [&text](const wxString& phrase) { text << L" \u2022 " << phrase << "\n"; };
    if (s.points)
        bullet(wxString::Format(wxPLURAL("%d point", "%d points", s.points), static_cast<int>(s.points)));
    if (s.lines)
        bullet(wxString::Format(wxPLURAL("%d line", "%d lines", s.lines), static_cast<int>(s.lines)));
    if (s.directions)
        bullet(wxString::Format(wxPLURAL("%d direction", "%d directions", s.directions),
                                static_cast<int>(s.directions)));
    if (s.animFreqs)
        bullet(wxString::Format(
            wxPLURAL("%d animation frequency", "%d animation frequencies", s.animFreqs),
            static_cast<int>(s.animFreqs)));
    // Phasors are listed even when they are the only thing counted, as when a direction is kept
    // but its frequency goes.
    if (s.animPhasors)
        bullet(wxString::Format(wxPLURAL("%d animation phasor", "%d animation phasors", s.animPhasors),
                                static_cast<int>(s.animPhasors)));
    return text;
}

EditorMesh applyRemoval(const EditorMesh& base, const RemovalRule& rule) {
    // The counts only decide which lists need rebuilding, so a list that loses nothing is left as
    // it was in base.
    const DeletionSummary s = deletionSummary(base, rule);
    EditorMesh m = base;
    if (s.lines)
        m = m.edges(keptOf(base.edges(), [&](const Edge& e) { return rule.removesEdge(e); }));
    const std::set<unsigned> removed = removedDirIds(base, rule);
    if (s.directions)
        m = m.dirs(keptOf(base.dirs(), [&](const Dir& d) { return rule.removesDir(d); }));
    if (s.points)
        m = m.vertices(keptOf(base.vertices(), [&](const Vertex& v) { return rule.removesVertex(v); }));
    // The frequency list is rebuilt when a frequency goes or a removed direction may own phasors.
    // It is replaced only when changed shows that a frequency was dropped or a phasor was actually
    // erased.
    if (s.animFreqs || !removed.empty()) {
        AnimFreqList kept;
        bool changed = s.animFreqs != 0;
        for (const AnimFreq& f : base.animFreqs()) {
            if (rule.removesAnimFreq(f))
                continue;
            kept.push_back(f);
            for (unsigned id : removed)
                changed |= kept.back().phasors.erase(id) > 0;
        }
        if (changed)
            m = m.animFreqs(std::move(kept));
    }
    return m;
}

} // namespace zel
