// The export defaults window ("EPS, SVG, X3D, and VRML Defaults") and its colour picker
// ("Colors EPS/SVG ") without the toolkit: the number fields with their prompts and the
// text a number dialog stores, the colour fields with their picker tags and preview
// colours, the picker's list and what a click on it changes, the 3D effects that exclude
// each other and the choice of the shapes file. The fields are those of ExportDefaults();
// the Qt window binds to them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "draw/colours.h"
#include "model/session/export_defaults.h"

namespace omrex {

// ---------------------------------------------------------------- number fields
struct NumberField {
  std::string_view component;  // "bw", "lr", ... "Edit9"
  std::string_view prompt;     // lines joined by a line feed
  std::string ExportDefaultsModel::*field;
};
std::span<const NumberField> NumberFields();
const NumberField* FindNumberField(std::string_view component);
// The text a number dialog stores: no decimals when the value is within 1e-5 of an
// integer, else exactly two ("2", "0.50", "-20").
std::string NumberFieldText(double value);
// The number dialog of a field: asks with caption "Input", the prompt and the field's value
// with 6 decimals, until the answer is a number or the user cancels; stores the text on OK.
// False on Cancel (the text unchanged).
bool InputForm10Number(const NumberField& field);

// ---------------------------------------------------------------- colour fields
struct ColourField {
  int tag;                     // the picker's target number
  std::string_view component;  // "ic", "bc", ... "bck_col2"
  std::string ExportDefaultsModel::*field;
  TColor keyDefault;           // the colour of a text that names none
};
std::span<const ColourField> ColourFields();
const ColourField* FindColourField(std::string_view component);
const ColourField* ColourFieldOfTag(int tag);

// How a colour field shows: its background and its text colour.
struct FieldLook {
  TColor background = ColourWhite;
  TColor text = 0;
};
FieldLook ColourFieldLook(const ColourField& field);

// ---------------------------------------------------------------- the picker
// The picker's list: the 97 colour names and "No" last (index 97).
std::string_view PickerName(int index);
inline constexpr int PickerItems = NamedColourCount;
// The index of the item that equals name exactly; 97 ("No") when none does.
int SelectPickerItem(std::string_view name);
// A click on the picker's item index while its target is tag: the field of the tag gets
// the name ("No" becomes "White" except for the background and border colours, tags 8 to
// 11). False for a tag that names no field (0, 7) or an index outside the list.
bool ApplyPickerName(int tag, int index);

// ---------------------------------------------------------------- the rest
// Checking one 3D effect unchecks the other (linear: "effect3d", else "effect3dlin").
void SetEffect3d(bool linear, bool checked);
// The shapes file chosen in the open dialog: ".cfg" is appended to a name without an
// extension of one to three characters.
std::string ShapesFileName(const std::string& chosen);

}  // namespace omrex
