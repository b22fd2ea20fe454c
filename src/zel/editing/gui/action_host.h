#pragma once

#include <memory>
#include <string>

#include "zel/display/project.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/settings.h"

class wxWindow;

namespace zel {

class Action;

// What an action needs from the window it runs in. The host holds at most one action: it starts
// it, and the action reports every step of its life back here in the order its state allows.
class ActionHost {
public:
    // Ends the running action (accepted: the new one builds on its result) and starts this one.
    virtual void startAction(std::shared_ptr<Action> action) = 0;
    // The action has ended with its result, which enters the history.
    virtual void actionAccepted(Action* action) = 0;
    // The action stores an intermediate result in the history and goes on.
    virtual void actionCommitted(Action* action) = 0;
    // The action has ended without a result.
    virtual void actionRejected(Action* action) = 0;
    // The preview changed and needs a redraw.
    virtual void actionChanged(Action* action) = 0;

    // The preview of the running action, else the document's model.
    virtual EditorMesh shownModel() const = 0;
    // The settings in force.
    virtual SettingsPtr settings() const = 0;
    // The window the action's dialogs belong to.
    virtual wxWindow* dialogParent() = 0;
    // The projection of the canvas for its current size, camera and flags.
    virtual Project project() const = 0;
    // The phase of the blinking marks (on or off), turned twice a second.
    virtual bool blinkPhase() const = 0;
    // An animation set was renamed: whatever shows the set `from` shows `to` from now on.
    virtual void animationSetRenamed(const std::string& from, const std::string& to) {
        (void)from;
        (void)to;
    }

protected:
    ~ActionHost() = default;
};

} // namespace zel
