/*
 * Ties each number and colour field, by component name, to a text member of the shared
 * ExportDefaults() model through two constant tables, and reads and edits the fields through them.
 * A caller finds a row by component or, for colours, by picker tag; the edit then writes text
 * straight into the model, where the next read finds it. Preview colours are worked out from that
 * text on every call, so a change to one field shows at once in the fields that borrow its colour.
 * Apart from the constant tables nothing is kept here.
 */
#include "export/export_defaults_window.h"

#include <cmath>

#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

using M = ExportDefaultsModel;

// The component is the key: prompts repeat ("Font Size" serves both fos and lfos), so a row cannot
// be identified by its prompt. The lookup stops at the first match, so a component must stay
// unique.
constexpr NumberField kNumbers[] = {
    {"bw", "Border Width", &M::bw},
    {"lr", "Label Position (polar): Radius", &M::lr},
    {"lphi", "Label Position (polar): Angle", &M::lphi},
    {"SymbolSize",
     "Input positive or negative value for Symbol Size:\n"
     "positive value -> relative size of symbol according to vertex size (e.g. 0.75)\n"
     "negative value -> absolute size of symbol (e.g. -20)",
     &M::SymbolSize},
    {"ShapeAngle", "Rotation of Shape", &M::ShapeAngle},
    {"fos", "Font Size", &M::fos},
    {"la", "Label Angle", &M::la},
    {"xy", "x/y Ratio", &M::xy},
    {"linw", "Edge Width", &M::linw},
    {"arcw", "Arc Width", &M::arcw},
    {"ars", "Arrow Size", &M::ars},
    {"ap", "Arrow Position", &M::ap},
    {"lla", "Label Angle", &M::lla},
    {"lp", "Label Position (on line)", &M::lp},
    {"lfos", "Font Size", &M::lfos},
    {"llr", "Label Position (polar): Radius", &M::llr},
    {"llphi", "Label Position (polar): Angle", &M::llphi},
    {"a1", "Angle (in degrees) at Initial Vertex", &M::a1},
    {"a2", "Angle (in degrees) at Terminal Vertex", &M::a2},
    {"k1", "Velocity (in degrees) at Initial Vertex", &M::k1},
    {"k2", "Velocity (in degrees) at Terminal Vertex", &M::k2},
    {"Edit11", "Size of Vertices", &M::Edit11},
    {"Edit12", "X3D, VRML Size of Lines", &M::Edit12},
    {"Edit13",
     "Transparency (opacity) of vertices [0..1]:\n0.00 -> vertices drawn fully transparent\n"
     "1.00 -> vertices drawn fully opaque",
     &M::Edit13},
    {"Edit10",
     "Transparency (opacity) of lines [0..1]:\n0.00 -> lines drawn fully transparent\n"
     "1.00 -> lines drawn fully opaque",
     &M::Edit10},
    {"Edit3", "EPS Border (Left)", &M::Edit3},
    {"Edit2", "EPS Border (Right)", &M::Edit2},
    {"Edit4", "EPS Border (Top)", &M::Edit4},
    {"Edit5", "EPS Border (Bottom)", &M::Edit5},
    {"Edit8", "Border Radius", &M::Edit8},
    {"Edit9", "Border Width", &M::Edit9},
};

// TColor holds blue in its high byte, so 0xFF0000 is blue and not red.
constexpr TColor kWhite = ColourWhite, kBlack = 0, kBlue = 0xFF0000;

// Tags are the picker's target numbers, not positions: 7 is left out, so a tag cannot index this
// table. ColourFieldLook dereferences its lookups of ic, lc and Edit6 without a check, so those
// three rows must stay.
constexpr ColourField kColours[] = {
    {1, "ic", &M::ic, kWhite},         {2, "bc", &M::bc, kBlack},
    {3, "lc", &M::lc, kBlack},         {4, "linc", &M::linc, kBlue},
    {5, "arcc", &M::arcc, kBlack},     {6, "llc", &M::llc, kBlack},
    {8, "Edit6", &M::Edit6, kWhite},   {9, "Edit7", &M::Edit7, kWhite},
    {10, "bck_col1", &M::bck_col1, kWhite}, {11, "bck_col2", &M::bck_col2, kWhite},
};

