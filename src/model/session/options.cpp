/*
 * Holds the program's one set of options and turns its stored values into usable ones: colours,
 * colour orders, number form and file encoding. Code reaches the options through Options(), and
 * the Chosen functions read them afresh at each call, so a changed option takes effect at the next
 * one.
 */
#include "model/session/options.h"
#include "model/core/state_resets.h"

#include <utility>

namespace omrex {

// Red is the lowest byte: 0x00FF8040 gives r 0x40, g 0x80 and b 0xFF. The top byte is dropped, so
// ColourValue returns the same number only when that byte was zero.
RgbColour ColourFromValue(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return RgbColour{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                   static_cast<uint8_t>((v >> 16) & 0xFF)};
}

int32_t ColourValue(RgbColour c) {
  return static_cast<int32_t>(c.r) | (static_cast<int32_t>(c.g) << 8) |
         (static_cast<int32_t>(c.b) << 16);
}

ColourOrder IdentityColourOrder() {
  ColourOrder order{};
  for (int k = 0; k < 40; ++k) order[k] = static_cast<uint8_t>(k);
  return order;
}

ColourOrder SecondPartitionColourOrder() {
  // Each number from 0 to 39 stands here once; change the order by swapping entries, or one colour
  // is lost and another doubled.
  return ColourOrder{6,  13, 14, 5,  7,  3,  18, 4,  10, 25, 8,  31, 15, 1,
                     2,  12, 17, 16, 0,  20, 19, 23, 24, 21, 22, 26, 11, 28,
                     27, 9,  29, 30, 39, 38, 37, 36, 35, 34, 33, 32};
}

ColourOrder RelationColourOrder() {
  ColourOrder order = IdentityColourOrder();
  std::swap(order[1], order[13]);
  std::swap(order[2], order[14]);
  std::swap(order[6], order[18]);
  return order;
}

std::string* PrespecificationGrid::Cell(int col, int row) {
  if (col < 0 || row < 0 || col >= Size || row >= Size) return nullptr;
  // The grid is allocated at the first access within range, even one that only reads. Cells lie
  // row by row: column 2 of row 3 is at 3 * Size + 2.
  if (cells_.empty()) cells_.resize(static_cast<size_t>(Size) * Size);
  return &cells_[static_cast<size_t>(row) * Size + static_cast<size_t>(col)];
}

const std::string* PrespecificationGrid::Cell(int col, int row) const {
  static const std::string kEmpty;
  if (col < 0 || row < 0 || col >= Size || row >= Size) return nullptr;
  // An unallocated grid reads as empty texts, so null still means only that the position is out of
  // range.
  if (cells_.empty()) return &kEmpty;
  return &cells_[static_cast<size_t>(row) * Size + static_cast<size_t>(col)];
}

void OptionsModel::InitColours() {
  PartitionColors = IdentityColourOrder();
  PartitionColors2 = SecondPartitionColourOrder();
  RelationColors = RelationColourOrder();
}

void OptionsModel::SetDefaultColours() {
  MainWindowColour = DefaultMainWindowColour;
  PanelColors1 = DefaultPanelColour;
  DropDownColors1 = DefaultSelectorColour;
  ListBox1Color = DefaultListColour;
}

namespace {
void ResetOptions() { Options().Reset(); }
const StateReset kOptionsReset(ResetOptions);
}  // namespace

// Constructed at the first call, so it can be used from other static objects whatever order they
// are built in.
OptionsModel& Options() {
  static OptionsModel model;
  return model;
}

WriteEncoding ChosenWriteEncoding() {
  int e = Options().WriteEncoding;
  // The option is a plain integer, so a value outside 0 to 2 is caught before the cast and gives
  // UTF-8 with a byte order mark.
  return e >= 0 && e <= 2 ? static_cast<WriteEncoding>(e) : WriteEncoding::Utf8WithBom;
}

RealForm ChosenRealForm() {
  return Options().ScientificFormat ? RealForm::Scientific : RealForm::Fixed;
}

std::string FormatReal(int width, int decimals, int precision, double x, double threshold) {
  return FormatReal(ChosenRealForm(), width, decimals, precision, x, threshold);
}

void InitShapeSymbols() {
  // Ten symbols. Stored as UTF-8 each takes three bytes, so the fourth starts at byte 9 and a byte
  // index is not a symbol number.
  Options().PartitionSymbols =
      "\u25A0\u25CF\u25C6\u2605\u273E\u263A\u2749\u263C\u2640\u2642";
}

}  // namespace omrex
