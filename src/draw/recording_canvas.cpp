/*
 * Each painting call becomes a record holding its own copy of the state then in force, so a later
 * pen, brush or font change leaves earlier records as they were.
 */
#include "draw/recording_canvas.h"

#include "model/text/text_routines.h"

namespace omrex {

TextExtent RecordingCanvas::MeasureText(std::string_view text) {
  int points = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t from = i;
    DecodeUtf8At(text, i);
    // Steps over a byte the decoder did not consume, which would otherwise loop forever.
    if (i == from) ++i;
    ++points;
  }
  return {6 * points, font_.size + 4};
}

void RecordingCanvas::Text(PixelPoint p, std::string_view text, bool opaque) {
  Add(Kind::Text, {p});
  // Add has just pushed this record, so back() is it.
  calls_.back().text = std::string(text);
  calls_.back().opaque = opaque;
}

void RecordingCanvas::Add(Kind kind, std::vector<PixelPoint> points) {
  Call c;
  c.kind = kind;
  c.points = std::move(points);
  c.pen = pen_;
  c.brush = brush_;
  c.font = font_;
  calls_.push_back(std::move(c));
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Of(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.kind == Kind::Text) out.push_back(c.text);
  return out;
}

}  // namespace omrex
