#pragma once

#include "zel/editing/gui/dialog_action.h"
#include "zel/editing/shapes.h"

class wxPanel;

namespace zel {

// Adds a ready-made shape to the model: the shape's own inputs on the left, the offset of its
// centre from the ref point on the right, the preview following every keystroke. The new points
// become the selection.
class AddShapeAction : public DialogAction {
public:
    EditorMesh result() const override;

    // The shape the inputs describe now.
    virtual Shape generate() const = 0;

    Length x, y, z;

protected:
    AddShapeAction(ActionHost* host, const EditorMesh& base, const wxString& title, const wxString& placementKey);

    // The shape's own inputs, built on the shape panel.
    virtual wxSizer* buildShapeInputs(wxPanel* shapePanel) = 0;
    wxSizer* buildInputs() override;
    void doInitialize() override;

    // Inputs of the shapes: a length, and a count that refuses values above its limit.
    wxSizer* lengthRow(wxPanel* parent, const wxString& label, Length& value);
    wxSizer* countRow(wxPanel* parent, const wxString& label, unsigned& value, unsigned limit);
    // A length of 1 in the settings' unit: where every shape's sizes start.
    Length unitLength() const;

private:
    EditorMesh base_;
    wxPanel* shapePanel_ = nullptr;
};

class AddBoxAction : public AddShapeAction {
public:
    AddBoxAction(ActionHost* host, const EditorMesh& base);
    Shape generate() const override { return boxShape(xSize, ySize, zSize); }
    Length xSize, ySize, zSize;

protected:
    wxSizer* buildShapeInputs(wxPanel* shapePanel) override;
};

class AddCircleAction : public AddShapeAction {
public:
    AddCircleAction(ActionHost* host, const EditorMesh& base);
    Shape generate() const override { return circleShape(radius, points); }
    Length radius;
    unsigned points = 12;

protected:
    wxSizer* buildShapeInputs(wxPanel* shapePanel) override;
};

class AddLineAction : public AddShapeAction {
public:
    AddLineAction(ActionHost* host, const EditorMesh& base);
    Shape generate() const override { return lineShape(length, points); }
    Length length;
    unsigned points = 4;

protected:
    wxSizer* buildShapeInputs(wxPanel* shapePanel) override;
};

class AddGridAction : public AddShapeAction {
public:
    AddGridAction(ActionHost* host, const EditorMesh& base);
    Shape generate() const override { return gridShape(xLength, yLength, xPoints, yPoints); }
    Length xLength, yLength;
    unsigned xPoints = 4, yPoints = 4;

protected:
    wxSizer* buildShapeInputs(wxPanel* shapePanel) override;
};

class AddSphereAction : public AddShapeAction {
public:
    AddSphereAction(ActionHost* host, const EditorMesh& base);
    Shape generate() const override { return sphereShape(radius, latPoints, lonPoints); }
    Length radius;
    unsigned latPoints = 6, lonPoints = 12;

protected:
    wxSizer* buildShapeInputs(wxPanel* shapePanel) override;
};

} // namespace zel
