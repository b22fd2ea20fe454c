/*
 * Builds the model shown while directions are added to target points, with the targets and any new
 * directions selected. The angles are either fixed or aimed along the line through the ref point.
 * Also gives preset angles and toggles a name in the target list.
 */
#include "zel/editing/add_dirs.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace zel {

EditorMesh addDirsPreview(const EditorMesh& base, const AddDirsParams& p, bool add) {
    // One free number per target; when fewer come back, the later targets get no direction.
    const std::vector<unsigned> numbers = base.freeDirIds(p.targets.size());
    std::size_t next = 0;

    // A direction on a point with exactly the same angles, compared in base units, is not added
    // again.
    std::set<std::tuple<std::string, double, double>> existing;
    for (const Dir& d : base.dirs())
        existing.emplace(d.vert_id, d.azim.toBase(), d.elev.toBase());

    const auto index = base.vertexIndex();
    const Pivot& ref = base.pivot();
    DirList dirs = base.dirs();
    NameSet selectedPoints;
    IdSet selectedDirs;
    for (const std::string& name : p.targets) {
        auto it = index.find(name);
        // Names not in the model get no direction and are not selected.
        if (it == index.end())
            continue;
        const Vertex& v = base.vertices()[it->second];
        const double dx = (v.x - ref.x).toBase();
        const double dy = (v.y - ref.y).toBase();
        const double dz = (v.z - ref.z).toBase();
        // The direction of the line from the ref point through the point.
        const double a = std::atan2(dy, dx);
        const double e = std::atan2(dz, std::sqrt(dx * dx + dy * dy));

        Angle azim = p.azim, elev = p.elev;
        // FROM_REF turns the direction round so it points from the point toward the ref: for dx =
        // dy = 1 and dz = 0, a is 45 degrees and azim becomes 225 degrees. Any other mode keeps
        // the angles given.
        if (p.mode == AddDirsMode::FROM_REF) {
            azim = Angle{180.0, AngleUnit::DEG} + Angle{a, AngleUnit::RAD};
            elev = Angle{-e, AngleUnit::RAD};
        } else if (p.mode == AddDirsMode::TO_REF) {
            azim = Angle{a, AngleUnit::RAD};
            elev = Angle{e, AngleUnit::RAD};
        }

        // With add false nothing is added, and only the points are selected.
        if (add && next < numbers.size() &&
            !existing.count({name, azim.toBase(), elev.toBase()})) {
            dirs.push_back(Dir{numbers[next], name, azim, elev, std::nullopt});
            selectedDirs.insert(numbers[next]);
            ++next;
        }
        selectedPoints.insert(name);
    }
    EditorMesh m = base;
    // The direction list is replaced only when something was added.
    if (dirs.size() != base.dirs().size())
        m = m.dirs(std::move(dirs));
    return m.selectedVertices(std::move(selectedPoints)).selectedDirs(std::move(selectedDirs));
}

std::pair<Angle, Angle> presetAngles(AddDirsPreset preset, AngleUnit azimUnit, AngleUnit elevUnit) {
    double azimDeg = 0, elevDeg = 0;
    switch (preset) {
    // Angles are chosen in degrees and then converted; the two Z presets keep azimuth 0.
    case AddDirsPreset::PLUS_X: break;
    case AddDirsPreset::MINUS_X: azimDeg = 180; break;
    case AddDirsPreset::PLUS_Y: azimDeg = 90; break;
    case AddDirsPreset::MINUS_Y: azimDeg = -90; break;
    case AddDirsPreset::PLUS_Z: elevDeg = 90; break;
    case AddDirsPreset::MINUS_Z: elevDeg = -90; break;
    }
    return {Angle{azimDeg, AngleUnit::DEG}.to(azimUnit), Angle{elevDeg, AngleUnit::DEG}.to(elevUnit)};
}

std::vector<std::string> toggleTarget(std::vector<std::string> targets, const std::string& name) {
    // Removes the first match, or else appends the name at the end, keeping the order of the other
    // names.
    auto it = std::find(targets.begin(), targets.end(), name);
    if (it != targets.end())
        targets.erase(it);
    else
        targets.push_back(name);
    return targets;
}

} // namespace zel
