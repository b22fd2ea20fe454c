#pragma once

#include <memory>

#include <wx/string.h>

#include "zel/display/project.h"
#include "zel/model/editor_mesh.h"

namespace zel {

class ActionHost;
class DrawCtx;

// One change of a model in progress. Its host (the model window) holds at most one; the action
// computes a preview while the user works, and ends accepted (its result enters the history) or
// rejected. Every step of its life is checked against its state: a step out of order is a
// programming error, reported and not carried out.
class Action : public std::enable_shared_from_this<Action> {
public:
    enum class State { UNINITIALIZED, ACTIVE, UNCONFIRMED, REJECTED, ACCEPTED, DEINITIALIZED };

    explicit Action(ActionHost* host) : host_(host) {}
    virtual ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    State state() const { return state_; }
    ActionHost* host() const { return host_; }

    // The host starts the action...
    void initialize();
    // ...the action ends itself (or the host rejects it)...
    void accept();
    void reject();
    // ...or stores an intermediate result, or asks for a redraw of its preview...
    void commit();
    void change();
    // ...and the host lets it go.
    void deinitialize();

    // The preview while active, the final result once accepted.
    virtual EditorMesh result() const = 0;
    // The name of the history entry.
    virtual wxString changeName() const = 0;

    // A click in the canvas while the action runs; true when it used the click.
    virtual bool onClick(const Project& project, float x, float y, bool ctrl);
    virtual bool onDoubleClick(const Project& project, float x, float y, bool ctrl);

    // The preview: the background and the result model in the usual colours.
    virtual void draw(DrawCtx& ctx);
    // Actions that mark what they will change make the marks blink.
    virtual bool wantsBlinking() const { return false; }
    virtual void drawBlinking(DrawCtx& ctx, bool phase);

    // The selection commands reach an action that takes the selection as its input.
    virtual bool acceptsVertexSelection() const { return false; }
    virtual void setVertexSelection(const NameSet& names);
    virtual bool acceptsDirSelection() const { return false; }
    virtual void setDirSelection(const IdSet& ids);

protected:
    virtual void doInitialize() = 0;
    virtual void doDeinitialize() = 0;

private:
    ActionHost* host_;
    State state_ = State::UNINITIALIZED;
};

} // namespace zel