TColor ColourOf(const ColourField& f) {
  return ColorNameToTColor(ExportDefaults().*(f.field), f.keyDefault);
}

TColor Contrast(TColor background) { return background == 0 ? ColourWhite : 0; }

}  // namespace

std::span<const NumberField> NumberFields() { return kNumbers; }

const NumberField* FindNumberField(std::string_view component) {
  for (const NumberField& f : kNumbers)
    if (f.component == component) return &f;
  return nullptr;
}

std::string NumberFieldText(double value) {
  // The tolerance hides rounding noise: 1.999996 is 4e-6 away from 2 and is stored as "2", while
  // 1.99 keeps its two decimals.
  if (std::fabs(value - std::round(value)) < 1e-5) return RealStr(std::round(value), 0, 0);
  return RealStr(value, 0, 2);
}

bool InputForm10Number(const NumberField& field) {
  std::string& text = ExportDefaults().*(field.field);
  // The dialog edits this copy, so on Cancel the return comes before the model's text is touched.
  double value = ValDouble(text);
  if (!InputReal("Input", std::string(field.prompt), value, 6)) return false;
  text = NumberFieldText(value);
  return true;
}

std::span<const ColourField> ColourFields() { return kColours; }

const ColourField* FindColourField(std::string_view component) {
  for (const ColourField& f : kColours)
    if (f.component == component) return &f;
  return nullptr;
}

const ColourField* ColourFieldOfTag(int tag) {
  for (const ColourField& f : kColours)
    if (f.tag == tag) return &f;
  return nullptr;
}

FieldLook ColourFieldLook(const ColourField& f) {
  const ExportDefaultsModel& d = ExportDefaults();
  FieldLook look;
  const TColor own = ColourOf(f);
  if (f.component == "lc") {
    // With a nonzero label radius the label is previewed on the picture's background (Edit6), with
    // radius 0 on the vertex's own fill (ic).
    const bool outside = ValInt(d.lr) != 0;
    look.background = outside ? ColourOf(*FindColourField("Edit6")) : ColourOf(*FindColourField("ic"));
    look.text = own;
  } else if (f.component == "llc") {
    look.background = ColourOf(*FindColourField("Edit6"));
    look.text = own;
  } else if (f.component == "bc") {
    look.background = own;
    look.text = own == ColourWhite ? 0 : ColourWhite;
  } else if (f.component == "ic") {
    look.background = own;
    look.text = ColourOf(*FindColourField("lc"));  // the label's colour on its vertex
  } else {
    look.background = own;
    look.text = Contrast(own);
  }
  return look;
}

std::string_view PickerName(int index) { return NamedColourName(index); }

int SelectPickerItem(std::string_view name) {
  // The last item is left out of the search because it is the answer for no match anyway. The
  // comparison is case sensitive.
  for (int k = 0; k < PickerItems - 1; ++k)
    if (PickerName(k) == name) return k;
  return PickerItems - 1;
}

bool ApplyPickerName(int tag, int index) {
  const ColourField* f = ColourFieldOfTag(tag);
  // Tested before the name is fetched, so a bad tag or index leaves the model unchanged.
  if (!f || index < 0 || index >= PickerItems) return false;
  std::string name(PickerName(index));
  if (name == "No" && (tag < 8 || tag > 11)) name = "White";
  ExportDefaults().*(f->field) = name;
  return true;
}

void SetEffect3d(bool linear, bool checked) {
  ExportDefaultsModel& d = ExportDefaults();
  (linear ? d.effect3d : d.effect3dlin) = checked;
  // Unchecking one effect leaves the other alone, so both can be off, but after a check only one
  // is on.
  if (checked) (linear ? d.effect3dlin : d.effect3d) = false;
}

std::string ShapesFileName(const std::string& chosen) {
  return WithDefaultExtension(chosen, ".cfg", ExtensionRule::NoShortExtension);
}

}  // namespace omrex
