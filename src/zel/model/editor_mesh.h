#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "zel/model/amplitude.h"
#include "zel/model/chunked_list.h"
#include "zel/model/color.h"
#include "zel/model/units.h"

namespace zel {

struct Vertex {
    std::string id;
    Length x, y, z;
    std::optional<Color> color;
};

// Undirected for every integrity rule; a and b keep the order they were given in.
struct Edge {
    std::string a;
    std::string b;
    std::optional<Color> color;
    std::optional<unsigned> thickness;
};

struct Dir {
    unsigned id = 0;
    std::string vert_id;
    Angle azim;
    Angle elev;
    std::optional<Color> color;
};

// The unit vector of a direction: azimuth in the XY plane from +X towards +Y, elevation from the
// XY plane towards +Z.
glm::vec3 dirVector(const Dir& d);

struct AnimFreq {
    unsigned id = 0;
    std::string anim_set_id;
    Frequency freq;
    AmplitudeType amp_type = AmplitudeType::DISPLACEMENT;
    std::map<unsigned, Phasor> phasors;
};

struct Pivot {
    Length x, y, z;
};

// Points and directions are the parts a small edit of a large model touches: their lists share
// storage between copies, so a history of single-point moves keeps little more than one model.
using VertexList = ChunkedList<Vertex>;
using EdgeList = std::vector<Edge>;
using DirList = ChunkedList<Dir>;
using AnimFreqList = std::vector<AnimFreq>;
using NameSet = std::set<std::string>;
using IdSet = std::set<unsigned>;

// The model: an immutable value of seven shared parts. A setter builds one new part and shares
// the other six, so copies (history, action working copies, animation) cost reference counts.
class EditorMesh {
public:
    EditorMesh();

    const VertexList& vertices() const { return *vertices_; }
    const EdgeList& edges() const { return *edges_; }
    const DirList& dirs() const { return *dirs_; }
    const AnimFreqList& animFreqs() const { return *animFreqs_; }
    const NameSet& selectedVertices() const { return *selectedVertices_; }
    const IdSet& selectedDirs() const { return *selectedDirs_; }
    const Pivot& pivot() const { return *pivot_; }

    // Setters keep the integrity rules: unique non-empty point names; lines and directions that
    // name existing points; no repeated lines (in either order); unique non-zero direction numbers;
    // unique non-zero frequency ids with non-zero frequencies. Selections are never pruned.
    [[nodiscard]] EditorMesh vertices(VertexList v) const;
    [[nodiscard]] EditorMesh edges(EdgeList e) const;
    [[nodiscard]] EditorMesh dirs(DirList d) const;
    [[nodiscard]] EditorMesh animFreqs(AnimFreqList f) const;
    [[nodiscard]] EditorMesh selectedVertices(NameSet s) const;
    [[nodiscard]] EditorMesh selectedDirs(IdSet s) const;
    [[nodiscard]] EditorMesh pivot(Pivot p) const;

    std::map<std::string, std::size_t> vertexIndex() const;
    std::map<unsigned, std::size_t> dirIndex() const;
    std::multimap<std::string, std::size_t> edgesByVertex() const;
    std::multimap<std::string, std::size_t> dirsByVertex() const;
    std::vector<std::string> freeVertexIds(std::size_t n) const;
    std::vector<unsigned> freeDirIds(std::size_t n) const;
    std::vector<unsigned> freeAnimFreqIds(std::size_t n) const;
    bool isEdgeSelected(const std::string& a, const std::string& b) const;

    friend bool operator==(const EditorMesh& a, const EditorMesh& b);

private:
    std::shared_ptr<const VertexList> vertices_;
    std::shared_ptr<const EdgeList> edges_;
    std::shared_ptr<const DirList> dirs_;
    std::shared_ptr<const AnimFreqList> animFreqs_;
    std::shared_ptr<const NameSet> selectedVertices_;
    std::shared_ptr<const IdSet> selectedDirs_;
    std::shared_ptr<const Pivot> pivot_;
};

// Order for display: runs of digits compare as numbers, so P2 sorts before P10.
bool naturalLess(const std::string& s, const std::string& t);

} // namespace zel
