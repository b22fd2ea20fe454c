#pragma once

#include <set>

#include <wx/string.h>

#include "zel/model/editor_mesh.h"

namespace zel {

// What a deletion takes with it; the confirmation question is built from it.
struct DeletionSummary {
    unsigned points = 0;
    unsigned lines = 0;
    unsigned directions = 0;
    unsigned animFreqs = 0;
    unsigned animPhasors = 0;
    friend bool operator==(const DeletionSummary&, const DeletionSummary&) = default;
};

// Which records a deletion removes. Every predicate is false unless a rule says otherwise.
class RemovalRule {
public:
    virtual ~RemovalRule() = default;
    virtual bool removesVertex(const Vertex&) const { return false; }
    virtual bool removesEdge(const Edge&) const { return false; }
    virtual bool removesDir(const Dir&) const { return false; }
    virtual bool removesAnimFreq(const AnimFreq&) const { return false; }
};

// The selected points with their lines and directions.
class VertexRemoval final : public RemovalRule {
public:
    explicit VertexRemoval(const EditorMesh& base) : base_(base) {}
    bool removesVertex(const Vertex& v) const override;
    bool removesEdge(const Edge& e) const override;
    bool removesDir(const Dir& d) const override;

private:
    EditorMesh base_;
};

// Lines whose two ends are both selected.
class EdgeRemoval final : public RemovalRule {
public:
    explicit EdgeRemoval(const EditorMesh& base) : base_(base) {}
    bool removesEdge(const Edge& e) const override;

private:
    EditorMesh base_;
};

// The selected directions.
class DirRemoval final : public RemovalRule {
public:
    explicit DirRemoval(const EditorMesh& base) : base_(base) {}
    bool removesDir(const Dir& d) const override;

private:
    EditorMesh base_;
};

// Animation frequencies by id.
class AnimFreqRemoval final : public RemovalRule {
public:
    explicit AnimFreqRemoval(std::set<unsigned> ids) : ids_(std::move(ids)) {}
    bool removesAnimFreq(const AnimFreq& f) const override { return ids_.count(f.id) > 0; }

private:
    std::set<unsigned> ids_;
};

DeletionSummary deletionSummary(const EditorMesh& base, const RemovalRule& rule);

// "Do you really want to delete 2 points?" for one kind without phasors, else the bullet list.
wxString deletionQuestion(const DeletionSummary& s);

// The model without what the rule removes; phasors of removed directions go too, so exactly
// what the summary counted disappears. Selections are left as they are.
EditorMesh applyRemoval(const EditorMesh& base, const RemovalRule& rule);

} // namespace zel
