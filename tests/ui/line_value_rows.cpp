#include "ui/line_value_rows.h"

#include <array>
#include <sstream>
#include <string>

namespace omrex::test {
namespace {

// Being mended: the keywords whose replay still refuses values that their rows take
// ("letter keyword"). Each is taken out as its replay reads its values as its row says.
// None at present: an entry is "letter keyword", and the array's size the number of entries.
constexpr std::array<std::string_view, 0> kNotYetReadAsTheirRowsSay = {};

// Being mended: a line given one of these values ("*": any) reads or writes past the end of
// an array (the sanitizers end the walk there), or runs and logs another value in its place.
struct Fault {
  char letter;
  std::string_view keyword;
  int field;
  std::string_view value;
};
// None at present: an entry is {letter, keyword, field, value}, and the array's size the
// number of entries.
constexpr std::array<Fault, 0> kFaultsBeingMended = {};

constexpr LineValueRow kObjectRow = {'?', "", -1, FieldRule::Object};

// The kind of the object that the row writes in the field; 0 when it writes none there.
char PlaceholderKind(std::string_view numbers, int field) {
  std::istringstream words{std::string(numbers)};
  std::string word;
  for (int i = 0; i <= field; ++i)
    if (!(words >> word)) return 0;
  return word == "i" ? 0 : word[0];
}

}  // namespace

bool FieldRows::Has(FieldRule rule) const { return Find(rule) != nullptr; }

const LineValueRow* FieldRows::Find(FieldRule rule) const {
  for (int i = 0; i < count; ++i)
    if (rows[i]->rule == rule) return rows[i];
  return nullptr;
}

FieldRows RowsOfField(char letter, std::string_view lineKeyword, std::string_view recordKeyword,
                      int field) {
  FieldRows found;
  for (const auto group : {NetworkLineValueRows(), PartitionLineValueRows(), VectorLineValueRows(),
                           OtherLineValueRows(), DrawingLineValueRows()})
    for (const LineValueRow& row : group) {
      if (row.letter != letter || (row.keyword != lineKeyword && row.keyword != recordKeyword))
        continue;
      if (row.field != field && row.field != -1) continue;
      if (found.count < 6) found.rows[found.count++] = &row;
    }
  for (const auto group : {NetworkLineObjects(), PartitionLineObjects(), VectorLineObjects(),
                           OtherLineObjects(), DrawingLineObjects()})
    for (const LineObjects& objects : group)
      if (objects.letter == letter &&
          (objects.keyword == lineKeyword || objects.keyword == recordKeyword) &&
          PlaceholderKind(objects.numbers, field) != 0 && found.count < 6) {
        found.rows[found.count++] = &kObjectRow;
        found.objectKind = PlaceholderKind(objects.numbers, field);
      }
  return found;
}

bool NotYetReadAsItsRowSays(char letter, std::string_view keyword) {
  const std::string named = std::string(1, letter) + " " + std::string(keyword);
  for (std::string_view k : kNotYetReadAsTheirRowsSay)
    if (k == named) return true;
  return false;
}

bool FaultsBeingMended(char letter, std::string_view keyword, int field, std::string_view value) {
  for (const Fault& c : kFaultsBeingMended)
    if (c.letter == letter && c.keyword == keyword && c.field == field &&
        (c.value == value || c.value == "*"))
      return true;
  return false;
}

}  // namespace omrex::test
