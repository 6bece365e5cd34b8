// The lines of a settings file as its readers and writers see them, the keys, blocks and
// readers that the settings registry (settings.h) holds, and the builders of common key
// kinds that the windows' blocks are made of.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

class TextFileWriter;

// ---------------------------------------------------------------- reading and writing lines
// One line of a settings file being read: the key is its first token (ended by a blank,
// tab, "(", ")", ",", "-", "/", "[", "]" or "|"). A reader whose values are tokens as
// well (minusSeparates: the Draw window's) reads its value as the second such token, so a
// "-" before a value separates and the value has no sign.
class SettingsLine {
 public:
  explicit SettingsLine(std::string_view text, bool minusSeparates = false);
  const std::string& Key() const { return key_; }
  std::string_view Text() const { return text_; }
  // The next field after the key (NextFieldNum: a word, or a text quoted by its first
  // character when that is not a letter, digit or "-"); with minusSeparates the next
  // NextTokenPunct token.
  std::string Field() const;
  // The fields after the key, in order (colour tables).
  std::vector<std::string> Fields() const;
  // The rest of the line after the key and one separator character (directories, paths,
  // font names, recent files: values that may hold blanks).
  std::string Rest() const;
  // The field as an integer; false when it is not one.
  bool Int(int32_t& value) const;
  // The NextFieldNum field as an integer, with its sign whatever the reader (a window's
  // place may lie left of or above the screen's origin).
  bool SignedInt(int32_t& value) const;
  // The field as a real; false when it is not one.
  bool Real(double& value) const;

 private:
  std::string_view text_;
  std::string key_;
  size_t pos_ = 1;  // 1-based position of the delimiter that ended the key
  bool minusSeparates_ = false;
};

// The lines of the file, for a reader that takes more than one line (Form1.EP records).
class SettingsInput {
 public:
  explicit SettingsInput(const std::vector<std::string>& lines) : lines_(lines) {}
  // The next line; false at the end of the file.
  bool Next(std::string& line);
  bool AtEnd() const { return next_ >= lines_.size(); }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

// Writes the lines of a settings file.
class SettingsOutput {
 public:
  explicit SettingsOutput(TextFileWriter& out) : out_(out) {}
  void Line(std::string_view text);
  // key, a blank and the value. A value holding a line break is not written (it could
  // not be read back as one line).
  void Value(std::string_view key, std::string_view value);
  void Int(std::string_view key, int64_t value);
  // The key alone (a flag in the state its marker names).
  void Flag(std::string_view key);

 private:
  TextFileWriter& out_;
};

// ---------------------------------------------------------------- keys, blocks and readers
// One key of a block: how it is written (any number of lines, or none), how a line with
// this key is applied, and what the window's reader resets before the lines (flags: the
// state other than the one the key names). The key may be empty for entries that are only
// written (their lines are read under other keys).
struct SettingsKey {
  std::string key;
  std::function<void(SettingsOutput&)> write;
  std::function<void(const SettingsLine&, SettingsInput&)> read;
  std::function<void()> reset;
};

// A run of keys written together, and the reader (window) that applies them.
struct SettingsBlock {
  int position = 0;     // place in the file (the list in this header's comment)
  std::string reader;   // the window whose reader applies the keys ("Form1", "Form9", ...)
  std::vector<SettingsKey> keys;
};

// A window's reader: its reset before the lines and its finishing step after them.
// Reading orders: 1 main window (Form1), 2 Options window (Form9), 3 Draw window (Form8),
// 4 export defaults (Form10), 5 Report window (Form4), 6 and 7 the blockmodeling windows.
struct SettingsReader {
  std::string window;
  int order = 0;                  // order of reading when a file is loaded on request
  std::function<void()> reset;
  std::function<void()> finish;
  bool minusSeparates = false;    // its lines' values are tokens (SettingsLine)
};

// ---------------------------------------------------------------- key builders
// A flag: the key alone, written while get() equals marker (the state the key names);
// reading it sets that state; the reader's reset sets the other state first, so after a
// load the flag is in the state the file names.
SettingsKey FlagKey(std::string key, std::function<bool()> get, std::function<void(bool)> set,
                    bool marker);
// An integer value. A value that does not read, or lies outside [lo, hi], sets fallback.
SettingsKey IntKey(std::string key, std::function<int64_t()> get,
                   std::function<void(int32_t)> set, int32_t lo, int32_t hi, int32_t fallback);
// A value that is the rest of the line (it may hold blanks); an empty value sets fallback.
SettingsKey RestKey(std::string key, std::function<std::string()> get,
                    std::function<void(std::string)> set, std::string fallback);
// A colour (0x00BBGGRR); anything else sets fallback.
SettingsKey ColourKey(std::string key, int32_t* colour, int32_t fallback);
// The six geometry keys <form>.Left, .Top, .Height, .Width, .ClientHeight, .ClientWidth of
// Geometry(form); positions outside +-100000 and sizes outside 0..100000 take the
// default placement's value. A position keeps its sign in every window's reader.
std::vector<SettingsKey> GeometryKeys(const std::string& form);

}  // namespace omrex
