/*
 * Describes the export defaults window's part of the settings file as a list of keys, each with
 * functions that move one value between a settings line and the shared export defaults model.
 * Three small helpers build the keys for text fields, radio groups and check boxes from a key name
 * and a pointer to a model member. The block function sorts them into two blocks, since the
 * window's left position is written apart from its other fields. Nothing is read or written while
 * the blocks are built; that happens when the settings code calls a key's functions.
 */
#include "ui/export_settings.h"

#include <string>

#include "model/session/export_defaults.h"
#include "ui/settings_lines.h"

namespace omrex {
namespace {

// Called inside the key functions on every read and write, so a key keeps only a member pointer
// and works on the model as it is at that moment.
ExportDefaultsModel& D() { return ExportDefaults(); }

using TextField = std::string ExportDefaultsModel::*;
using BoolField = bool ExportDefaultsModel::*;
using IndexField = int ExportDefaultsModel::*;

// A field kept as the text the window shows: written as it is, read as the rest of the
// line after the key and one separator (blanks kept, an empty value too).
SettingsKey Text(std::string key, TextField field) {
  SettingsKey k;
  // Copied, not moved, because the write function below captures the same name for its own output.
  k.key = key;
  k.write = [key, field](SettingsOutput& out) { out.Value(key, D().*field); };
  // The text goes into the model unchecked: a number field takes whatever the line holds, so code
  // that needs a number has to cope with text that is not one.
  k.read = [field](const SettingsLine& line, SettingsInput&) { D().*field = line.Rest(); };
  return k;
}

// A radio group's item index; an index outside its items reads as the first item.
SettingsKey Index(std::string key, IndexField field, int items) {
  // The bounds passed are 0 and items - 1, and the last 0 is the fallback. With 7 items, 0 to 6
  // are kept and 7 reads as 0.
  return IntKey(
      std::move(key), [field] { return D().*field; }, [field](int32_t v) { D().*field = v; }, 0,
      items - 1, 0);
}

SettingsKey Flag(std::string key, BoolField field, bool marker) {
  return FlagKey(
      std::move(key), [field] { return D().*field; }, [field](bool v) { D().*field = v; }, marker);
}

}  // namespace

std::vector<SettingsBlock> ExportSettingsBlocks() {
  std::vector<SettingsKey> geometry = GeometryKeys("Form10");
  SettingsBlock place{8, "Form10", {}};
  SettingsBlock fields{10, "Form10", {}};
  // Each key is moved into exactly one block. The name is compared before the move, while the key
  // still holds it.
  for (SettingsKey& g : geometry)
    (g.key == "Form10.Left" ? place : fields).keys.push_back(std::move(g));
  // The geometry keys of the second block are already in this vector, so the fields pushed below
  // follow them. The reference must not be used once the block has been moved into the result.
  std::vector<SettingsKey>& k = fields.keys;
  using M = ExportDefaultsModel;
  // The key strings are the file's format, while the member names are free to change. Renaming a
  // string would leave the value in existing settings files unread.
  k.push_back(Text("SizeofVertices", &M::Edit11));
  k.push_back(Text("TransparencyofLines", &M::Edit10));
  k.push_back(Text("TransparencyofVertices", &M::Edit13));
  k.push_back(Text("SizeofLines", &M::Edit12));
  k.push_back(Text("Form10.Edit6", &M::Edit6));
  k.push_back(Text("Form10.ic", &M::ic));
  k.push_back(Text("Form10.bc", &M::bc));
  k.push_back(Text("Form10.la", &M::la));
  k.push_back(Text("Form10.ShapeAngle", &M::ShapeAngle));
  k.push_back(Text("Form10.lr", &M::lr));
  k.push_back(Text("Form10.lphi", &M::lphi));
  k.push_back(Text("Form10.lc", &M::lc));
  k.push_back(Text("Form10.fos", &M::fos));
  k.push_back(Text("Form10.bw", &M::bw));
  k.push_back(Text("Form10.SymbolSize", &M::SymbolSize));
  k.push_back(Text("Form10.linc", &M::linc));
  k.push_back(Text("Form10.arcc", &M::arcc));
  k.push_back(Text("Form10.linw", &M::linw));
  k.push_back(Text("Form10.arcw", &M::arcw));
  k.push_back(Text("Form10.ars", &M::ars));
  k.push_back(Text("Form10.ap", &M::ap));
  k.push_back(Text("Form10.a1", &M::a1));
  k.push_back(Text("Form10.k1", &M::k1));
  k.push_back(Text("Form10.a2", &M::a2));
  k.push_back(Text("Form10.k2", &M::k2));
  k.push_back(Text("Form10.lp", &M::lp));
  k.push_back(Text("Form10.xy", &M::xy));
  // The item count has to match the radio group: with 2, only 0 and 1 survive a read, so a third
  // item added to the window would come back as the first until this number is raised.
  k.push_back(Index("Form10.Pattern.ItemIndex", &M::Pattern, 2));
  k.push_back(Index("Form10.shape.ItemIndex", &M::Shape, 7));
  k.push_back(Text("Form10.llc", &M::llc));
  k.push_back(Text("Form10.llr", &M::llr));
  k.push_back(Text("Form10.llphi", &M::llphi));
  k.push_back(Text("Form10.lla", &M::lla));
  k.push_back(Text("Form10.lfos", &M::lfos));
  k.push_back(Index("Form10.Gradients.ItemIndex", &M::Gradients, 3));
  k.push_back(Text("Form10.Edit7", &M::Edit7));
  k.push_back(Text("Form10.bck_col1", &M::bck_col1));
  k.push_back(Flag("Form10.effect3d", &M::effect3d, true));
  k.push_back(Flag("Form10.effect3dlin", &M::effect3dlin, true));
  k.push_back(Flag("Form10.SVGTitlesVertices", &M::SVGTitlesVertices, true));
  k.push_back(Flag("Form10.SVGTitlesLines", &M::SVGTitlesLines, true));
  k.push_back(Flag("Form10.SVGTitlesClusters", &M::SVGTitlesClusters, true));
  // The one flag here with marker false, because its line stands for the unchecked state, the
  // reverse of its neighbours.
  k.push_back(Flag("Form10.OverwriteShapes", &M::OverwriteShapes, false));
  k.push_back(Flag("Form10.LinesFinishedatBorder", &M::LinesFinishedatBorder, true));
  k.push_back(Flag("Form10.RGBColors", &M::RGBColors, true));
  k.push_back(Flag("Form10.StraightLinesOnly1", &M::StraightLinesOnly1, true));
  k.push_back(Text("Form10.bck_col2", &M::bck_col2));
  k.push_back(Text("Form10.Edit1", &M::Edit1));
  // The older key of the first background colour: read, never written.
  SettingsKey older;
  // Fills the same member as Form10.Edit6, so a value read from an old file is saved under that
  // newer key.
  older.key = "VRMLBackGroundColor";
  older.read = [](const SettingsLine& line, SettingsInput&) { D().Edit6 = line.Rest(); };
  k.push_back(std::move(older));
  return {std::move(place), std::move(fields)};
}

SettingsReader ExportSettingsReader() { return SettingsReader{"Form10", 4, nullptr, nullptr}; }

}  // namespace omrex
