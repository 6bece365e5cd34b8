// What the replays of the command records share: reading the tokens, fields, lists and
// texts of a command line, mapping its object numbers, the second and third objects of a
// kind, interactive questions and the common failures. The file fields, which reach the
// object files, are the commands' (model/commands/object_replay.h).
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/replay/macro_objects.h"
#include "model/session/dialogs.h"

namespace omrex {

// A command line and the reading position in it (1-based, as the tokenizers keep it).
// The letter, the recorded number and the keyword are read on construction.
class MacroLine {
 public:
  explicit MacroLine(std::string_view line);

  const std::string& Text() const { return text_; }
  const std::string& Letter() const { return letter_; }
  // The first character of the letter; '\0' for a line without one.
  char LetterChar() const { return letter_.empty() ? '\0' : letter_[0]; }
  const std::string& Recorded() const { return recorded_; }
  // Token 2 read as every integer of the line is (IntOf), with its sign: a text that is no
  // 32-bit integer refuses the line; a negative number names no object when it is mapped.
  int32_t RecordedNumber() const;
  const std::string& Keyword() const { return keyword_; }
  size_t Position() const { return pos_; }

  // Next token of the command tokenizer (a "-" delimits, so a sign is lost).
  std::string Token();
  // Next token with "-" kept (signed reals).
  std::string TokenKeepMinus();
  // Next token delimited by blanks and tabs only: unlike Token it keeps the punctuation
  // ("1.5," whole), and unlike Field it never quotes ("+2" and ".5" are tokens).
  std::string PlainToken();
  // Next field: a plain word (letters, digits, "-") or quoted text.
  std::string Field();
  // Next file-name field: as Field, and "?" is a word.
  std::string FileField();
  // The FileField of a line that names a file: a name that the session log could not
  // quote (FileNameRefusal, frontend.h) refuses the line (UnfitLineValue), its warning
  // above "Error in line: ", before anything is read or written.
  std::string FileName();
  // The same for a file name the line holds in a form of its own (the rest of the line):
  // the name, or the line refused.
  std::string FileNameOf(std::string name) const;
  // Numbers of the next token or field. Every number of a line is read by these, and read
  // strictly: an empty text (a value missing from the end of the line) reads as 0; any
  // other text that is not a number of the type read refuses the line (UnfitLineValue):
  // a word, a real where an integer is read, an integer beyond 32 bits, a real beyond a
  // double or written as infinite or not a number ("inf", "nan"). Int and Real read a
  // TokenKeepMinus, so they stop at punctuation and keep the sign; FieldInt reads a Field,
  // so it takes everything to the next blank ("3," refuses the line). IntKeepMinus and
  // RealKeepMinus are the same as Int and Real.
  int32_t Int();
  int32_t IntKeepMinus();
  int32_t FieldInt();
  double Real();
  double RealKeepMinus();
  double FieldReal();
  // An integer that only some values may take: lo..hi (a count, a size), or one of the
  // values offered (a direction, a kind, a flag: what the items of its dialog offer).
  // Any other refuses the line.
  int32_t IntIn(int32_t lo, int32_t hi);
  int32_t Choice(std::initializer_list<int32_t> offered);
  // The number of a text read from the line, as Int and Real read theirs.
  int32_t IntOf(std::string_view text) const;
  double RealOf(std::string_view text) const;
  // The next PlainToken as the real field of a dialog reads it: an empty text reads as 0,
  // a text that is no real a double holds ("1e400", "+Inf", "x") as NaN, which no range
  // holds, so that the replay refuses it in the dialog's words (LineValuesWithin).
  double DialogReal();
  // Throws UnfitLineValue for this line: a value read that its field's type cannot hold.
  [[noreturn]] void RefuseUnfitValue() const;
  // Reads every token left on the line as a number, for a line logged again as read (an
  // object window's value line): a token that is no finite real, or an integer beyond 32
  // bits, refuses the line, so that the log never holds what no command ran ("(nan)").
  void ReadRestAsNumbers();
  // The bracketed list that starts one character after the position (normally at "[")
  // and runs through the first "]" after it, brackets included; without a "]" the rest of
  // the line. The position moves past it.
  std::string List();
  // The same for a list of intervals ("[1-3,6,10-*]"): a list whose items the interval
  // reader would not read as written (IntervalListReads) refuses the line.
  std::string IntervalList();
  // The rest of the line after blanks, at most maxChars characters; the position moves
  // to the end of the line.
  std::string Rest(size_t maxChars = 300);
  // The rest of the line from the position, not skipping blanks (at most maxChars): Rest
  // without its skip, for a text whose leading blanks count.
  std::string RawRest(size_t maxChars);

 private:
  std::string text_;
  std::string letter_, recorded_, keyword_;
  size_t pos_ = 1;
};

// "<letter> <number> <keyword>": the start of a command line as MacroLine reads it, for the
// Format of a log struct that keeps its keyword as a constant.
std::string LogLineStart(char letter, int32_t number, std::string_view keyword);

// A number of a replayed line that does not fit the type it is read as. No dialog would
// take it, so the line is refused as a value out of range is (RefuseLineValue, the message
// being what() : "Error in line: " and the line), before its command runs; the replay of a
// record catches it, and the run goes on or ends as the record's onFailure says. A file
// name that no dialog would take (MacroLine::FileName) is refused so too, with why, the
// words of its refusal, above "Error in line: ".
class UnfitLineValue : public std::runtime_error {
 public:
  explicit UnfitLineValue(const MacroLine& line, const std::string& why = {});
  const std::string& Why() const { return why_; }

