/*
 * Maps the Draw window's options and drawing state to keys of the settings file. Factories such as
 * Flag, Size, Int and Colour build records whose callbacks go through Opt() and St() when they
 * run, and three builders collect the records into blocks for positions 7, 9 and 12. Many options
 * are written only when they differ from their start state, so reading relies on the reader's
 * reset having run before the first line. Radio groups have one record that writes and separate
 * records that read, and the reading side must keep flags that exclude each other in step.
 */
#include "ui/draw_settings.h"

#include <cmath>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "ui/settings_lines.h"
#include "ui/shell_state.h"

namespace omrex {
namespace {

DrawOptions& Opt() { return DrawWindowOptions(); }
DrawState& St() { return Drawing(); }

using BoolField = bool DrawOptions::*;

// A key that is only read or written as the callers say (no reset of its own: the
// reader's reset puts the window's options back first).
SettingsKey Key(std::string key, std::function<void(SettingsOutput&)> write,
                std::function<void(const SettingsLine&)> read) {
  // Either callback may be null, which makes a key that is only written or only read. The test
  // before wrapping read matters: a lambda around an empty function would look like a real reader
  // and throw when called.
  SettingsKey k;
  k.key = std::move(key);
  k.write = std::move(write);
  if (read) k.read = [read](const SettingsLine& line, SettingsInput&) { read(line); };
  return k;
}

// A flag: written while the option is in the state `marker`; reading sets that state and
// runs then().
SettingsKey Flag(std::string key, BoolField field, bool marker,
                 std::function<void()> then = nullptr) {
  // With marker false the line stands for an option switched off, as with BoldFace1: it is written
  // while the option is off, and reading it clears the option. The field is set before then()
  // runs, so then() may adjust related fields and has the last word.
  return Key(
      key,
      [key, field, marker](SettingsOutput& out) {
        if (Opt().*field == marker) out.Flag(key);
      },
      [field, marker, then](const SettingsLine&) {
        Opt().*field = marker;
        if (then) then();
      });
}

// A flag that is only read (written as part of a group).
SettingsKey ReadFlag(std::string key, std::function<void()> set) {
  // Used for radio items whose line is written by a Group record, and for items that the reset
  // checks by itself.
  return Key(std::move(key), nullptr, [set](const SettingsLine&) { set(); });
}

// A group of radio items written as the key of the first checked one; nothing while that
// is the item the reader's reset checks by itself (start; nullptr when the reset checks an
// item outside the group), which a later start checks again without a line.
SettingsKey Group(std::vector<std::pair<std::string, BoolField>> items, BoolField start) {
  // The search stops at the first checked item, even when that item is start and writes nothing.
  // In the optimize group, FruchtRein2D1 checked gives the line "Form8.FruchtRein2D1", while No2
  // checked gives no line. The record has no key because it does not read; each item needs its own
  // reading record.
  return Key(
      "",
      [items, start](SettingsOutput& out) {
        for (const auto& [key, field] : items)
          if (Opt().*field) {
            if (field != start) out.Flag(key);
            return;
          }
      },
      nullptr);
}

// A size kept as a real with ten decimals. The value's sign is not read (a minus sign
// separates tokens in this file); a value that is no number keeps the size.
SettingsKey Size(std::string key, double DrawState::*field) {
  return Key(
      key, [key, field](SettingsOutput& out) { out.Value(key, RealStr(St().*field, 0, 10)); },
      [field](const SettingsLine& line) {
        double v = 0.0;
        // A value that parses but is infinite or NaN is dropped as well, so the size in use stays
        // finite.
        if (line.Real(v) && std::isfinite(v)) St().*field = std::fabs(v);
      });
}

// The range check is left to set, which runs only when a number was read. An unreadable value
// therefore leaves the option unchanged; keys that need a fallback in that case use Key directly.
SettingsKey Int(std::string key, std::function<int32_t()> get, std::function<void(int32_t)> set) {
  return Key(
      key, [key, get](SettingsOutput& out) { out.Int(key, get()); },
      [set](const SettingsLine& line) {
        int32_t v = 0;
        if (line.Int(v)) set(v);
      });
}

// Reads the rest of the line and not one token, so a text with blanks or punctuation comes back
// whole.
SettingsKey Text(std::string key, std::string DrawOptions::*field) {
  return Key(
      key, [key, field](SettingsOutput& out) { out.Value(key, Opt().*field); },
      [field](const SettingsLine& line) { Opt().*field = line.Rest(); });
}

// An unreadable number or one that IsColourValue refuses gives the fallback, not the colour in
// use. With window set, WindowColor follows the field, also when the fallback was taken; of the
// keys below only the background colour asks for this.
SettingsKey Colour(std::string key, TColor DrawState::*field, TColor fallback,
                   bool window = false) {
  return Key(
      key, [key, field](SettingsOutput& out) { out.Int(key, St().*field); },
      [field, fallback, window](const SettingsLine& line) {
        int32_t v = 0;
        St().*field = line.Int(v) && IsColourValue(v) ? v : fallback;
        if (window) St().WindowColor = St().*field;
      });
}

// Sets all three flags from one letter, so exactly one is checked for 'r', 'c' or 'g' and
// StartPositionMode agrees with it. Setting a single flag elsewhere would let the menu and the
// layout mode drift apart.
void StartMode(char mode) {
  DrawOptions& o = Opt();
  o.Random1 = mode == 'r';
  o.Circular1 = mode == 'c';
  o.Given1 = mode == 'g';
  St().StartPositionMode = mode;
}

// The same rule for the line values: 'n', 's' and 'd' each check one item, and LineValuesAs holds
// the same letter.
void ValuesMode(char mode) {
  DrawOptions& o = Opt();
  o.Forget2 = mode == 'n';
  o.Similarities2 = mode == 's';
  o.Dissimilarities1 = mode == 'd';
  St().LineValuesAs = mode;
}

// Changes only which menu items are visible: the symbol colour item appears, and the two font
// items that use further partitions are hidden. Whether those options are checked is not touched.
void MarkSecondPartition() {
  DrawOptions& o = Opt();
  o.UseThirdPartitionforColorofSymbols1Visible = true;
  o.SecondPartitionforFont1Visible = false;
  o.UseThirdPartitionforFontSize1Visible = false;
}

// Compares member pointers, so the item equal to on becomes checked and all others in the group
// are cleared in the same pass.
template <class F>
void SetOne(std::vector<std::pair<std::string, BoolField>> group, BoolField on, F&&) {
  for (auto& [key, field] : group) Opt().*field = field == on;
}

// The lambda keeps its own copy of the group, because the caller's vector is a local that is gone
// when the settings file is read.
SettingsKey GroupMember(const std::vector<std::pair<std::string, BoolField>>& group, size_t k) {
  return ReadFlag(group[k].first, [group, k] { SetOne(group, group[k].second, 0); });
}

// The number after ": " of a caption "Max. number: k" (1 when there is none).
int32_t NumberAfterColon(std::string_view caption) {
  // For "Max. number: 5" the colon is at index 11, so the text from index 13, "5", is parsed. A
  // count of 0 or a negative one also gives 1.
  const size_t at = caption.find(": ");
  int32_t v = 0;
  if (at == std::string_view::npos || !TryValInt(caption.substr(at + 2), v) || v < 1) return 1;
  return v;
}

SettingsBlock FirstBlock() {
  SettingsBlock b{7, "Form8", {}};
  auto& k = b.keys;
  k.push_back(Text("Form8.LocateVOSMAPEXE1.Hint", &DrawOptions::LocateVOSMAPEXE1Hint));
  k.push_back(Text("Form8.LocateVosviewer1.Hint", &DrawOptions::LocateVosviewer1Hint));
  const std::vector<std::pair<std::string, BoolField>> marks = {
      {"Form8.withLabels1", &DrawOptions::withLabels1},
      {"Form8.withValues1", &DrawOptions::withValues1}};
  // The reset checks No3, which has no key: either item is written when checked.
  k.push_back(Group(marks, nullptr));
  for (size_t i = 0; i < marks.size(); ++i)
    k.push_back(ReadFlag(marks[i].first, [field = marks[i].second] {
      // No3 is not in the group but excludes both of its items, so it has to be cleared here
      // together with them before the one item is set.
      DrawOptions& o = Opt();
      o.No3 = o.withLabels1 = o.withValues1 = false;
      o.*field = true;
    }));
  // Select1 is the other choice beside DefinedonInputFile1 and is cleared so that the two are not
  // both checked; Select4 below is treated the same way.
  k.push_back(Flag("Form8.DefinedonInputFile1", &DrawOptions::DefinedonInputFile1, true,
                   [] { Opt().Select1 = false; }));
  k.push_back(Flag("Form8.AsDefinedonInputFile1", &DrawOptions::AsDefinedonInputFile1, true,
                   [] { Opt().Select4 = false; }));
  k.push_back(Flag("Form8.GreyScaleJPG", &DrawOptions::GreyScale2, true));
  // A quality outside 0..100 becomes 100 and is not clamped to the nearer end: -5 gives 100 as
  // well.
  k.push_back(Int(
      "Form8.CompressionQuality1", [] { return Opt().CompressionQuality1Tag; },
      [](int32_t v) { Opt().CompressionQuality1Tag = v >= 0 && v <= 100 ? v : 100; }));
  k.push_back(Int(
      "Form8.RandomPivots1", [] { return Opt().RandomPivots1Tag; },
      [](int32_t v) { Opt().RandomPivots1Tag = v; }));
  // Built with Key and not Int because an unreadable value has to give 1, where Int would leave
  // the previous tag. The N2D7 key follows the same rule.
  k.push_back(Key(
      "Form8.VOSMapping1",
      [](SettingsOutput& out) { out.Int("Form8.VOSMapping1", Opt().VOSMapping1Tag); },
      [](const SettingsLine& line) {
        int32_t v = 0;
        Opt().VOSMapping1Tag = line.Int(v) && v > 0 ? v : 1;
      }));
  k.push_back(Key(
      "Form8.N2D7", [](SettingsOutput& out) { out.Int("Form8.N2D7", Opt().N2D7Tag); },
      [](const SettingsLine& line) {
        int32_t v = 0;
        Opt().N2D7Tag = line.Int(v) && v > 0 ? v : 1;
      }));
  k.push_back(Int(
      "Form8.ResizeClusters1", [] { return Opt().ResizeClusters1Tag; },
      [](int32_t v) { Opt().ResizeClusters1Tag = v; }));
  // The file only tells 2 from everything else: any other tag is written as the flag and comes
  // back as 1. Tag 2 has no line.
  k.push_back(Key(
      "Form8.SVGwithoutControls",
      [](SettingsOutput& out) {
        if (Opt().SVG1Tag != 2) out.Flag("Form8.SVGwithoutControls");
      },
      [](const SettingsLine&) { Opt().SVG1Tag = 1; }));
  // The tag and the three radio flags describe one choice and must change together. Tag 2, for
  // example, checks DefinedonInputFile3 and clears the other two; a tag outside 1..3 counts as 1.
  k.push_back(Int(
      "Form8.Edges1.Tag", [] { return Opt().Edges1Tag; },
      [](int32_t v) {
        DrawOptions& o = Opt();
        if (v < 1 || v > 3) v = 1;
        o.Edges1Tag = v;
        o.Select2 = v == 1;
        o.DefinedonInputFile3 = v == 2;
        o.RelationNumber1 = v == 3;
      }));
  // The same choice for Lines1, but its tag 2 belongs to DefinedonInputFile2 and tag 3 to
  // RelationNumber2. The numbers in the names run opposite to those of the edge items.
  k.push_back(Int(
      "Form8.Lines1.Tag", [] { return Opt().Lines1Tag; },
      [](int32_t v) {
        DrawOptions& o = Opt();
        if (v < 1 || v > 3) v = 1;
        o.Lines1Tag = v;
        o.Select3 = v == 1;
        o.DefinedonInputFile2 = v == 2;
        o.RelationNumber2 = v == 3;
      }));
  // The window's place and outer size are the shell's; its client size is the size of the
  // drawing.
  for (SettingsKey& g : GeometryKeys("Form8"))
    if (!g.key.ends_with("ClientHeight") && !g.key.ends_with("ClientWidth"))
      k.push_back(std::move(g));
  // A client size outside 1..100000 is ignored, so the drawing keeps the size it had.
  constexpr int32_t kMaxClient = 100000;
  k.push_back(Int(
      "Form8.ClientHeight", [] { return St().ClientHeight; },
      [](int32_t v) {
        if (v >= 1 && v <= kMaxClient) St().ClientHeight = v;
      }));
  k.push_back(Int(
      "Form8.ClientWidth", [] { return St().ClientWidth; },
      [](int32_t v) {
        if (v >= 1 && v <= kMaxClient) St().ClientWidth = v;
      }));
  k.push_back(Size("Form8.SizeofVertices", &DrawState::DrawVertexSize));
  k.push_back(Size("Form8.SizeofVertexBorder", &DrawState::DrawVertexBorderSize));
  k.push_back(Int(
      "Form8.LabelStart", [] { return St().LabelStart; },
      [](int32_t v) {
        if (v >= 0) St().LabelStart = v;
      }));
  k.push_back(Int(
      "Form8.LabelStop", [] { return St().LabelStop; },
      [](int32_t v) {
        if (v >= 0) St().LabelStop = v;
      }));
  k.push_back(Size("Form8.SizeofLines", &DrawState::DrawLineSize));
  k.push_back(Size("Form8.SizeofArrows", &DrawState::DrawArrowSize));
  // No line is written while the hint is empty, so reading does not have to tell an empty value
  // from a missing one.
  k.push_back(Key(
      "Form8.Fisheye",
      [](SettingsOutput& out) {
        if (!Opt().Fisheye2Hint.empty()) out.Value("Form8.Fisheye", Opt().Fisheye2Hint);
      },
      [](const SettingsLine& line) { Opt().Fisheye2Hint = line.Field(); }));
  k.push_back(Size("Form8.SizeofFont", &DrawState::DrawFontSize));
  // The symbol size keeps its sign: it is the rest of the line.
  k.push_back(Key(
      "Form8.SizeofSymbol",
      [](SettingsOutput& out) {
        out.Value("Form8.SizeofSymbol", RealStr(St().DrawSymbolSize, 0, 10));
      },
      [](const SettingsLine& line) {
        double v = 0.0;
        std::string rest = line.Rest();
        // Removes blanks and tabs at both ends before parsing: " -0.5 " becomes "-0.5". A line
        // with only blanks becomes an empty string, which avoids calling substr with npos.
        const size_t first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos
                   ? std::string()
                   : rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
        if (TryValDouble(rest, v) && std::isfinite(v)) St().DrawSymbolSize = v;
      }));
  k.push_back(Int(
      "Form8.MarkVerticesUsing", [] { return St().MarkVerticesUsing; },
      [](int32_t v) {
        // 10 and above hold the window's redraws off while a drawing command runs; a file
        // holding such a value would leave the window without pictures.
        if (v < 0 || v >= MarkSuspended) return;
        St().MarkVerticesUsing = static_cast<uint8_t>(v);
        // A mode without a menu item of its own still sets MarkVerticesUsing but leaves the marked
        // label item as it was.
        const std::string_view item = LabelModeItemOf(v);
        if (!item.empty()) Opt().LabelModeItem = std::string(item);
      }));
  k.push_back(Colour("Form8.BackGroundColor", &DrawState::DrawBackGroundColor,
                     DrawDefaults::BackGround, true));
  k.push_back(Colour("Form8.VertexColor", &DrawState::VertexColor, DrawDefaults::Vertex));
  k.push_back(
      Colour("Form8.VertexBorder", &DrawState::VertexBorderColor, DrawDefaults::VertexBorder));
  k.push_back(Colour("Form8.ArcColor", &DrawState::ArcColor, DrawDefaults::Arc));
  k.push_back(Colour("Form8.EdgeColor", &DrawState::EdgeColor, DrawDefaults::Edge));
  k.push_back(Colour("Form8.FontColor", &DrawState::DrawFontColor, DrawDefaults::Font));
  k.push_back(
      Colour("Form8.FontLinesColor", &DrawState::DrawFontLinesColor, DrawDefaults::FontLines));
  // The period is kept as text: a token that parses as a number is stored exactly as it stands in
  // the file, anything else becomes "0".
  k.push_back(Key(
      "Form8.RenderingRefreshPeriod",
      [](SettingsOutput& out) {
        out.Value("Form8.RenderingRefreshPeriod", Opt().RenderingRefreshPeriodHint);
      },
      [](const SettingsLine& line) {
        double v = 0.0;
        const std::string text = line.Field();
        Opt().RenderingRefreshPeriodHint = TryValDouble(text, v) ? text : "0";
      }));
  return b;
}

SettingsBlock SecondBlock() {
  SettingsBlock b{9, "Form8", {}};
  auto& k = b.keys;
  k.push_back(Flag("Form8.Stopafterfirstinterrupt1", &DrawOptions::Stopafterfirstinterrupt1, true));
  // Random1 and Forget2 are checked by the reader's reset: they are read, not written.
  k.push_back(ReadFlag("Form8.Random1", [] { StartMode('r'); }));
  // The reset has checked Random1 by then, so setting Circular1 alone would leave two starting
  // positions checked. StartMode clears the others and sets the mode letter.
  k.push_back(Flag("Form8.Circular1", &DrawOptions::Circular1, true, [] { StartMode('c'); }));
  k.push_back(Flag("Form8.Given1", &DrawOptions::Given1, true, [] { StartMode('g'); }));
  k.push_back(Flag("Form8.Givenz1", &DrawOptions::Givenz1, true));
  k.push_back(ReadFlag("Form8.Forget2", [] { ValuesMode('n'); }));
  k.push_back(
      Flag("Form8.Similarities2", &DrawOptions::Similarities2, true, [] { ValuesMode('s'); }));
  k.push_back(Flag("Form8.Dissimilarities1", &DrawOptions::Dissimilarities1, true,
                   [] { ValuesMode('d'); }));
  k.push_back(Flag("Form8.realsizes1", &DrawOptions::Realsizes1, true));
  // Two bare caption lines.
  k.push_back(Key(
      "", [](SettingsOutput& out) { out.Line(Opt().Maxnumber1Caption()); }, nullptr));
  k.push_back(Key(
      "", [](SettingsOutput& out) { out.Line(Opt().Wait1Caption); }, nullptr));
  // The bare captions carry no key, so their lines are recognised by their first word, with and
  // without the menu's "&" accelerator mark.
  for (const char* key : {"Max.", "&Max."})
    k.push_back(Key(key, nullptr, [](const SettingsLine& line) {
      Opt().MaxNumber = NumberAfterColon(line.Text());
    }));
  for (const char* key : {"Seconds", "&Seconds"})
    k.push_back(Key(key, nullptr, [](const SettingsLine& line) {
      Opt().Wait1Caption = std::string(line.Text());
    }));
  // Only two decimals are written, so finer differences in the factor are lost between saving and
  // loading.
  k.push_back(Key(
      "FruchtFaktor",
      [](SettingsOutput& out) { out.Value("FruchtFaktor", RealStr(St().FruchtFaktor, 0, 2)); },
      [](const SettingsLine& line) {
        // A factor of 0 would divide by zero in the layout; the previous one stays.
        double v = 0.0;
        if (line.Real(v) && std::isfinite(v) && v > 0) St().FruchtFaktor = v;
      }));
  k.push_back(Flag("Arrowsinthemiddle1", &DrawOptions::Arrowsinthemiddle1, true));
  k.push_back(Flag("CenterLabels", &DrawOptions::CenterLabels, true));
  k.push_back(Flag("Redrawduringmoving1", &DrawOptions::Redrawduringmoving1, true));
  // The key and the member differ in name here and in several keys around it. The key is what
  // stored files contain, so renaming it to match the member would make old lines unreadable.
  k.push_back(Flag("Redrawaftermoving1", &DrawOptions::aftermoving1, false));
  k.push_back(Flag("LabelswithTransparentBackGround1",
                   &DrawOptions::LabelswithTransparentBackGround1, false));
  k.push_back(Flag("Redrawonpaint1", &DrawOptions::onpaint1, false));
  k.push_back(Flag("RedrawonResized1", &DrawOptions::onResized1, false));
  k.push_back(Flag("RealProportions1", &DrawOptions::RealProportions1, true));
  k.push_back(Flag("ofVertices1", &DrawOptions::ofVertices1, true));
  k.push_back(Flag("Drawvertex1", &DrawOptions::Drawvertex1, true));
  k.push_back(Flag("Drawattachedlines1", &DrawOptions::Dreaattachedlines1, true));
  const std::vector<std::pair<std::string, BoolField>> optimize = {
      {"Form8.No2", &DrawOptions::No2},
      {"Form8.KamadaKawai1", &DrawOptions::KamadaKawai1},
      {"Form8.FruchtRein2D1", &DrawOptions::FruchtRein2D1},
      {"Form8.FruchtRein3D1", &DrawOptions::FruchtRein3D1}};
  // One record writes the group's line; the loop after it adds a reading record for each item. An
  // item added to the list gets both without further changes.
  k.push_back(Group(optimize, &DrawOptions::No2));
  for (size_t i = 0; i < optimize.size(); ++i) k.push_back(GroupMember(optimize, i));
  k.push_back(Flag("UseGrayScale1", &DrawOptions::UseGrayScale1, true));
  k.push_back(Flag("UseColors1", &DrawOptions::UseColors1, true));
  k.push_back(Flag("DifferentWidths1", &DrawOptions::DifferentWidths1, true));
  k.push_back(Flag("Greyscale1", &DrawOptions::Greyscale1, true));
  k.push_back(Key(
      "", [](SettingsOutput& out) { out.Line(Opt().Stopevery30sek1Caption); }, nullptr));
  for (const char* key : {"Every", "&Every"})
    k.push_back(Key(key, nullptr, [](const SettingsLine& line) {
      // The caption is kept whole, even when no period can be read from it. The second token is
      // the period: "Every 30 sec" gives 30, while a word or a negative number leaves
      // InterruptPeriod alone.
      Opt().Stopevery30sek1Caption = std::string(line.Text());
      size_t pos = 1;
      std::string word, value;
      NextTokenPunct(line.Text(), pos, word);
      NextTokenPunct(line.Text(), pos, value);
      int32_t v = 0;
      if (TryValInt(value, v) && v >= 0) St().InterruptPeriod = v;
    }));
  const std::vector<std::pair<std::string, BoolField>> apply = {
      {"Form8.Network3", &DrawOptions::Network3},
      {"Form8.Partition3", &DrawOptions::Partition3},
      {"Form8.Vector3", &DrawOptions::Vector3},
      {"Form8.NetworkPartition1", &DrawOptions::NetworkPartition1},
      {"Form8.NetworkVector1", &DrawOptions::NetworkVector1},
      {"Form8.PartitionVector1", &DrawOptions::PartitionVector1},
      {"Form8.NetworkPartitionVector1", &DrawOptions::NetworkPartitionVector1}};
  k.push_back(Group(apply, &DrawOptions::Network3));
  for (size_t i = 0; i < apply.size(); ++i) k.push_back(GroupMember(apply, i));
  k.push_back(Flag("Form8.DifferentWidths2", &DrawOptions::DifferentWidths2, true));
  k.push_back(Flag("Form8.SecondPartitionforFont1", &DrawOptions::SecondPartitionforFont1, true));
  // Using the third partition for the font size also switches on its use for the symbol colour. A
  // file that holds only the font line therefore restores both options.
  k.push_back(Flag("Form8.UseThirdPartitionforFontSize1",
                   &DrawOptions::UseThirdPartitionforFontSize1, true,
                   [] { Opt().UseThirdPartitionforColorofSymbols1 = true; }));
  k.push_back(Flag("Form8.SelectedGroup1", &DrawOptions::SelectedGroup1, true));
  k.push_back(Flag("Form8.AlsoMovings1", &DrawOptions::AlsoMovings1, false));
  k.push_back(Flag("Form8.BoldFace1", &DrawOptions::BoldFace1, false));
  k.push_back(Flag("Form8.BoldFace2", &DrawOptions::BoldFace2, true));
  return b;
}

SettingsBlock ThirdBlock() {
  SettingsBlock b{12, "Form8", {}};
  auto& k = b.keys;
  k.push_back(Flag("MarkUsingVector", &DrawOptions::VectorValues1, true));
  // Besides checking the option, this line and the symbols line below change which partition items
  // the Options menu shows, through MarkSecondPartition.
  k.push_back(
      Flag("MarkUsingPartition", &DrawOptions::PartitionClasses1, true, MarkSecondPartition));
  k.push_back(Flag("MarkUsingSymbols", &DrawOptions::ShapesBelongingtoPartitionClusters1, true,
                   MarkSecondPartition));
  k.push_back(Flag("LabelsasTooltips1", &DrawOptions::LabelsasTooltips1, true));
  // This value lives in the session options, not in the Draw window's, and is held in one byte,
  // hence the limit of 255.
  k.push_back(Int(
      "DecimalPlaces", [] { return Options().DecimalPlaces; },
      [](int32_t v) {
        if (v >= 0 && v <= 255) Options().DecimalPlaces = static_cast<uint8_t>(v);
      }));
  return b;
}

}  // namespace

std::vector<SettingsBlock> DrawSettingsBlocks() {
  return {FirstBlock(), SecondBlock(), ThirdBlock()};
}

// The reset gives missing lines their meaning: Flag and Group write nothing for a start state, so
// the options must be back in that state before any line is read. It receives only the window's
// options. Sizes and colours kept in Drawing() change only through their own lines.
SettingsReader DrawSettingsReader() {
  // The Draw window reads every value as the token after the key: a "-" separates tokens
  // there, so values are read without their sign (Form8.SizeofSymbol, the rest of its
  // line, keeps it).
  return SettingsReader{"Form8", 3, [] { ResetDrawOptionsForSettings(DrawWindowOptions()); },
                        nullptr, true};
}

}  // namespace omrex
