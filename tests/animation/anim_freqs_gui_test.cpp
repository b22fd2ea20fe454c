// The animation frequencies window and its dialogs in a real model window, driven through their
// buttons, the list and the canvas.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "support/gui/modal_answers.h"
#include "support/units.h"
#include "../shell/frame_fixture.h"
#include "zel/animation/gui/anim_freq_action.h"
#include "zel/animation/gui/anim_freqs_frame.h"
#include "zel/animation/gui/rename_anim_set_action.h"
#include "zel/editing/gui/remove_action.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {

// Finds the named button under parent and sends it a button event directly, so its handler runs
// before press returns; the ASSERT ends the helper early if no such button exists.
void press(wxWindow* parent, const wxString& name) {
    auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByName(name, parent));
    ASSERT_TRUE(button) << name;
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

// The strings of the list box, top to bottom.
std::vector<wxString> listed(wxListBox* list) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i));
    return out;
}

using test::deg;
using test::m;

AnimFreq freq(unsigned id, const std::string& set, double hz) {
    return {id, set, {hz, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}};
}

// One point with directions 1 and 2; frequencies in the sets "set 10", "set 2" and "A".
EditorMesh model() {
    // Only frequency 1 has a phasor, at direction 1. Set "set 2" holds two frequencies (ids 2 and
    // 4), so the window's list must order them within the set.
    AnimFreq f1 = freq(1, "set 10", 10);
    f1.phasors[1] = Phasor{deg(0), std::make_shared<const VelocityAmp>(Velocity{1, VelocityUnit::MM_S})};
    return EditorMesh()
        .vertices({{"P", m(0), m(0), m(0), {}}, {"Q", m(1), m(0), m(0), {}}})
        .dirs({{1, "P", deg(0), deg(0), {}}, {2, "Q", deg(0), deg(90), {}}})
        .animFreqs({f1, freq(2, "set 2", 20), freq(3, "A", 30), freq(4, "set 2", 5)});
}

// A model window that notes the renamed sets it is told about.
class RecordingView : public MeshView {
public:
    using MeshView::MeshView;
    // Records each rename, then forwards it so the window's usual reaction still happens.
    void animationSetRenamed(const std::string& from, const std::string& to) override {
        renamed.emplace_back(from, to);
        MeshView::animationSetRenamed(from, to);
    }
    std::vector<std::pair<std::string, std::string>> renamed;
};

} // namespace

class AnimFreqsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The model window is built with model() and added to the frame; the ANIM_FREQS command
        // then opens the frequencies window, and pump lets pending events run before the window is
        // looked up.
        v = new RecordingView(frame, makeMeshDocument("freqs", std::nullopt, "New", model()));
        frame->addView(v);
        command(cmd::ANIM_FREQS);
        pump();
        w = v->animFreqsFrame();
    }
    // The text of column col for each list row in display order: column 0 holds the set, column 1
    // the frequency.
    std::vector<wxString> column(int col) {
        std::vector<wxString> out;
        for (long i = 0; i < w->list()->GetItemCount(); ++i)
            out.push_back(w->list()->GetItemText(i, col));
        return out;
    }
    // Leaves exactly one item selected; the state mask touches only selection, so focus is left
    // alone.
    void select(long item) {
        for (long i = 0; i < w->list()->GetItemCount(); ++i)
            w->list()->SetItemState(i, i == item ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    // Null when no action is current or when it is of another type.
    template <class A> A* current() { return dynamic_cast<A*>(v->currentAction().get()); }
    // Whether the dialog's OK button is enabled, which tracks whether the table has errors.
    bool okEnabled(DialogAction* a) { return a->dialog()->FindWindow(wxID_OK)->IsEnabled(); }

    RecordingView* v = nullptr;
    AnimFreqsFrame* w = nullptr;
};

TEST_F(AnimFreqsTest, TheListSortsSetsNaturallyAndTheWindowOnlyHides) {
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(w->GetTitle(), "Animation frequencies");
    // Natural set order, then id: "A" at 30 Hz, "set 2" ids 2 (20 Hz) and 4 (5 Hz), then "set 10"
    // at 10 Hz.
    EXPECT_EQ(column(0), (std::vector<wxString>{"A", "set 2", "set 2", "set 10"}));
    EXPECT_EQ(column(1), (std::vector<wxString>{"30 Hz", "20 Hz", "5 Hz", "10 Hz"}));
    EXPECT_TRUE(wxWindow::FindWindowByName("importButton", w)->IsEnabled());
    // Nothing selected: Edit and Delete do nothing.
    press(w, "editButton");
    press(w, "deleteButton");
    EXPECT_FALSE(v->currentAction());
    press(w, "closeButton");
    EXPECT_FALSE(w->IsShown());
    command(cmd::ANIM_FREQS);
    EXPECT_TRUE(w->IsShown());

    // Deleting the selected frequencies goes through the usual removal.
    select(0);
    press(w, "deleteButton");
    EXPECT_NE(current<RemoveAnimFreqsAction>(), nullptr);
}

TEST_F(AnimFreqsTest, ANewFrequencyNeedsASetAndTakesPhasorsFromTheCanvas) {
    press(w, "insertButton");
    auto* a = current<AnimFreqAction>();
    ASSERT_TRUE(a);
    // The model's ids run from 1 to 4, and the new frequency gets 5.
    EXPECT_EQ(a->table()->header.id, 5u);
    EXPECT_EQ(listed(a->errorList()), (std::vector<wxString>{"Please specify the animation set"}));
    EXPECT_FALSE(okEnabled(a));
    auto* set = dynamic_cast<wxComboBox*>(wxWindow::FindWindowByName("comboBox", a->dialog()));
    ASSERT_TRUE(set);
    // In byte order, "set 10" sorts before "set 2", unlike the list's natural order.
    EXPECT_EQ(set->GetCount(), 3u); // the sets of the model, in byte order
    EXPECT_EQ(set->GetString(0), "A");
    // ChangeValue raises no text event, so the test sends one by hand, as typing would.
    set->ChangeValue("B");
    wxCommandEvent text(wxEVT_TEXT, set->GetId());
    text.SetEventObject(set);
    set->ProcessWindowEvent(text);
    EXPECT_TRUE(okEnabled(a));
    // While the dialog is open the document already holds the previewed fifth frequency, and the
    // list shows it.
    ASSERT_EQ(v->document().model.animFreqs().size(), 5u);
    EXPECT_EQ(v->document().model.animFreqs().back().anim_set_id, "B");
    EXPECT_EQ(w->list()->GetItemCount(), 5);

    // A click on direction 2 gives it a row of its own, a second click toggles that row.
    a->table()->clickDir(2);
    ASSERT_EQ(a->table()->rows.size(), 1u);
    EXPECT_EQ(a->table()->rows[0].dir, 2u);
    EXPECT_EQ(a->table()->selectedRowList(), (std::vector<std::size_t>{0}));
    a->table()->clickDir(2);
    EXPECT_TRUE(a->table()->selectedRowList().empty());
    // A row without a direction is filled before a row is added.
    a->grid()->AppendRows(1);
    a->table()->clickDir(1);
    EXPECT_EQ(a->table()->rows.size(), 2u);
    EXPECT_EQ(a->table()->rows[1].dir, 1u);

    // Amplitudes typed as RMS velocities are stored as 0-peak and shown as typed.
    a->table()->setAmplitudeType(AmplitudeType::VELOCITY);
    a->table()->setAmplitudeKind(AmplitudeKind::RMS);
    EXPECT_EQ(a->grid()->GetColLabelValue(1), "Amplitude\n[mm/s] (RMS)");
    // Row 0 is direction 2. An RMS entry of 10 is shown with two decimals and stored as 10 × √2 ≈
    // 14.142 mm/s zero-to-peak.
    a->grid()->SetCellValue(0, 1, "10");
    EXPECT_EQ(a->grid()->GetCellValue(0, 1), "10.00");
    const AnimFreq& stored = v->document().model.animFreqs().back();
    EXPECT_NEAR(stored.phasors.at(2).amp->velocity(stored.freq)->to(VelocityUnit::MM_S).value, 14.142, 1e-3);

    // A direction the model lacks is an error and disables OK.
    a->table()->SetValueAsLong(1, 0, 99);
    EXPECT_EQ(listed(a->errorList()), (std::vector<wxString>{"Direction 99 does not exist"}));
    EXPECT_FALSE(okEnabled(a));
}

TEST_F(AnimFreqsTest, EditingOpensTheFrequencyOfTheActivatedRow) {
    wxListEvent e(wxEVT_LIST_ITEM_ACTIVATED, w->list()->GetId());
    e.SetEventObject(w->list());
    // List item 3 is "set 10", which is frequency 1, the only frequency with a phasor, so the grid
    // has one row.
    e.m_itemIndex = 3; // set 10
    w->list()->ProcessWindowEvent(e);
    auto* a = current<AnimFreqAction>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->table()->header.id, 1u);
    EXPECT_EQ(a->table()->header.setName, "set 10");
    ASSERT_EQ(a->grid()->GetNumberRows(), 1);
    EXPECT_TRUE(okEnabled(a));
}

TEST_F(AnimFreqsTest, RenamingIntoAnExistingSetAsksAndMerges) {
    select(0); // A
    press(w, "renameButton");
    auto* a = current<RenameAnimSetAction>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->original(), "A");
    // OK stays off until a new name is given.
    EXPECT_FALSE(okEnabled(a));
    a->setNewName("set 2");
    EXPECT_TRUE(okEnabled(a));

    // Answers the merge question with the value in answer and keeps the captions and messages it
    // was shown.
    ModalAnswers answers;
    answers.answer = wxID_CANCEL;
    press(a->dialog(), "button");
    ASSERT_EQ(answers.captions.size(), 1u);
    EXPECT_EQ(answers.captions[0], "Merge animation set?");
    EXPECT_EQ(answers.messages[0],
              "The animation set \"set 2\" already exists. Do you want to merge the animation frequencies into this set?");
    // Cancelling the question keeps the rename dialog open and renames nothing.
    EXPECT_EQ(v->currentAction().get(), a);
    EXPECT_TRUE(v->renamed.empty());

    answers.answer = wxID_OK;
    press(a->dialog(), "button");
    // Lets the finished action be cleared before the checks.
    pump();
    EXPECT_FALSE(v->currentAction());
    EXPECT_EQ(v->renamed, (std::vector<std::pair<std::string, std::string>>{{"A", "set 2"}}));
    // Merging moves A's frequency into "set 2", so "A" is gone from the list.
    EXPECT_EQ(column(0), (std::vector<wxString>{"set 2", "set 2", "set 2", "set 10"}));
    // The rename is recorded as the document's current state under this name.
    EXPECT_EQ(v->document().current.name, "Rename animation set");
}
