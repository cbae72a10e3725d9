/*
 * Turns the drawing hooks of CDC into entries appended to calls, in the order they arrive. Each
 * entry holds its own copy of the drawing state, so selecting another pen or colour later leaves
 * earlier entries unchanged. Measurements are computed from the font height and charWidth alone,
 * so results do not depend on installed fonts.
 */
#include "platform/RecordingDC.h"

#include <cstdlib>

std::vector<RecordingDC::Call> RecordingDC::CallsOf(Kind kind) const {
  std::vector<Call> found;
  for (const Call& call : calls) {
    if (call.kind == kind) found.push_back(call);
  }
  return found;
}

void RecordingDC::DrawMoveTo(POINT point) { calls.push_back({Kind::MoveTo, {point}, {}, {}, 0, State()}); }

void RecordingDC::DrawLine(POINT from, POINT to) {
  calls.push_back({Kind::LineTo, {from, to}, {}, {}, 0, State()});
}

void RecordingDC::DrawPolyline(const POINT* points, int count) {
  // Copies the points, since the caller's array may be gone when the record is read.
  calls.push_back({Kind::Polyline, std::vector<POINT>(points, points + count), {}, {}, 0, State()});
}

void RecordingDC::DrawRectangle(const RECT& rect) { calls.push_back({Kind::Rectangle, {}, rect, {}, 0, State()}); }

void RecordingDC::DrawEllipse(const RECT& rect) { calls.push_back({Kind::Ellipse, {}, rect, {}, 0, State()}); }

void RecordingDC::DrawFill(const RECT& rect, COLORREF color) {
  calls.push_back({Kind::FillRect, {}, rect, {}, color, State()});
}

void RecordingDC::DrawText(POINT topLeft, const std::string& text) {
  calls.push_back({Kind::TextOut, {topLeft}, {}, text, 0, State()});
}

int RecordingDC::FontHeight() const {
  // Heights may be negative for character height, so -13 and 13 both measure as 13; 0 falls back
  // to charHeight.
  int height = std::abs(State().font.Height());
  return height != 0 ? height : charHeight;
}

SIZE RecordingDC::MeasureText(const std::string& text) {
  // Counts bytes: four give 32 pixels at the default width, and a multi-byte character counts more
  // than once.
  return {static_cast<int>(text.size()) * charWidth, FontHeight()};
}

TEXTMETRIC RecordingDC::MeasureFont() {
  TEXTMETRIC metrics;
  metrics.tmHeight = FontHeight();
  metrics.tmDescent = metrics.tmHeight / 4;
  // Taken as the remainder so that ascent and descent add up to the height: 13 splits into 10 and
  // 3.
  metrics.tmAscent = metrics.tmHeight - metrics.tmDescent;
  metrics.tmAveCharWidth = charWidth;
  metrics.tmMaxCharWidth = charWidth;
  return metrics;
}
