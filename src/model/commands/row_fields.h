// Fields of log lines whose replay reads a number as its keyword's row reads it, beside
// the fields of model/replay/log_fields.h: a Boolean that one value switches on and every
// other value off, and a number the replay does not read. Both read their number strictly
// (a word, a real, an integer past 32 bits, "nan" or "inf" refuse the line), and take any
// other integer.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/replay/log_fields.h"

namespace omrex::fields {

// A Boolean held as an integer, true when the line holds `on` and false for any other
// integer (a value that no item offers reads as the item that is not `on`). Written as
// on or off: the line logged is the command that ran.
template <class L>
struct IsFlag {
  bool L::*member;
  int32_t on = 1, off = 0;
  constexpr IsFlag(bool L::*m, int32_t t = 1, int32_t f = 0) : member(m), on(t), off(f) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Int(a.*member ? on : off));
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadInt(line) == on; }
};

// A number the line holds and the replay does not read: written as the constant text the
// command writes, and read only to know that it is a number.
struct Unread {
  std::string_view text;
  constexpr Unread(std::string_view t) : text(t) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Value(text);
  }
  template <class L>
  void Read(MacroLine& line, L&) const {
    fields_detail::ReadInt(line);
  }
};

}  // namespace omrex::fields
