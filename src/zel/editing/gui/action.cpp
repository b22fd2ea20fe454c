/*
 * Enforces an action's life cycle. Each public step checks the state, updates it, and then calls
 * the host or the subclass hook. The order is initialize, then commit or change while active, then
 * accept or reject, then deinitialize; the destructor asserts that the last step ran.
 */
#include "zel/editing/gui/action.h"

#include <wx/debug.h>

#include "zel/display/gui/scene.h"
#include "zel/editing/gui/action_host.h"

namespace zel {

Action::~Action() {
    wxASSERT_MSG(state_ == State::DEINITIALIZED, "Action was not deinitialized");
}

void Action::initialize() {
    // wxCHECK_RET reports the problem and returns, so a repeated call changes nothing.
    wxCHECK_RET(state_ == State::UNINITIALIZED, "Action was initialized twice");
    state_ = State::ACTIVE;
    doInitialize();
}

void Action::accept() {
    wxCHECK_RET(state_ == State::ACTIVE || state_ == State::UNCONFIRMED,
                "Only active or unconfirmed action can be accepted");
    // The state changes first: the host deinitialises the action from inside the callback.
    state_ = State::ACCEPTED;
    host_->actionAccepted(this);
}

// Allowed from every state but ACCEPTED, including before initialisation or after an earlier
// reject.
void Action::reject() {
    wxCHECK_RET(state_ != State::ACCEPTED, "Accepted action was rejected");
    state_ = State::REJECTED;
    host_->actionRejected(this);
}

void Action::commit() {
    wxCHECK_RET(state_ == State::ACTIVE, "Inactive action commited");
    host_->actionCommitted(this);
}

void Action::change() {
    wxCHECK_RET(state_ == State::ACTIVE, "Inactive action changed");
    host_->actionChanged(this);
}

void Action::deinitialize() {
    wxCHECK_RET(state_ == State::ACCEPTED || state_ == State::REJECTED,
                "Action in indeterminate state was deinitialized");
    state_ = State::DEINITIALIZED;
    doDeinitialize();
}

// By default clicks are left unused, for the host to handle.
bool Action::onClick(const Project&, float, float, bool) {
    return false;
}
bool Action::onDoubleClick(const Project&, float, float, bool) {
    return false;
}

void Action::draw(DrawCtx& ctx) {
    const EditorMesh mesh = result();
    drawBackground(ctx, mesh);
    drawMeshStandard(ctx, mesh, vertexPosition);
}

// The default ignores the phase and draws the same picture in both.
void Action::drawBlinking(DrawCtx& ctx, bool) {
    draw(ctx);
}

void Action::setVertexSelection(const NameSet&) {}
void Action::setDirSelection(const IdSet&) {}

} // namespace zel
