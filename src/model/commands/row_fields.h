// Fields of log lines whose replay reads a number as its keyword's row reads it, beside
// the fields of model/replay/log_fields.h: a Boolean that one value switches on and every
// other value off, a choice handed on as a byte, and a number the replay does not read.
// Each reads its number strictly (a word, a real, an integer past 32 bits, "nan" or "inf"
// refuse the line).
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

// A choice handed to its routine as a byte: the low byte of the integer (257 is 1, -1 is
// 255), kept and written as that byte. A byte outside lo..hi is a choice that no item
// offers and the routine has no meaning for: it refuses the line.
template <class L, class T = int32_t>
struct ByteIn {
  T L::*member;
  int32_t lo = 0, hi = 255;
  constexpr ByteIn(T L::*m, int32_t l, int32_t h) : member(m), lo(l), hi(h) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Int(static_cast<int32_t>(a.*member)));
  }
  void Read(MacroLine& line, L& out) const {
    const int32_t byte = static_cast<uint8_t>(fields_detail::ReadInt(line));
    if (byte < lo || byte > hi) fields_detail::RefuseUnfitValue(line);
    out.*member = static_cast<T>(byte);
  }
};

// A number the line holds and the replay does not read: written as the constant text the
// command writes, and read only to know that it is a number (an integer, or a real where the
// line holds a real).
struct Unread {
  std::string_view text;
  bool real = false;
  constexpr Unread(std::string_view t, bool r = false) : text(t), real(r) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Value(text);
  }
  template <class L>
  void Read(MacroLine& line, L&) const {
    if (real)
      fields_detail::ReadReal(line);
    else
      fields_detail::ReadInt(line);
  }
};

}  // namespace omrex::fields
