// What a replayed line may do with a value its menu never gives, field by field. The default,
// which needs no row: the line runs and logs the value as it was given. A row names a field
// of one keyword that may do otherwise, and why (each row quotes the words of the keyword's
// own row of the replay in a comment). The tables are kept per letter group, one file each,
// so that rows of different groups are added side by side:
//   line_value_rows_networks.cpp   N
//   line_value_rows_partitions.cpp C and P
//   line_value_rows_vectors.cpp    V
//   line_value_rows_others.cpp     S and H
//   line_value_rows_drawings.cpp   E
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace omrex::test {

enum class FieldRule {
  // An object number: one that names nothing ends the run, is refused, or asks which
  // object is meant; one that names an object runs on it and logs that object's number.
  Object,
  // A vertex, class or cluster number, or a relation number: one that names nothing is
  // refused; one that names something runs and is logged as given. The numbers that name
  // something are the vertices 1..n of the objects the line works on, unless the row gives
  // its own lo..hi (hi kSize: up to n), as where 0 means something, or lists them in
  // `logged`, as where the field counts other things than vertices.
  Names,
  // A choice to which the row gives meaning only for the values lo..hi, or only for those
  // listed in `logged` when it lists any: others are refused.
  Choice,
  // A number the routine takes only within lo..hi (hi kNoEnd: no upper end), its own domain,
  // which it checks itself (repetitions of at least 1, a probability within [0, 1], a byte,
  // an item of a list in which "-" joins the ends of an interval): others are refused.
  Range,
  // A count the routine cannot take below lo or past n + hi, n the size of the objects the
  // line works on (its closing count, or the current network's size): refused there.
  PastSize,
  // A number that decides how the numbers after it are read (a method followed by its
  // coefficients, or by none): the values lo..hi read them as the line's own value does, and
  // run; another one reads them otherwise, and may be refused for them.
  DecidesTheRest,
  // A count that would make the run allocate or loop without bound past hi: refused there.
  Unbounded,
  // A size the routine indexes with: a negative one is refused.
  NegativeSize,
  // A step that cannot move a threshold on (0 or negative): refused.
  Step,
  // A field the row reads as another value (a Boolean, "other"): runs, and may be logged as
  // one of `logged` (" "-separated; "*" any number) in place of the value given.
  ReadAs,
  // A value the routine itself turns down with its own message (beginning with `message`),
  // the run going on.
  RoutineRefuses,
  // A line that writes no log of its own when it runs (a check with no worker): the walk sees
  // it run, or end the run where its row ends it, but not what it logged.
  Unlogged,
  // A field the line does not read: it runs, and logs the value given or the one its writer
  // puts there.
  NotRead,
  // The closing count of the line is read (by default it is not, and the line logs the size
  // of what the command made): it takes the rules of any other field.
  ClosingRead,
  // Values that mean nothing to the routine, lo..hi (a dimension of 0, a minimum of 0 lines):
  // refused.
  NoMeaning,
  // A number that names something that exists, which the line still refuses (or, for an
  // object, ends the run on) for a reason its row gives: the values lo..hi.
  RefusesNamed,
  // A vertex that may not be the one which another field of the line names (lo: that
  // field's place), as the two ends of a path or of a flow: that one is refused.
  Distinct,
};

// The upper end of a Names row that runs up to n, the size of the objects the line works on.
inline constexpr int64_t kSize = INT64_MIN;

// The upper end of a Range with none.
inline constexpr int64_t kNoEnd = INT64_MAX;

struct LineValueRow {
  char letter;
  std::string_view keyword;  // the logged keyword, or the keyword of its command record
  int field;                 // the number's place among the line's numbers; -1 for each
  FieldRule rule;
  int64_t lo = 0, hi = 0;         // Choice, Range, PastSize, Names, DecidesTheRest,
                                  // NoMeaning, RefusesNamed: the ends; Unbounded: hi;
                                  // Distinct: lo, the other field's place
  std::string_view logged = "";   // ReadAs: what the given value may be logged as; Choice,
                                  // Names: the values with a meaning, when not lo..hi
  std::string_view message = "";  // RoutineRefuses: the routine's own message
};

// The object numbers of a line, as its row writes its numbers from the first on: the
// placeholders of objects (N, N2, C, C2, C3, P, S, H, V, V2) and "i" for any other number
// that stands before the last object. Each of them takes the rule Object: one that names an
// object that exists when the line runs must run on it (or be turned down by the command's
// own message), and log its number.
struct LineObjects {
  char letter;
  std::string_view keyword;
  std::string_view numbers;
};

std::span<const LineValueRow> NetworkLineValueRows();
std::span<const LineValueRow> PartitionLineValueRows();
std::span<const LineValueRow> VectorLineValueRows();
std::span<const LineValueRow> OtherLineValueRows();
std::span<const LineValueRow> DrawingLineValueRows();
std::span<const LineObjects> NetworkLineObjects();
std::span<const LineObjects> PartitionLineObjects();
std::span<const LineObjects> VectorLineObjects();
std::span<const LineObjects> OtherLineObjects();
std::span<const LineObjects> DrawingLineObjects();

// The rows of a field of a line: those of the line's own keyword or of its record's keyword,
// for this field or for each. `count` is set to how many were found (at most 6 are kept).
struct FieldRows {
  const LineValueRow* rows[6] = {};
  int count = 0;
  char objectKind = 0;  // the kind letter of an object field (N, C, P, S, H, V); 0 for none
  bool Has(FieldRule rule) const;
  const LineValueRow* Find(FieldRule rule) const;
};
FieldRows RowsOfField(char letter, std::string_view lineKeyword, std::string_view recordKeyword,
                      int field);

// The keywords whose replay still refuses values that their rows take: for them a refusal
// of any value is accepted, as before, while their replay is mended. Emptied as the fixes
// land.
bool NotYetReadAsItsRowSays(char letter, std::string_view keyword);

// The values that still break the program, or that a line runs as another value, when a line
// of the keyword is given them in the field (faults being mended): the walk leaves them out
// so that its other checks run.
bool FaultsBeingMended(char letter, std::string_view keyword, int field, std::string_view value);

}  // namespace omrex::test
