#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "support/temp_files.h"
#include "zel/display/gui/canvas.h"
#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/gui/nice_draw_ctx.h"
#include "zel/editing/gui/action.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"

namespace zel::test {

// The application object keeps the main frame it rebuilds menus through; tests that build their
// own frame hand it over.
struct MainFrameSlot : App {
    static void set(MainFrame* frame) { App::get().*(&MainFrameSlot::mainFrame_) = frame; }
};

// Runs the events and idle work the toolkit has queued, which also deletes destroyed windows.
inline void pump() {
    for (int i = 0; i < 3; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

// Whether every point of the model is drawn inside the window's canvas.
inline bool fitsItsCanvas(MeshView* v) {
    const Project p = v->canvas()->getProject();
    for (const Vertex& vertex : v->document().model.vertices()) {
        const glm::vec2 s = p.project(vertexPosition(vertex));
        if (s.x < 0 || s.y < 0 || s.x >= p.width || s.y >= p.height)
            return false;
    }
    return true;
}

// An action whose result is given; it records the kind of context it was drawn on.
class ScriptedAction : public Action {
public:
    ScriptedAction(MeshView* view, EditorMesh result, wxString name)
        : Action(view), result_(std::move(result)), name_(std::move(name)) {}

    EditorMesh result() const override { return result_; }
    wxString changeName() const override { return name_; }
    void draw(DrawCtx& ctx) override {
        drawnFast.push_back(dynamic_cast<FastDrawCtx*>(&ctx) != nullptr);
        Action::draw(ctx);
        if (auto* nice = dynamic_cast<NiceDrawCtx*>(&ctx)) {
            ctx.pushState(); // draws what the context holds back
            ctx.popState();
            drawnInBands.push_back(nice->bandedPaints() > 0);
        }
    }
    bool onClick(const Project&, float x, float y, bool) override {
        clicks.emplace_back(x, y);
        return true;
    }
    bool acceptsVertexSelection() const override { return takesPoints; }
    bool wantsBlinking() const override { return blinks; }
    void drawBlinking(DrawCtx& ctx, bool phase) override {
        phases.push_back(phase);
        Action::draw(ctx);
    }

    std::vector<bool> drawnFast;
    // For each drawing in the anti-aliased style: whether its lines and markers went to two bands
    // of rows at once.
    std::vector<bool> drawnInBands;
    std::vector<bool> phases;
    bool blinks = false;
    std::vector<std::pair<float, float>> clicks;
    bool takesPoints = false;
    int deinitialized = 0;

protected:
    void doInitialize() override {}
    void doDeinitialize() override { ++deinitialized; }

private:
    EditorMesh result_;
    wxString name_;
};

// A main frame on the screen whose file dialogs and close questions are answered by the test.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        // The application registers it at start-up; screenshots are PNG files.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        saved_ = App::get().settings();
        Settings clean = *saved_;
        clean.recentFiles.clear();
        App::get().setSettings(clean);

        frame = new MainFrame;
        MainFrameSlot::set(frame);
        frame->SetSize(1000, 700);
        frame->Show();
        frame->prompts.chooseFile = [this](wxWindow*, const FileRequest& r) {
            fileRequests.push_back(r);
            std::optional<wxString> answer;
            if (!fileAnswers.empty()) {
                answer = fileAnswers.front();
                fileAnswers.pop_front();
            }
            return answer;
        };
        frame->prompts.reallyClose = [this](wxWindow* parent) {
            closeQuestions.push_back(parent);
            return closeAnswer;
        };
        pump();
    }

    void TearDown() override {
        frame->prompts.reallyClose = [](wxWindow*) { return int(wxID_NO); };
        frame->closeAll();
        frame->Destroy();
        MainFrameSlot::set(nullptr);
        pump();
        App::get().setSettings(*saved_);
    }

    // A model file in the test's folder: the new-model square, moved by dx so files differ.
    wxString writeModel(const wxString& name, double dx = 0) {
        EditorMesh model = newDocument("x").document.model;
        VertexList vs = model.vertices();
        for (std::size_t i = 0; i < vs.size(); ++i)
            vs[i].x = vs[i].x + Length(dx, LengthUnit::M);
        model = model.vertices(vs);
        const wxString path = dir_ + "/" + name;
        EXPECT_TRUE(saveModel(toUtf8(path), model, std::nullopt, std::nullopt));
        return path;
    }

    MeshView* view(std::size_t i) const { return frame->views().at(i); }

    // A command as the menu bar sends it: to the frame, which lets the active model window
    // handle it first.
    void command(int id, std::optional<bool> checked = std::nullopt) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(frame);
        if (checked)
            e.SetInt(*checked ? 1 : 0);
        frame->ProcessWindowEvent(e);
    }

    // A command from a model window's own toolbar.
    void tool(MeshView* v, int id, std::optional<bool> checked = std::nullopt) {
        wxCommandEvent e(wxEVT_TOOL, id);
        e.SetEventObject(v->toolBar());
        if (checked)
            e.SetInt(*checked ? 1 : 0);
        v->toolBar()->ProcessWindowEvent(e);
    }

    static wxString label(wxMenuBar* bar, int id) {
        wxMenuItem* item = bar->FindItem(id);
        return item ? item->GetItemLabel() : wxString("<none>");
    }

    MainFrame* frame = nullptr;
    std::deque<std::optional<wxString>> fileAnswers;
    std::vector<FileRequest> fileRequests;
    int closeAnswer = wxID_CANCEL;
    std::vector<wxWindow*> closeQuestions;
    test::TempDir tempDir_;
    // The test's folder, for the files it writes and reads.
    wxString dir_ = wxString::FromUTF8(tempDir_.path().string());

private:
    SettingsPtr saved_;
};

// A frame with one new model window in it.
class OneModelTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        command(wxID_NEW);
        v = view(0);
        pump();
    }
    MeshView* v = nullptr;
};

} // namespace zel::test
