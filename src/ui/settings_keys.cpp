#include "ui/settings_keys.h"

#include <array>

#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/shell_state.h"

namespace omrex {

std::string DelimiterCaption(std::string_view prefix, int32_t t) {
  const std::string& names = CommandMemory().Hint("Delimiter1");
  std::string caption(prefix);
  if (t >= 1 && t <= 4) {
    const size_t at = static_cast<size_t>(t - 1) * 10;
    if (at < names.size()) caption += names.substr(at, 10);
  }
  return caption;
}

namespace {

// ---------------------------------------------------------------- small helpers

// The options as they are at start.
const OptionsModel& StartOptions() {
  static const OptionsModel start;
  return start;
}

// A flag kept in the Checked state of a menu item.
SettingsKey ItemFlag(std::string key, const char* item, bool marker) {
  return FlagKey(
      std::move(key), [item] { return CommandMemory().Checked(item); },
      [item](bool on) { CommandMemory().SetChecked(item, on); }, marker);
}

// A flag kept in a bool of the options.
SettingsKey OptionFlag(std::string key, bool OptionsModel::*field, bool marker) {
  return FlagKey(
      std::move(key), [field] { return Options().*field; },
      [field](bool on) { Options().*field = on; }, marker);
}

// A flag written while a further selector is hidden.
SettingsKey HiddenSelectorFlag(std::string key, SelectorModel MainSelectorSet::*box) {
  return FlagKey(
      std::move(key), [box] { return !(MainSelectors().*box).visible; },
      [box](bool hidden) { (MainSelectors().*box).visible = !hidden; }, true);
}

// The Tag of a menu item, raised to lo when smaller (or not a number).
SettingsKey ItemTagAtLeast(std::string key, const char* item, int32_t lo) {
  SettingsKey k;
  k.key = key;
  k.write = [key, item](SettingsOutput& out) { out.Int(key, CommandMemory().Tag(item)); };
  k.read = [item, lo](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    line.Int(v);
    CommandMemory().SetTag(item, v < lo ? lo : v);
  };
  return k;
}

// A real kept as text in the Hint of a menu item. A Hint that begins with "." is written
// with a "0" before it (a field beginning with "." would read as quoted); a value that is
// not a number keeps the item's start Hint.
SettingsKey ItemRealHint(std::string key, const char* item) {
  SettingsKey k;
  k.key = key;
  k.write = [key, item](SettingsOutput& out) {
    std::string hint = CommandMemory().Hint(item);
    if (!hint.empty() && hint[0] == '.') hint.insert(0, "0");
    out.Value(key, hint);
  };
  k.read = [item](const SettingsLine& line, SettingsInput&) {
    // The number without the blanks a hand-edited file may put around it, so that the
    // value is written back as it was read.
    std::string v = line.Field();
    const size_t first = v.find_first_not_of(" \t");
    v = first == std::string::npos ? std::string() : v.substr(first, v.find_last_not_of(" \t") - first + 1);
    double x = 0.0;
    CommandMemory().SetHint(item, TryValDouble(v, x) ? v : CommandMemory().Start(item).Hint);
  };
  return k;
}

// A program path kept in the Hint of a menu item: the rest of the line, empty allowed.
SettingsKey ItemPathHint(std::string key, const char* item) {
  SettingsKey k;
  k.key = key;
  k.write = [key, item](SettingsOutput& out) { out.Value(key, CommandMemory().Hint(item)); };
  k.read = [item](const SettingsLine& line, SettingsInput&) {
    CommandMemory().SetHint(item, line.Rest());
  };
  return k;
}

// A directory global: the rest of the line; an empty value gives WorkDir.
SettingsKey DirectoryKey(std::string key, std::string* dir) {
  return RestKey(
      std::move(key), [dir] { return *dir; },
      [dir](std::string v) { *dir = v.empty() ? WorkDir : std::move(v); }, std::string());
}

SettingsKey FilterKey(std::string key, uint8_t OptionsModel::*field, int32_t hi) {
  return IntKey(
      std::move(key), [field] { return Options().*field; },
      [field](int32_t v) { Options().*field = static_cast<uint8_t>(v); }, 1, hi, 1);
}

// A delimiter Tag (1..4) with its caption.
SettingsKey DelimiterKey(std::string key, const char* item, const char* prefix, int32_t start) {
  SettingsKey k;
  k.key = key;
  k.write = [key, item](SettingsOutput& out) { out.Int(key, CommandMemory().Tag(item)); };
  k.read = [item, prefix, start](const SettingsLine& line, SettingsInput&) {
    int32_t t = 0;
    if (!line.Int(t) || t < 1 || t > 4) t = start;
    CommandMemory().SetTag(item, t);
    CommandMemory().SetCaption(item, DelimiterCaption(prefix, t));
  };
  return k;
}

// A Travelling Salesman option caption: "TSP." and the caption. Reading keeps the caption's
// fixed prefix and takes the 10 characters of the line after the written prefix; a value
// that is not an integer keeps the caption.
void AddTspKeys(std::vector<SettingsKey>& keys, const char* item, const char* word,
                size_t prefixLength) {
  SettingsKey w;
  w.write = [item](SettingsOutput& out) { out.Line("TSP." + CommandMemory().Caption(item)); };
  keys.push_back(std::move(w));
  for (const bool accelerator : {false, true}) {
    SettingsKey r;
    r.key = std::string("TSP.") + (accelerator ? "&" : "") + word;
    const size_t column = 4 + prefixLength + (accelerator ? 1 : 0);
    r.read = [item, prefixLength, column](const SettingsLine& line, SettingsInput&) {
      const std::string_view text = line.Text();
      std::string_view value = column < text.size() ? text.substr(column, 10) : std::string_view();
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      int32_t v = 0;
      if (!TryValInt(value, v)) return;
      std::string caption = CodePointPrefix(CommandMemory().Caption(item), prefixLength);
      CommandMemory().SetCaption(item, caption + std::string(value));
    };
    keys.push_back(std::move(r));
  }
}

// The user programs: one record of three lines per visible slot, in slot order: "Form1.EP "
// and the name (at most 200 characters), the path, and the parameters (at most 200
// characters) or a single blank. Reading fills the first hidden slot; a record cut off by
// the end of the file is ignored.
SettingsKey UserProgramKey() {
  SettingsKey k;
  k.key = "Form1.EP";
  k.write = [](SettingsOutput& out) {
    for (const UserProgram& p : UserPrograms()) {
      if (!p.visible) continue;
      // A record must stay three lines.
      if ((p.name + p.path + p.parameters).find_first_of("\r\n") != std::string::npos) continue;
      out.Value("Form1.EP", CodePointPrefix(p.name, 200));
      out.Line(p.path);
      const std::string params = CodePointPrefix(p.parameters, 200);
      out.Line(params.empty() ? " " : params);
    }
  };
  k.read = [](const SettingsLine& line, SettingsInput& in) {
    UserProgram* slot = nullptr;
    for (UserProgram& p : UserPrograms())
      if (!p.visible) {
        slot = &p;
        break;
      }
    if (!slot) return;
    std::string path, params;
    if (!in.Next(path) || !in.Next(params)) return;
    std::string name = line.Rest();
    size_t lead = 0;
    while (lead < name.size() && (name[lead] == ' ' || name[lead] == '\t')) ++lead;
    slot->name = CodePointPrefix(std::string_view(name).substr(lead), 200);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    slot->path = path;
    slot->parameters = params == " " ? std::string() : params;
    slot->visible = true;
  };
  return k;
}

// A colour order: 40 numbers 0..39, each followed by a blank. Fewer than 40 numbers, or a
// number outside 0..39, give the order 0..39.
SettingsKey ColourOrderKey(std::string key, ColourOrder OptionsModel::*table) {
  SettingsKey k;
  k.key = key;
  k.write = [key, table](SettingsOutput& out) {
    std::string line = key + " ";
    for (uint8_t c : Options().*table) line += IntStr(c) + " ";
    out.Line(line);
  };
  k.read = [table](const SettingsLine& line, SettingsInput&) {
    const std::vector<std::string> fields = line.Fields();
    ColourOrder order{};
    bool ok = fields.size() >= 40;
    for (size_t i = 0; ok && i < 40; ++i) {
      int32_t v = -1;
      ok = TryValInt(fields[i], v) && v >= 0 && v <= 39;
      order[i] = static_cast<uint8_t>(ok ? v : 0);
    }
    Options().*table = ok ? order : IdentityColourOrder();
  };
  return k;
}

// The partition symbols: the decimal code of each character, each followed by a blank
// (at most 255). Codes that are not characters (controls, surrogates, beyond U+10FFFF), or
// none at all, give the start symbols.
SettingsKey PartitionSymbolsKey() {
  SettingsKey k;
  k.key = "PartitionSymbols";
  k.write = [](SettingsOutput& out) {
    std::string line = "PartitionSymbols ";
    const std::string& s = Options().PartitionSymbols;
    size_t i = 0;
    int count = 0;
    while (i < s.size() && count < 255) {
      line += Int64Str(static_cast<int64_t>(DecodeUtf8At(s, i))) + " ";
      ++count;
    }
    out.Line(line);
  };
  k.read = [](const SettingsLine& line, SettingsInput&) {
    std::string symbols;
    bool ok = true;
    int count = 0;
    for (const std::string& f : line.Fields()) {
      if (count == 255) break;
      int64_t code = 0;
      ok = TryValInt64(f, code) && code >= 32 && code <= 0x10FFFF &&
           !(code >= 0xD800 && code <= 0xDFFF) && !(code >= 0x7F && code < 0xA0);
      if (!ok) break;
      AppendUtf8(symbols, static_cast<char32_t>(code));
      ++count;
    }
    if (ok && !symbols.empty())
      Options().PartitionSymbols = std::move(symbols);
    else
      InitShapeSymbols();
  };
  return k;
}

SettingsKey RecentKey(int n) {
  const std::string key = "Recent" + IntStr(n);
  SettingsKey k;
  k.key = key;
  k.write = [key, n](SettingsOutput& out) {
    if (RecentFiles().Shown(n)) out.Value(key, RecentFiles().Entry(n));
  };
  k.read = [n](const SettingsLine& line, SettingsInput&) { RecentFiles().Set(n, line.Rest()); };
  return k;
}

// ---------------------------------------------------------------- Options window values

// A real option shown with width and decimals (Str(x:w:d)).
SettingsKey OptionRealKey(std::string key, double OptionsModel::*field, int width, int decimals) {
  SettingsKey k;
  k.key = key;
  k.write = [key, field, width, decimals](SettingsOutput& out) {
    out.Value(key, RealStr(Options().*field, width, decimals));
  };
  k.read = [field](const SettingsLine& line, SettingsInput&) {
    double x = 0.0;
    Options().*field = line.Real(x) ? x : StartOptions().*field;
  };
  return k;
}

// A positive integer option shown right-aligned in 10 characters.
SettingsKey OptionCountKey(std::string key, int OptionsModel::*field, int start) {
  SettingsKey k;
  k.key = key;
  k.write = [key, field](SettingsOutput& out) { out.Value(key, IntStrW(Options().*field, 10)); };
  k.read = [field, start](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    Options().*field = line.Int(v) && v > 0 ? v : start;
  };
  return k;
}

// The chosen row of a radio group, 0..last.
SettingsKey OptionRadioKey(std::string key, int OptionsModel::*field, int last, int start) {
  return IntKey(
      std::move(key), [field] { return Options().*field; },
      [field](int32_t v) { Options().*field = v; }, 0, last, start);
}

enum class TextKind {
  Real,            // a real number
  Integer,         // an integer
  PositiveOrDefault,  // "Default" or an integer above 0
  RealOrDefault,   // "Default" or a real number
  Positive,        // an integer above 0
};

bool TextIsValid(const std::string& v, TextKind kind) {
  int32_t i = 0;
  double x = 0.0;
  switch (kind) {
    case TextKind::Real:
      return TryValDouble(v, x);
    case TextKind::Integer:
      return TryValInt(v, i);
    case TextKind::PositiveOrDefault:
      return v == "Default" || (TryValInt(v, i) && i > 0);
    case TextKind::RealOrDefault:
      return v == "Default" || TryValDouble(v, x);
    case TextKind::Positive:
      return TryValInt(v, i) && i > 0;
  }
  return false;
}

// True when the text, written after its key, is read back as the same field: it starts
// with a letter, digit or "-" (any other first character would quote the field).
bool FieldKeepsText(const std::string& v) {
  if (v.empty()) return true;
  const char c = v[0];
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// An edit field's text as shown; a text its field could not hold, or the file could not
// keep, keeps the start text.
SettingsKey OptionTextKey(std::string key, std::string OptionsModel::*field, TextKind kind,
                          std::string start) {
  SettingsKey k;
  k.key = key;
  k.write = [key, field](SettingsOutput& out) { out.Value(key, Options().*field); };
  k.read = [field, kind, start](const SettingsLine& line, SettingsInput&) {
    const std::string v = line.Field();
    Options().*field = TextIsValid(v, kind) && FieldKeepsText(v) ? v : start;
  };
  return k;
}

// ---------------------------------------------------------------- the blocks

SettingsBlock DirectoriesBlock() {
  SettingsBlock b{1, "Form1", {}};
  b.keys.push_back(DirectoryKey("Net_Dir", &NetDir));
  b.keys.push_back(DirectoryKey("Export_Dir", &ExportDir));
  b.keys.push_back(DirectoryKey("Macro_Dir", &MacroDir));
  b.keys.push_back(DirectoryKey("Model_Dir", &ModelDir));
  b.keys.push_back(FilterKey("NetReadFilter", &OptionsModel::NetReadFilter, 255));
  b.keys.push_back(FilterKey("NetWriteFilter", &OptionsModel::NetWriteFilter, 11));
  b.keys.push_back(FilterKey("EpsFilter", &OptionsModel::EpsFilter, 255));
  return b;
}

SettingsBlock MainGeometryBlock() { return SettingsBlock{2, "Form1", GeometryKeys("Form1")}; }

SettingsBlock DelimitedFilesBlock() {
  SettingsBlock b{3, "Form1", {}};
  b.keys.push_back(DelimiterKey("Form1.AsciiDelimiter", "Ascii1", "ASCII: ", 1));
  b.keys.push_back(DelimiterKey("Form1.UTF8Delimiter", "UTF81", "UTF8: ", 2));
  SettingsKey bom;
  bom.key = "Form1.BOM";
  bom.write = [](SettingsOutput& out) { out.Int("Form1.BOM", CommandMemory().Checked("BOM1") ? 1 : 0); };
  bom.read = [](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    CommandMemory().SetChecked("BOM1", line.Int(v) && v == 1);
  };
  b.keys.push_back(std::move(bom));
  return b;
}

SettingsBlock MainOptionsBlock() {
  SettingsBlock b{5, "Form1", {}};
  auto& keys = b.keys;
  keys.push_back(IntKey(
      "Form1.RepeatLastCommand", [] { return CommandMemory().Tag("RepeatLastCommandComplete1"); },
      [](int32_t v) { CommandMemory().SetTag("RepeatLastCommandComplete1", v); }, 0, INT32_MAX,
      0));
  keys.push_back(IntKey(
      "Form1.FontSize", [] { return Options().FontSize; }, [](int32_t v) { Options().FontSize = v; },
      1, 500, 12));
  keys.push_back(HiddenSelectorFlag("Form1.Secondnet", &MainSelectorSet::Druginet));
  keys.push_back(HiddenSelectorFlag("Form1.Secondpart", &MainSelectorSet::Drugipart));
  keys.push_back(HiddenSelectorFlag("Form1.Thirdpart", &MainSelectorSet::TretjiPart));
  keys.push_back(HiddenSelectorFlag("Form1.Secondvect", &MainSelectorSet::Drugivekt));
  keys.push_back(HiddenSelectorFlag("Form1.Secondperm", &MainSelectorSet::Drugiperm));

  // Among all linked Vertices only: checked, it hides Undirected and Report Matrix.
  keys.push_back(FlagKey(
      "Form1.amongconn1.checked", [] { return CommandMemory().Checked("amongconn1"); },
      [](bool on) {
        CommandMemory().SetChecked("amongconn1", on);
        CommandMemory().SetVisible("UpperTriangleonly1", !on);
        CommandMemory().SetVisible("ReportMatrix1", !on);
      },
      true));
  struct Flag {
    const char* key;
    const char* item;
    bool marker;
  };
  static constexpr Flag kFlags[] = {
      {"Form1.IncludeLoops1", "IncludeLoops1", true},
      {"Form1.MultipleLines2", "MultipleLines2", true},
      {"Form1.UseMaxinsteadofSum1", "UseMaxinsteadofSum1", true},
      {"Form1.UpperTriangleonly1", "UpperTriangleonly1", true},
      {"Form1.Includevertexinitsneighourhood1", "Includevertexinitsneighourhood1", true},
      {"Form1.ReportMatrix1", "ReportMatrix1", true},
      {"Form1.Normalized4d51", "Normalized4d51", true},
      {"Form1.Free1", "Free1", false},
      {"Form1.WithoutNormalization1", "WithoutNormalization1", true},
      // Checked at start, so the key names the unchecked state (a flag names the state
      // other than the start, else an unchecked item could not be kept).
      {"Form1.NormalizeFlow1", "NormalizeFlow1", false},
      {"Form1.NormalizeMax1", "NormalizeMax1", true},
      {"Form1.LogarithmicWeights1", "LogarithmicWeights1", true},
      {"Form1.Simple1", "Simple1", false},
      {"Form1.ShortReport1", "ShortReport1", false},
      {"Form1.MarkMainMulti1", "MarkMainMulti1", false},
  };
  for (const Flag& f : kFlags) keys.push_back(ItemFlag(f.key, f.item, f.marker));
  keys.push_back(OptionFlag("Form1.Windows7", &OptionsModel::UseOldStyleDialogs, true));

  keys.push_back(ItemTagAtLeast("Form1.MultiLevelCoarseningSingleRefinement1",
                                "MultiLevelCoarseningSingleRefinement1", 1));
  keys.push_back(ItemTagAtLeast("Form1.MultiLevelCoarseningMultiLevelRefinement1",
                                "MultiLevelCoarseningMultiLevelRefinement1", 1));
  keys.push_back(ItemRealHint("Form1.LouvainCommunityDetectionAllPasses1",
                              "LouvainCommunityDetectionAllPasses1"));
  keys.push_back(ItemTagAtLeast("Form1.LouvainCommunityDetectionAllPasses11",
                                "LouvainCommunityDetectionAllPasses1", 1));
  keys.push_back(ItemTagAtLeast("Form1.RunMultiLevelLocalSearch1", "RunMultiLevelLocalSearch1", 1));
  keys.push_back(ItemRealHint("Form1.Pathfinder1", "Pathfinder1"));
  keys.push_back(OptionFlag("Form1.HideDrawingButtons1", &OptionsModel::HideDrawingButtons1, true));

  const OptionsModel& start = StartOptions();
  keys.push_back(RestKey(
      "Form1.FontName", [] { return Options().FontName; },
      [](std::string v) { Options().FontName = std::move(v); }, start.FontName));
  keys.push_back(RestKey(
      "Form1.FontMonospacedName", [] { return Options().FontMonospacedName; },
      [](std::string v) { Options().FontMonospacedName = std::move(v); },
      start.FontMonospacedName));
  OptionsModel& o = Options();
  keys.push_back(ColourKey("Form1.PanelColors1", &o.PanelColors1, start.PanelColors1));
  keys.push_back(ColourKey("Form1.PanelColorsQVL1", &o.PanelColorsQVL1, start.PanelColorsQVL1));
  keys.push_back(ColourKey("Form1.PanelColorsKZR1", &o.PanelColorsKZR1, start.PanelColorsKZR1));
  keys.push_back(ColourKey("Form1.DropDownColors1", &o.DropDownColors1, start.DropDownColors1));
  keys.push_back(ColourKey("Form1.FontColors", &o.FontColors, start.FontColors));
  keys.push_back(ColourKey("Form1.ListBox1.Color1", &o.ListBox1Color, start.ListBox1Color));
  keys.push_back(OptionFlag("Form1.ListBox1.Font.Bold", &OptionsModel::ListBox1FontBold, false));
  keys.push_back(OptionFlag("Form1.ListBox1.Font.Italic", &OptionsModel::ListBox1FontItalic, true));
  // The list font's colour is also the selectors' font colour.
  keys.push_back(IntKey(
      "Form1.ListBox1.Font.Color1", [] { return Options().ListBox1FontColor; },
      [](int32_t v) { Options().ListBox1FontColor = Options().FontColors = v; }, 0,
      MaxColourValue, start.ListBox1FontColor));
  keys.push_back(ItemPathHint("Form1.WebBrowser1.Hint", "WebBrowser1"));
  keys.push_back(ItemPathHint("Form1.LocateExcel1.Hint", "LocateExcel1"));
  keys.push_back(ItemPathHint("Form1.LocateOmrex1.Hint", "LocateOmrex1"));
  keys.push_back(ItemPathHint("Form1.LocateRGui1.Hint", "LocateRGui1"));
  keys.push_back(ItemPathHint("Form1.LocateSPSS1.Hint", "LocateSPSS1"));
  keys.push_back(UserProgramKey());
  AddTspKeys(keys, "Diagonal1", "Diagonal", 16);
  AddTspKeys(keys, "AdditionalVertices01", "Number", 31);
  AddTspKeys(keys, "ValueofAdditionalvertice1", "Value", 27);
  AddTspKeys(keys, "ChangeLinrValue0to01", "Change", 24);
  return b;
}

SettingsBlock OptionsWindowBlock() {
  SettingsBlock b{6, "Form9", {}};
  auto& keys = b.keys;
  using O = OptionsModel;
  keys.push_back(OptionRealKey("Form9.Maskedit2.Text", &O::ReadLinesThreshold, 10, 4));
  keys.push_back(OptionCountKey("Form9.Maskedit1.Text", &O::MaxVerticesToDraw, 100000));
  keys.push_back(OptionCountKey("Form9.Maskedit3.Text", &O::LargeNetworkLimit, 100000));
  keys.push_back(OptionRealKey("Form9.Edit1.Text", &O::XDivZeroValue, 18, 2));
  keys.push_back(OptionRealKey("Form9.Edit2.Text", &O::ZeroDivZeroValue, 18, 2));

  struct Flag {
    const char* key;
    bool O::*field;
    bool marker;
  };
  const Flag first[] = {
      {"Form9.CheckBox8", &O::PgraphLabels, true},
      {"Form9.CheckBox9", &O::OreMaleFemaleRelations, true},
      {"Form9.CheckBox19", &O::OreGodparentRelation, true},
      {"Form9.CheckBox3", &O::GedcomPgraph, false},
      {"Form9.CheckBox10", &O::BipartitePgraph, true},
      {"Form9.CheckBox12", &O::CheckBox12, false},
      {"Form9.CheckBox2", &O::AutoReport, true},
      {"Form9.CheckBox17", &O::CheckBox17, true},
      {"Form9.CheckBox5", &O::CheckBox5, false},
      {"Form9.CheckBox4", &O::CheckBox4, true},
      {"Form9.CheckBox6", &O::CheckBox6, true},
      {"Form9.CheckBox16", &O::CheckBox16, true},
      {"Form9.CheckBox7", &O::CheckBox7, true},
      {"Form9.CheckBox11", &O::CheckBox11, false},
      {"Form9.CheckBox13", &O::CheckBox13, false},
      // Starts checked, so it is written while unchecked (its reader unchecks it).
      {"Form9.ProdHier", &O::ProdHier, false},
      {"Form9.CheckBox14", &O::CheckBox14, true},
      {"Form9.CheckBox15", &O::CheckBox15, true},
      {"Form9.CheckBox20", &O::CheckBox20, true},
      {"Form9.ScientificFormat", &O::ScientificFormat, true},
      {"Form9.EqualVertexLabelsCheck", &O::EqualVertexLabelsCheck, false},
      {"Form9.EqualLineLabelsCheck", &O::EqualLineLabelsCheck, false},
  };
  for (const Flag& f : first) keys.push_back(OptionFlag(f.key, f.field, f.marker));

  keys.push_back(OptionRadioKey("Form9.RadioGroup3.ItemIndex", &O::RadioGroup3, 5, 4));
  keys.push_back(OptionRadioKey("Form9.method.ItemIndex", &O::method, 2, 1));
  keys.push_back(OptionRadioKey("Form9.strategy.ItemIndex", &O::Strategy, 2, 2));

  struct Text {
    const char* key;
    std::string O::*field;
    TextKind kind;
  };
  const Text texts[] = {
      {"Form9.alpha.Text", &O::alpha, TextKind::Real},
      {"Form9.Edit10.Text", &O::Edit10, TextKind::Integer},
      {"Form9.Edit13.Text", &O::Edit13, TextKind::Integer},
      {"Form9.Edit11.Text", &O::Edit11, TextKind::Integer},
      {"Form9.Edit12.Text", &O::Edit12, TextKind::Integer},
      {"Form9.Edit14.Text", &O::Edit14, TextKind::Real},
      {"Form9.Edit3.Text", &O::Edit3, TextKind::PositiveOrDefault},
      {"Form9.Edit4.Text", &O::Edit4, TextKind::PositiveOrDefault},
      {"Form9.Edit5.Text", &O::Edit5, TextKind::RealOrDefault},
      {"Form9.Edit6.Text", &O::Edit6, TextKind::PositiveOrDefault},
      {"Form9.Edit7.Text", &O::Edit7, TextKind::PositiveOrDefault},
      {"Form9.Edit8.Text", &O::Edit8, TextKind::PositiveOrDefault},
      {"Form9.Edit9.Text", &O::Edit9, TextKind::RealOrDefault},
      {"Form9.Edit15.Text", &O::Edit15, TextKind::Positive},
  };
  const OptionsModel& start = StartOptions();
  for (const Text& t : texts) keys.push_back(OptionTextKey(t.key, t.field, t.kind, start.*(t.field)));

  const Flag second[] = {
      {"Form9.RelaxedBalance", &O::RelaxedBalance, true},
      {"Form9.RelPrespec", &O::RelPrespec, true},
      {"Form9.CheckBox18", &O::CheckBox18, true},
  };
  for (const Flag& f : second) keys.push_back(OptionFlag(f.key, f.field, f.marker));
  keys.push_back(FlagKey(
      "Form9.SaveUnicode", [] { return Options().SaveUnicode(); },
      [](bool on) { Options().SetSaveUnicode(on); }, true));
  keys.push_back(FlagKey(
      "Form9.withoutBom", [] { return !Options().withBom(); },
      [](bool without) { Options().SetWithBom(!without); }, true));
  keys.push_back(OptionFlag("Form9.IgnoreMissing", &O::IgnoreMissing, true));
  keys.push_back(OptionRadioKey("Form9.RadioGroup2.ItemIndex", &O::RadioGroup2, 2, 0));
  const Flag matrix[] = {
      {"Form9.OnlyBlackBorders1", &O::OnlyBlackBorders1, true},
      {"Form9.DifferentShapeforNegativeValues1", &O::DifferentShapeforNegativeValues1, true},
      {"Form9.WidthofBoundaryLine1", &O::WidthofBoundaryLine1, true},
      {"Form9.LargeSquaresDiamonds1", &O::LargeSquaresDiamonds1, true},
      {"Form9.UsePartitionColorsforVertexLabels1", &O::UsePartitionColorsforVertexLabels1, true},
      {"Form9.DiamondsinGrayScale1", &O::DiamondsinGrayScale1, true},
      {"Form9.LongLabelsonTopRight1", &O::LongLabelsonTopRight1, true},
  };
  for (const Flag& f : matrix) keys.push_back(OptionFlag(f.key, f.field, f.marker));
  return b;
}

SettingsBlock ReportGeometryBlock() { return SettingsBlock{11, "Form4", GeometryKeys("Form4")}; }

SettingsBlock OptionsGeometryBlock() {
  SettingsBlock b{13, "Form9", GeometryKeys("Form9")};
  b.keys.push_back(OptionFlag("Form9.CheckBox1.Checked", &OptionsModel::SaveVertexLabels, false));
  return b;
}

SettingsBlock ColourTablesBlock() {
  SettingsBlock b{14, "Form1", {}};
  b.keys.push_back(ColourOrderKey("PartitionColors", &OptionsModel::PartitionColors));
  b.keys.push_back(ColourOrderKey("PartitionColors2", &OptionsModel::PartitionColors2));
  b.keys.push_back(ColourOrderKey("RelationColors", &OptionsModel::RelationColors));
  b.keys.push_back(PartitionSymbolsKey());
  return b;
}

SettingsBlock RecentFilesBlock() {
  SettingsBlock b{16, "Form1", {}};
  for (int n = 1; n <= RecentFileList::Size; ++n) b.keys.push_back(RecentKey(n));
  return b;
}

}  // namespace

std::vector<SettingsBlock> ShellSettingsBlocks() {
  std::vector<SettingsBlock> blocks;
  blocks.push_back(DirectoriesBlock());
  blocks.push_back(MainGeometryBlock());
  blocks.push_back(DelimitedFilesBlock());
  blocks.push_back(MainOptionsBlock());
  blocks.push_back(OptionsWindowBlock());
  blocks.push_back(ReportGeometryBlock());
  blocks.push_back(OptionsGeometryBlock());
  blocks.push_back(ColourTablesBlock());
  blocks.push_back(RecentFilesBlock());
  return blocks;
}

std::vector<SettingsReader> ShellSettingsReaders() {
  std::vector<SettingsReader> readers;
  // The main window: the further selectors shown, the font names back to their start
  // values, every user-program slot hidden (the flags are reset by their keys). At the
  // end, colours that are all black (a damaged file) give the default colours back.
  readers.push_back(SettingsReader{
      "Form1", 1,
      [] {
        ShowFurtherSelectors();
        Options().FontName = StartOptions().FontName;
        Options().FontMonospacedName = StartOptions().FontMonospacedName;
        for (UserProgram& p : UserPrograms()) p.visible = false;
      },
      [] {
        if (Options().DropDownColors1 == 0 && Options().PanelColors1 == 0) Options().SetDefaultColours();
      }});
  // The Options window: its flags are reset by their keys; values, radio groups and texts
  // keep what they hold unless a key sets them.
  readers.push_back(SettingsReader{"Form9", 2, nullptr, nullptr});
  readers.push_back(SettingsReader{"Form4", 5, nullptr, nullptr});
  return readers;
}

}  // namespace omrex