 private:
  std::string why_;
};

// A replayed line whose command fails (its replay returns false) ends the run or lets it
// go on, as its record's ReplayFailure says. Some failures end the run whatever the record
// says: a line that cannot be read, an object number that maps to nothing, a question of
// the interactive replay or a file dialog cancelled, a check of the replay's own (the
// dimension warnings). The helpers of this file mark them; a replay that fails for such a
// reason of its own returns EndLine. The dispatcher clears the mark before each line.
void BeginReplayLine();
bool ReplayLineEnds();
// After a failed command whose run goes on: the objects its line mapped are current again
// where they still exist, as a refused command leaves them (what it made is disposed).
void KeepMappedObjectsCurrent();
// Marks the line being replayed as one that ends the run; false.
bool EndLine();
// The warning, then EndLine.
bool EndLine(const std::string& warning);

// A value of the line that the dialog asking for it would refuse, or a choice that no menu
// item offers: the warning (why, when given, above "Error in line: " and the line) and
// false. Unlike EndLine it leaves the run to the line's record, which goes on or ends as
// its onFailure says; nothing has run.
bool RefuseLineValue(const MacroLine& line, std::string_view why = {});
// True when every value is a number within range, ends included; otherwise RefuseLineValue
// (a value that is no number, infinite or NaN, is outside every range).
bool LineValuesWithin(const MacroLine& line, std::initializer_list<double> values,
                      RealRange range, std::string_view why = {});
bool LineValuesWithin(const MacroLine& line, std::initializer_list<int32_t> values,
                      IntRange range, std::string_view why = {});
// True when the line's direction is one an Input/Output/All item offers (In 0, Out 1,
// All 2); otherwise RefuseLineValue.
bool LineDirectionOffered(const MacroLine& line, int32_t direction);

// Maps a recorded number in a slot (ResolveMacroObject); false when it maps to nothing
// (the line then ends the run).
bool MapObject(char kind, int32_t recorded, int32_t offset);
// Maps the next token of the line.
bool MapNext(MacroLine& line, char kind, int32_t offset);
// Maps token 2 of the line.
bool MapRecorded(const MacroLine& line, char kind, int32_t offset);

// A second or third partition, or a second vector: the next token mapped in its slot and
// moved into CurrentSecondPartition (CurrentThirdPartition, CurrentSecondVector), its label
// shown in the hidden selector; the first object is current again. An optional recorded 0
// clears the global and the selector text. False when a non-zero number maps to nothing.
enum class FurtherObject { SecondPartition, ThirdPartition, SecondVector };
bool MapFurther(MacroLine& line, FurtherObject which, int32_t offset, bool optional = false);
// The same for a recorded number read already.
bool MapFurther(int32_t recorded, FurtherObject which, int32_t offset, bool optional = false);

// The dimension source of the creating commands: "N" the vertices of CurrentNetwork, "C"
// the dimension of CurrentPartition, "V" of CurrentVector, "P" of CurrentPermutation (each
// only when listed in letters); any other token its integer value. In interactive replay
// (PlayingMacro) a number is asked again with caption and prompt, pre-filled with it; "?"
// asks in both modes when askOnQuestion. False on Cancel, which ends the line.
bool DimensionFromToken(const std::string& token, const std::string& letters,
                        const std::string& caption, const std::string& prompt, int32_t& n,
                        bool askOnQuestion = false);
bool ReadDimension(MacroLine& line, const std::string& letters, const std::string& caption,
                   const std::string& prompt, int32_t& n, bool askOnQuestion = false);

// A cluster list argument; in interactive replay a list holding "?" is asked ("Select
// clusters", "Example: 1-3,6,10-15") and wrapped in brackets again. False on Cancel,
// which ends the line.
bool ReadClusterListArgument(MacroLine& line, std::string& list, bool mayAsk = true);
// The asking part of it for a list read already.
bool AskClusterListIfPlaying(std::string& list);

// In interactive replay asks an integer or a real again, pre-filled with the line's value.
// True when not interactive or on OK; a Cancel ends the line.
bool AskIntegerIfPlaying(const std::string& caption, const std::string& prompt, int32_t& value);
bool AskRealIfPlaying(const std::string& caption, const std::string& prompt, double& value,
                      int decimals);

// "Unknown command: " + the line in a plain message box; the line ends the run.
bool UnknownCommand(const MacroLine& line);

// The position just after the keyword of an object window's value line "X k PUT ..." whose
// letter X is one of letters; npos for any other line.
size_t PutLineArguments(std::string_view line, std::string_view letters);

// Appends the line, as read, to the session log. A replay that logs its line so reads
// what it does not use with ReadRestAsNumbers before it runs.
void RelogLine(const MacroLine& line);

}  // namespace omrex
