/*
 * Records each call made on a DrawCtx as a DrawCall instead of drawing anything. Setters first
 * update state_, a DrawCall holding the current pen, brush, text colour and font factor. They then
 * call record(), which copies state_, so every recorded call carries the settings in force at that
 * moment. callsOf and drawings filter the list afterwards, and text is measured at a fixed advance
 * per character, so layout code gets the same numbers on every run.
 */
#include "recording_draw_ctx.h"

#include <wx/settings.h>

namespace zel::test {

namespace {
// Every character is 7 pixels wide, whatever the font or the factor.
constexpr float TEXT_ADVANCE = 7.0f;
// Only these five operations put something on the canvas; pen, brush, state, clip and translate
// calls are left out.
bool isDrawing(const std::string& op) {
    return op == "drawLine" || op == "drawEllipse" || op == "drawText" || op == "drawRectangle" ||
           op == "drawBitmap";
}
} // namespace

RecordingDrawCtx::RecordingDrawCtx(Project project)
    : DrawCtx(std::move(project), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)) {}

// The stored element is returned so that callers can fill in colour, width or text; the reference
// is good only until the next push_back.
DrawCall& RecordingDrawCtx::record(std::string op, std::vector<float> args) {
    DrawCall call = state_;
    call.op = std::move(op);
    call.args = std::move(args);
    calls.push_back(std::move(call));
    return calls.back();
}

// Copies the matching calls in recording order; gives an empty vector when there are none.
std::vector<DrawCall> RecordingDrawCtx::callsOf(std::string_view op) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<DrawCall> RecordingDrawCtx::drawings() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (isDrawing(c.op))
            out.push_back(c);
    return out;
}

void RecordingDrawCtx::setPen(Color c) {
    state_.pen = c;
    state_.penWidth = 1;
    state_.penSet = true;
    // state_ is updated before recording, so the setPen call itself already shows the new pen.
    DrawCall& call = record("setPen");
    call.color = c;
    call.width = 1;
}

void RecordingDrawCtx::setPen(Color c, int width) {
    state_.pen = c;
    state_.penWidth = width;
    state_.penSet = true;
    DrawCall& call = record("setPen");
    call.color = c;
    call.width = width;
}

// The colour and width stay in state_; only penSet drops, so later drawings report no pen.
void RecordingDrawCtx::clearPen() {
    state_.penSet = false;
    record("clearPen");
}

void RecordingDrawCtx::setBrush(Color c) {
    state_.brush = c;
    record("setBrush").color = c;
}

void RecordingDrawCtx::clearBrush() { record("clearBrush"); }

// Resets the factor to 1, so a scale set by setScaledFont lasts only until the next setTextColor.
void RecordingDrawCtx::setTextColor(Color c) {
    state_.textColor = c;
    state_.fontFactor = 1.0;
    record("setTextColor").color = c;
}

void RecordingDrawCtx::setScaledFont(Color c, double factor) {
    state_.textColor = c;
    state_.fontFactor = factor;
    DrawCall& call = record("setScaledFont");
    call.color = c;
    call.factor = factor;
}

void RecordingDrawCtx::drawLine(float x1, float y1, float x2, float y2) {
    record("drawLine", {x1, y1, x2, y2});
}

void RecordingDrawCtx::drawEllipse(float x, float y, float w, float h) {
    record("drawEllipse", {x, y, w, h});
}

void RecordingDrawCtx::drawText(const wxString& text, float x, float y) {
    record("drawText", {x, y}).text = text;
}

void RecordingDrawCtx::drawRectangle(float x, float y, float w, float h) {
    record("drawRectangle", {x, y, w, h});
}

// The bitmap's size becomes the third and fourth arguments: a 16×16 bitmap at (2, 3) gives {2, 3,
// 16, 16}.
void RecordingDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    record("drawBitmap", {x, y, static_cast<float>(bitmap.GetWidth()),
                          static_cast<float>(bitmap.GetHeight())});
}

// The dc is ignored; the new context shares only the Project, and its calls go into its own list,
// not this one.
std::shared_ptr<DrawCtx> RecordingDrawCtx::createForDc(wxMemoryDC&) const {
    return std::make_shared<RecordingDrawCtx>(static_cast<const Project&>(*this));
}

// Only recorded: state_ is not saved, so after popState the pen is still the one last set.
void RecordingDrawCtx::pushState() { record("pushState"); }

void RecordingDrawCtx::popState() { record("popState"); }

void RecordingDrawCtx::clip(float x, float y, float w, float h) { record("clip", {x, y, w, h}); }

// Only recorded; later coordinates are stored as given, untranslated.
void RecordingDrawCtx::translate(float dx, float dy) { record("translate", {dx, dy}); }

// Each entry is the width up to and including that character: "abc" gives {7, 14, 21}, and empty
// text gives an empty vector.
std::vector<float> RecordingDrawCtx::partialTextExtents(const wxString& text) {
    std::vector<float> widths;
    for (std::size_t i = 1; i <= text.length(); ++i)
        widths.push_back(TEXT_ADVANCE * static_cast<float>(i));
    return widths;
}

} // namespace zel::test
