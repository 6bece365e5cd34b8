/*
 * Splits settings lines into a key and its values, writes them back, and builds the SettingsKey
 * records that tie a key to program state. A SettingsLine cuts off its key when constructed, and
 * its getters parse onward from there on demand. The builders wrap getters and setters in lambdas:
 * write sends the current value to a SettingsOutput, read applies a parsed line, and an integer
 * that does not parse or is out of range becomes the fallback.
 */
#include "ui/settings_lines.h"

#include <array>

#include "model/session/options_model.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "ui/shell_state.h"

namespace omrex {

// ---------------------------------------------------------------- lines

SettingsLine::SettingsLine(std::string_view text, bool minusSeparates)
    : text_(text), minusSeparates_(minusSeparates) {
  // text_ is only a view, so the string behind it must outlive this object.
  NextTokenPunct(text_, pos_, key_);
}

std::string SettingsLine::Field() const {
  size_t pos = pos_;
  std::string field;
  if (minusSeparates_)
    NextTokenPunct(text_, pos, field);
  else
    NextFieldNum(text_, pos, field);
  return field;
}

std::vector<std::string> SettingsLine::Fields() const {
  std::vector<std::string> fields;
  size_t pos = pos_;
  while (pos <= text_.size()) {
    std::string field;
    NextFieldNum(text_, pos, field);
    // An empty field with nothing behind it marks the end of the line and is dropped; an empty one
    // before the end is kept, so later fields keep their index.
    if (field.empty() && pos > text_.size()) break;
    fields.push_back(std::move(field));
  }
  return fields;
}

std::string SettingsLine::Rest() const {
  // pos_ is the 1-based position of the separator after the key; the value starts after it.
  if (pos_ >= text_.size()) return std::string();
  // pos_ counts from 1 and substr from 0: for "Key a b" pos_ is 4 and substr(4) gives "a b". The
  // check above keeps a pos_ past the end from making substr throw.
  return std::string(text_.substr(pos_));
}

bool SettingsLine::Int(int32_t& value) const { return TryValInt(Field(), value); }

bool SettingsLine::SignedInt(int32_t& value) const {
  size_t pos = pos_;
  std::string field;
  NextFieldNum(text_, pos, field);
  return TryValInt(field, value);
}

bool SettingsLine::Real(double& value) const { return TryValDouble(Field(), value); }

bool SettingsInput::Next(std::string& line) {
  if (next_ >= lines_.size()) return false;
  line = lines_[next_++];
  return true;
}

void SettingsOutput::Line(std::string_view text) { out_.writeLine(text); }

void SettingsOutput::Value(std::string_view key, std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) return;
  std::string line(key);
  line += ' ';
  line += value;
  out_.writeLine(line);
}

void SettingsOutput::Int(std::string_view key, int64_t value) { Value(key, Int64Str(value)); }

void SettingsOutput::Flag(std::string_view key) { out_.writeLine(key); }

// ---------------------------------------------------------------- key builders

SettingsKey FlagKey(std::string key, std::function<bool()> get, std::function<void(bool)> set,
                    bool marker) {
  // With marker false the key is written while get() is false, reset sets true and a line with the
  // key sets false, so a file without the line leaves true.
  SettingsKey k;
  k.key = key;
  k.write = [key, get, marker](SettingsOutput& out) {
    if (get() == marker) out.Flag(key);
  };
  k.read = [set, marker](const SettingsLine&, SettingsInput&) { set(marker); };
  k.reset = [set, marker] { set(!marker); };
  return k;
}

SettingsKey IntKey(std::string key, std::function<int64_t()> get,
                   std::function<void(int32_t)> set, int32_t lo, int32_t hi, int32_t fallback) {
  // reset stays empty here, so a file without this key leaves the current value as it is.
  SettingsKey k;
  k.key = key;
  k.write = [key, get](SettingsOutput& out) { out.Int(key, get()); };
  k.read = [set, lo, hi, fallback](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    set(line.Int(v) && v >= lo && v <= hi ? v : fallback);
  };
  return k;
}

SettingsKey RestKey(std::string key, std::function<std::string()> get,
                    std::function<void(std::string)> set, std::string fallback) {
  SettingsKey k;
  k.key = key;
  k.write = [key, get](SettingsOutput& out) { out.Value(key, get()); };
  k.read = [set, fallback](const SettingsLine& line, SettingsInput&) {
    std::string v = line.Rest();
    set(v.empty() ? fallback : std::move(v));
  };
  return k;
}

// The lambdas keep the raw pointer, so the colour variable must outlive the key.
SettingsKey ColourKey(std::string key, int32_t* colour, int32_t fallback) {
  return IntKey(
      std::move(key), [colour] { return *colour; }, [colour](int32_t v) { *colour = v; }, 0,
      MaxColourValue, fallback);
}

std::vector<SettingsKey> GeometryKeys(const std::string& form) {
  constexpr int32_t kLimit = 100000;
  const WindowGeometry start = DefaultGeometry(form);
  using Field = int32_t WindowGeometry::*;
  struct Item {
    const char* suffix;
    Field field;
    bool size;
  };
  static constexpr std::array<Item, 6> kItems = {{{".Left", &WindowGeometry::Left, false},
                                                  {".Top", &WindowGeometry::Top, false},
                                                  {".Height", &WindowGeometry::Height, true},
                                                  {".Width", &WindowGeometry::Width, true},
                                                  {".ClientHeight", &WindowGeometry::ClientHeight, true},
                                                  {".ClientWidth", &WindowGeometry::ClientWidth, true}}};
  std::vector<SettingsKey> keys;
  for (const Item& item : kItems) {
    const Field f = item.field;
    // Form1.Left -5 is kept, while Form1.Height -5 is below 0 and becomes 420.
    const int32_t lo = item.size ? 0 : -kLimit, fallback = start.*f;
    // Geometry(form) is looked up on each call; a stored reference would dangle after
    // ClearGeometries.
    SettingsKey k = IntKey(
        form + item.suffix, [form, f] { return Geometry(form).*f; },
        [form, f](int32_t v) { Geometry(form).*f = v; }, lo, kLimit, fallback);
    // Replaces IntKey's reader, which goes through Int and loses a minus sign when minusSeparates
    // is set.
    k.read = [form, f, lo, fallback](const SettingsLine& line, SettingsInput&) {
      int32_t v = 0;
      Geometry(form).*f = line.SignedInt(v) && v >= lo && v <= kLimit ? v : fallback;
    };
    keys.push_back(std::move(k));
  }
  return keys;
}

}  // namespace omrex
