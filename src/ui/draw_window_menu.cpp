#include "ui/draw_window_menu.h"

#include <cmath>
#include <numbers>
#include <set>

#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_pass.h"
#include "draw/draw_state.h"
#include "draw/layout_commands.h"
#include "draw/mouse_handler.h"
#include "macro/command_catalog.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "ui/colour_panels.h"
#include "ui/options_handlers.h"

namespace omrex {
namespace {

// The checked state of the option items the Draw window's options hold.
const std::map<std::string_view, bool DrawOptions::*>& OptionFlags() {
  using O = DrawOptions;
  static const std::map<std::string_view, bool O::*> flags = {
      {"Fixedsizes1", &O::Fixedsizes1},
      {"Realsizes1", &O::Realsizes1},
      {"ofVertices1", &O::ofVertices1},
      {"Drawvertex1", &O::Drawvertex1},
      {"Dreaattachedlines1", &O::Dreaattachedlines1},
      {"RealProportions1", &O::RealProportions1},
      {"Arrowsinthemiddle1", &O::Arrowsinthemiddle1},
      {"LabelswithTransparentBackGround1", &O::LabelswithTransparentBackGround1},
      {"Select1", &O::Select1},
      {"DefinedonInputFile1", &O::DefinedonInputFile1},
      {"Select4", &O::Select4},
      {"AsDefinedonInputFile1", &O::AsDefinedonInputFile1},
      {"Select2", &O::Select2},
      {"DefinedonInputFile3", &O::DefinedonInputFile3},
      {"RelationNumber1", &O::RelationNumber1},
      {"Select3", &O::Select3},
      {"DefinedonInputFile2", &O::DefinedonInputFile2},
      {"RelationNumber2", &O::RelationNumber2},
      {"PartitionClasses1", &O::PartitionClasses1},
      {"ShapesBelongingtoPartitionClusters1", &O::ShapesBelongingtoPartitionClusters1},
      {"CenterLabels", &O::CenterLabels},
      {"LabelsasTooltips1", &O::LabelsasTooltips1},
      {"SelectedGroup1", &O::SelectedGroup1},
      {"VectorValues1", &O::VectorValues1},
      {"BoldFace1", &O::BoldFace1},
      {"BoldFace2", &O::BoldFace2},
      {"SecondPartitionforFont1", &O::SecondPartitionforFont1},
      {"UseThirdPartitionforFontSize1", &O::UseThirdPartitionforFontSize1},
      {"UseThirdPartitionforColorofSymbols1", &O::UseThirdPartitionforColorofSymbols1},
      {"Edges2", &O::Edges2},
      {"Arcs1", &O::Arcs1},
      {"Greyscale1", &O::Greyscale1},
      {"DifferentWidths2", &O::DifferentWidths2},
      {"No3", &O::No3},
      {"withLabels1", &O::withLabels1},
      {"withValues1", &O::withValues1},
      {"Redrawduringmoving1", &O::Redrawduringmoving1},
      {"aftermoving1", &O::aftermoving1},
      {"onpaint1", &O::onpaint1},
      {"onResized1", &O::onResized1},
      {"GreyScale2", &O::GreyScale2},
      {"Random1", &O::Random1},
      {"Circular1", &O::Circular1},
      {"Given1", &O::Given1},
      {"Givenz1", &O::Givenz1},
      {"Forget2", &O::Forget2},
      {"Similarities2", &O::Similarities2},
      {"Dissimilarities1", &O::Dissimilarities1},
      {"Donotstop1", &O::Donotstop1},
      {"Stopevery30sek1", &O::Stopevery30sek1},
      {"Stopafterfirstinterrupt1", &O::Stopafterfirstinterrupt1},
      {"KamadaKawai1", &O::KamadaKawai1},
      {"FruchtRein2D1", &O::FruchtRein2D1},
      {"FruchtRein3D1", &O::FruchtRein3D1},
      {"No2", &O::No2},
      {"Network3", &O::Network3},
      {"Partition3", &O::Partition3},
      {"Vector3", &O::Vector3},
      {"NetworkPartition1", &O::NetworkPartition1},
      {"NetworkVector1", &O::NetworkVector1},
      {"PartitionVector1", &O::PartitionVector1},
      {"NetworkPartitionVector1", &O::NetworkPartitionVector1},
      {"AlsoMovings1", &O::AlsoMovings1},
      {"UseColors1", &O::UseColors1},
      {"UseGrayScale1", &O::UseGrayScale1},
      {"DifferentWidths1", &O::DifferentWidths1},
  };
  return flags;
}

// The items whose command is the colour dialog.
bool IsColourItem(std::string_view name) { return DrawColourOf(name).has_value(); }

bool ColourItem(std::string_view name) {
  const std::optional<TColor> start = DrawColourOf(name);
  if (!start || !AppearanceDialogs().chooseColour) return false;
  int32_t colour = *start;
  if (!AppearanceDialogs().chooseColour(colour)) return false;
  return DrawColourChosen(name, colour);
}

void RedrawIfDrawn() { Redraw(true); }

void FitWindowProportions() {
  DrawState& st = Drawing();
  if (FitProportions(st.ClientWidth, st.ClientHeight))
    if (DrawWindowHost* host = DrawHost()) host->ApplyClientSize();
}

// The positions of a grid axis from its step (0 for none).
int32_t PositionsOf(double step) {
  return step > 0 ? static_cast<int32_t>(std::lround(1 / step - 1)) : 0;
}

// Two counts asked in one dialog: each a whole number of 0 or more.
bool AskTwoCounts(const std::string& caption, const std::vector<std::string>& prompts,
                  const std::vector<std::string>& warnings, int32_t& a, int32_t& b) {
  std::vector<std::string> values = {IntStr(a), IntStr(b)};
  return AskCheckedFields(caption, prompts, values, [&](const std::vector<std::string>& v) {
    if (!TryValInt(v[0], a) || a < 0) return warnings[0];
    if (!TryValInt(v[1], b) || b < 0) return warnings[1];
    return std::string();
  });
}

int& MouseResetCount() {
  static int count = 0;
  return count;
}

void Bind(MenuTable& menu, std::string_view name, std::function<bool()> f) {
  menu.Bind(name, [f = std::move(f)](MenuRun&) { return f(); });
}

void BindDrawWindowHandlers(MenuTable& menu) {
  std::set<std::string_view> bound;
  const auto bind = [&](std::string_view name, std::function<bool()> f) {
    if (!menu.Find(name) || bound.count(name)) return;
    Bind(menu, name, std::move(f));
    bound.insert(name);
  };
  // The commands of this file first, then the colour items and the option commands.
  bind("ZoomOut1", [] { return ZoomOut(); });
  bind("Redraw1", [] {
    RedrawWholeLayout();
    return true;
  });
  MoveOptions& mo = MoveMenuOptions();
  bind("x2", [&mo] {
    mo.x2 = !mo.x2;
    mo.radius1 = false;
    return true;
  });
  bind("y2", [&mo] {
    mo.y2 = !mo.y2;
    mo.radius1 = false;
    return true;
  });
  bind("radius1", [&mo] {
    mo.radius1 = !mo.radius1;
    mo.x2 = mo.y2 = false;
    RedrawIfDrawn();
    return true;
  });
  bind("ClosestClassonly1", [&mo] { return (mo.grasp = GraspMode::ClassOnly), true; });
  bind("ClosestClassandHigher1", [&mo] { return (mo.grasp = GraspMode::ClassAndHigher), true; });
  bind("ClosestClassandLower1", [&mo] { return (mo.grasp = GraspMode::ClassAndLower), true; });
  bind("Minstep1", [] {
    AskMoveGrid();
    return true;
  });
  bind("Circles1", [] {
    AskMoveCircles();
    return true;
  });
  bind("Vertices2", [] { return ShowColourForm(1), true; });
  bind("Font2", [] { return ShowColourForm(2), true; });
  bind("RelationColors1", [] { return ShowColourForm(0), true; });
  bind("Fixedsizes1", [] {
    DrawWindowOptions().Fixedsizes1 = !DrawWindowOptions().Fixedsizes1;
    return true;
  });
  bind("NavigationToolbarOnOff1", [] {
    DrawWindowScrollBars() = !DrawWindowScrollBars();
    return true;
  });
  bind("WaitDrawing", [] { return true; });
  for (const MenuItem& item : menu.Items())
    if (IsColourItem(item.name)) bind(item.name, [name = item.name] { return ColourItem(name); });
  for (std::string_view name : DrawOptionItems())
    bind(name, [name] { return DrawOptionClick(name); });
  for (std::string_view name : DrawLayoutItems())
    bind(name, [name] { return DrawLayoutClick(name); });
  // Commands of other folders whose records serve Draw window items.
  for (const CommandRecord* record : CommandRecords()) {
    const CommandAsk ask = record->ask;
    for (std::string_view name : record->items) {
      if (!menu.Find(name) || bound.count(name) || MainMenu().Find(name)) continue;
      menu.Bind(name, [ask](MenuRun& run) { return ask(run); });
      bound.insert(name);
    }
  }
}

}  // namespace

bool& DrawWindowScrollBars() {
  static bool shown = true;
  return shown;
}

int DrawMouseResets() { return MouseResetCount(); }

MenuTable& DrawWindowMenu() {
  static MenuTable* menu = [] {
    const std::array tables = {DrawWindowMenuRows()};
    auto* m = new MenuTable(tables);
    BindDrawWindowHandlers(*m);
    return m;
  }();
  return *menu;
}

bool IsDrawWindowItem(std::string_view name) {
  static const std::set<std::string_view> names = [] {
    std::set<std::string_view> s;
    for (const MenuRow& row : DrawWindowMenuRows()) s.insert(row.name);
    return s;
  }();
  return names.count(name) > 0;
}

bool DrawMenuChecked(const MenuItem& item) {
  const MoveOptions& mo = MoveMenuOptions();
  if (item.name == "x2") return mo.x2;
  if (item.name == "y2") return mo.y2;
  if (item.name == "radius1") return mo.radius1;
  if (item.name == "ClosestClassonly1") return mo.grasp == GraspMode::ClassOnly;
  if (item.name == "ClosestClassandHigher1") return mo.grasp == GraspMode::ClassAndHigher;
  if (item.name == "ClosestClassandLower1") return mo.grasp == GraspMode::ClassAndLower;
  if (item.name == "Cartesian2") return DrawWindowOptions().Fisheye2Tag == -1;
  if (item.name == "Polar2") return DrawWindowOptions().Fisheye2Tag == -2;
  const auto& flags = OptionFlags();
  const auto it = flags.find(item.name);
  return it != flags.end() && DrawWindowOptions().*(it->second);
}

bool DrawMenuVisible(const MenuItem& item) {
  if (item.hidden) return false;
  const DrawOptions& o = DrawWindowOptions();
  if (item.name == "SecondPartitionforFont1") return o.SecondPartitionforFont1Visible;
  if (item.name == "UseThirdPartitionforFontSize1") return o.UseThirdPartitionforFontSize1Visible;
  if (item.name == "UseThirdPartitionforColorofSymbols1")
    return o.UseThirdPartitionforColorofSymbols1Visible;
  if (item.name == "ZoomOut1") return !Drawing().ZoomHistory.empty();
  if (item.name == "Selectedgrouponly1") return DrawMenus().zoomedInX;
  if (item.name == "Exit1") return o.Fisheye2Tag < 0;
  return true;
}

bool DrawMenuDefault(const MenuItem& item) {
  return item.name == DrawWindowOptions().LabelModeItem ||
         (item.name == "Fisheye2" && DrawWindowOptions().Fisheye2Tag < 0) ||
         (item.name == "WaitDrawing" && DrawMenus().waiting);
}

std::string DrawMenuCaption(const MenuItem& item) {
  const DrawOptions& o = DrawWindowOptions();
  if (item.name == "ofVertices1") return o.ofVertices1Caption();
  if (item.name == "RenderingRefreshPeriod") return o.RenderingRefreshPeriodCaption();
  if (item.name == "Factor1") return o.Factor1Caption(Drawing().FruchtFaktor);
  if (item.name == "Maxnumber1") return o.Maxnumber1Caption();
  if (item.name == "Stopevery30sek1") return o.Stopevery30sek1Caption;
  if (item.name == "Wait1") return o.Wait1Caption;
  if (item.name == "Factor2" && !o.Fisheye2Hint.empty()) return "Factor: " + o.Fisheye2Hint;
  if ((item.name == "Next1" || item.name == "Previous1") && o.MaxNumber > 1)
    return item.caption + "(" + IntStr(o.MaxNumber) + ")";
  return item.caption;
}

bool DrawMenuEnabled(const MenuItem& item) {
  if (item.kind == MenuKind::Submenu || item.kind == MenuKind::Separator) return true;
  if (item.name == "WaitDrawing") return DrawMenus().waiting;
  return static_cast<bool>(item.handler);
}

bool RunDrawMenuItem(std::string_view name) {
  MenuTable& menu = DrawWindowMenu();
  const MenuItem* item = menu.Find(name);
  if (!item || !DrawMenuEnabled(*item) || !item->handler) return false;
  if (!CheckMenuObjects(item->checks)) return false;
  MenuRun run(*item);
  const bool ok = RunCommandFrame([&] { return item->handler(run); }, "Not enough memory!");
  if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
  return ok;
}

// ---------------------------------------------------------------- commands of this file

bool ZoomOut() {
  DrawState& st = Drawing();
  if (st.ZoomHistory.empty()) return false;
  const ZoomNode current{st.ViewMinX, st.ViewMinY, st.ViewMaxX, st.ViewMaxY};
  SetView(ZoomOutView(current, st.ZoomHistory.back()));
  st.ZoomHistory.pop_back();
  FitWindowProportions();
  RedrawIfDrawn();
  return true;
}

void RedrawWholeLayout() {
  ++MouseResetCount();
  SetView(ZoomNode{});
  FitWindowProportions();
  RedrawIfDrawn();
}

void AskMoveGrid() {
  DrawState& st = Drawing();
  int32_t px = PositionsOf(st.GridStepX), py = PositionsOf(st.GridStepY);
  if (AskTwoCounts("Grid",
                   {"Number of Positions in x-direction (0 - no limit)",
                    "Number of Positions in y-direction (0 - no limit)"},
                   {"Input Number of Positions in x-direction.",
                    "Input Number of Positions in y-direction."},
                   px, py)) {
    st.GridStepX = px > 0 ? 1.0 / (px + 1) : 0.0;
    st.GridStepY = py > 0 ? 1.0 / (py + 1) : 0.0;
  } else {
    st.GridStepX = st.GridStepY = 0.0;
  }
  RedrawIfDrawn();
}

void AskMoveCircles() {
  DrawState& st = Drawing();
  constexpr double kTwoPi = 2 * std::numbers::pi;
  int32_t circles = st.GridStepX < 0 ? static_cast<int32_t>(std::lround(0.5 / std::fabs(st.GridStepX))) : 0;
  int32_t points = st.GridStepY < 0 ? static_cast<int32_t>(std::lround(kTwoPi / std::fabs(st.GridStepY))) : 0;
  if (AskTwoCounts("Circles", {"Number of Circles", "Number of Equidistant Points on Circles"},
                   {"Input Number of Circles.", "Input Number of Equidistant Points on Circles."},
                   circles, points)) {
    st.GridStepX = circles > 0 ? -0.5 / circles : 0.0;
    st.GridStepY = points > 0 ? -kTwoPi / points : 0.0;
  } else {
    st.GridStepX = st.GridStepY = 0.0;
  }
  RedrawIfDrawn();
}

}  // namespace omrex
