#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "zel/animation/gif_capture.h"
#include "zel/animation/motion.h"
#include "zel/animation/tile_grid.h"
#include "zel/animation/gui/tile_painter.h"

class wxButton;
class wxCheckListBox;
class wxChoice;
class wxSlider;

namespace zel {

class AnimationHost;
class DrawCtx;
struct Project;

// The animation controls of one model window. While the window is shown the model window's
// canvas shows tiles, each moving the frequencies ticked for it; the window also records the
// animation as an animated GIF. It lives as long as its model window and is only hidden.
class AnimationFrame : public wxDialog {
public:
    AnimationFrame(wxWindow* parent, AnimationHost* host);
    ~AnimationFrame() override;

    // Starts with the first set of the model, all of it ticked, once the model window has its
    // canvas.
    void buildLayout();
    // Puts the controls on the window. Done when it is first shown or a control is asked for:
    // most model windows never show it, and the controls are a good part of a model's opening.
    void buildControls();
    bool Show(bool show = true) override;

    // The model window's paint while this window is shown.
    void paintTiles(DrawCtx& ctx, const EditorMesh& model);
    // A left click on the canvas while this window is shown: that tile becomes the active one.
    void selectTileAt(const Project& area, float x, float y);
    // Rebuilds the set choice and the frequency list of the active tile from the document.
    void fillList();
    void updateControls();
    void togglePlay();
    void stop();
    void toggleAll();
    void splitX();
    void splitY();
    void unsplitX();
    void unsplitY();
    // Tiles showing the set `from` show `to`, then the list follows.
    void renameSet(const std::string& from, const std::string& to);
    // Shows the window when hidden and hides it when shown; hiding stops the animation.
    void toggleShown();

    void startCapture();
    void captureFrame();
    void finishCapture();

    // One tick of the animation timer at the wall-clock time now (ms since the epoch).
    void onTick(std::int64_t now);

    const AnimationParams& params() const { return params_; }
    const TileGrid& tiles() const { return grid_; }
    bool running() const { return animationTimer_.IsRunning(); }
    bool capturing() const { return capturing_; }
    std::size_t capturedFrames() const { return frames_ ? frames_->size() : 0; }
    int animationInterval() const { return animationTimer_.GetInterval(); }
    int captureInterval() const { return captureTimer_.GetInterval(); }

    wxCheckListBox* freqList() {
        buildControls();
        return freqList_;
    }
    wxChoice* setChoice() {
        buildControls();
        return setChoice_;
    }
    wxButton* playButton() {
        buildControls();
        return playButton_;
    }
    wxButton* stopButton() {
        buildControls();
        return stopButton_;
    }
    wxSlider* strobeSlider() {
        buildControls();
        return strobeSlider_;
    }
    wxButton* captureButton() {
        buildControls();
        return captureButton_;
    }

private:
    void setGrid(TileGrid grid);
    void repaint();
    void onClose(wxCloseEvent& e);
    void onListTick();
    void onSetChosen();
    // The set choice, the frequency list of the active tile and the title.
    void fillControls(const EditorMesh& model);

    AnimationHost* host_;
    wxCheckListBox* freqList_ = nullptr;
    wxChoice* setChoice_ = nullptr;
    wxButton* playButton_ = nullptr;
    wxButton* stopButton_ = nullptr;
    wxSlider* strobeSlider_ = nullptr;
    wxButton* captureButton_ = nullptr;

    AnimationParams params_;
    bool capturing_ = false;
    wxTimer animationTimer_;
    TileGrid grid_;
    wxTimer captureTimer_;
    // The frames captured so far, mapped to the palette as they arrive.
    std::unique_ptr<std::vector<IndexedFrame>> frames_;
    std::optional<PaletteMapper> mapper_;
    TilePainter painter_;
};

} // namespace zel
