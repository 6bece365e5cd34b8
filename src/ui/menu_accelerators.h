// The accelerator marks of a menu: which character of each caption the menu underlines, so
// that Alt and that key opens a menu of the bar and the key alone runs an item of an open
// menu. Only the shown text carries the mark; the captions the program keeps, writes and
// compares never do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The byte position in each caption of the character to mark, or npos for a caption that
// gets none, for the captions of one menu in menu order. A mark is an ASCII letter or digit,
// and no two captions get the same one (letters compared without case). Preferred, in this
// order: the caption's first character, the first character of another of its words, any
// other of its letters and digits. Earlier captions choose first; a caption left without
// a mark takes one from a caption that can move to another (moving marks inside words
// before the first letters of words), so that as many captions as possible get one.
// Linear in the total length for captions of a usual menu.
std::vector<size_t> ChooseAccelerators(std::span<const std::string> captions);

// The caption as a menu shows it: every "&" written "&&" and "&" put before the character
// at position at (none when at is npos or not in the caption).
std::string MarkAccelerator(std::string_view caption, size_t at);

}  // namespace omrex
