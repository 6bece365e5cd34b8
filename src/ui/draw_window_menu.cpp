/*
 * Holds commands of the Draw window's menu and works out how its items look at the moment.
 * kRecords ties item names to small functions that toggle options, open dialogs or change the
 * view. The DrawMenu functions answer whether an item is visible, checked, default or enabled and
 * which caption and shortcut it has: they ask kStates first, then fall back to the option flags or
 * the menu row. Nothing about an item's look is stored, so after running a command RunDrawItemOf
 * tells the window host that the menus changed.
 */
#include "ui/draw_window_menu.h"

#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>

#include "draw/command_support.h"
#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "draw/layout_commands.h"
#include "draw/mouse_handler.h"
#include "draw/stepping.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "ui/colour_panels.h"
#include "ui/options_window_handlers.h"

namespace omrex {
namespace {

// The checked state of the option items the Draw window's options hold.
const std::map<std::string_view, bool DrawOptions::*>& OptionFlags() {
  using O = DrawOptions;
  // Serves items whose check mark is simply one bool of the options. The names must match the menu
  // rows exactly, since an item not found here or in kStates shows as unchecked.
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
      {"All1", &O::All1},
  };
  return flags;
}

// Returns false without a change when the name has no colour, when no colour dialog is installed
// or when the user cancels. The dialog works on a copy, so the drawing's colour changes only
// through DrawColourChosen.
bool ColourItem(std::string_view name) {
  const std::optional<TColor> start = DrawColourOf(name);
  if (!start || !AppearanceDialogs().chooseColour) return false;
  int32_t colour = *start;
  if (!AppearanceDialogs().chooseColour(colour)) return false;
  return DrawColourChosen(name, colour);
}

void RedrawIfDrawn() { Redraw(true); }

// The host is told only when FitProportions reports a change to the client size. There may be no
// host, and then only the drawing state is updated.
void FitWindowProportions() {
  DrawState& st = Drawing();
  if (FitProportions(st.ClientWidth, st.ClientHeight))
    if (DrawWindowHost* host = DrawHost()) host->ApplyClientSize();
}

// The positions of a grid axis from its step (0 for none).
int32_t PositionsOf(double step) {
  // Inverts step = 1 / (n + 1): a step of 0.2 gives 5 - 1 = 4 positions. Rounding absorbs the
  // error of the division. A negative step belongs to the circles and counts as no grid.
  return step > 0 ? static_cast<int32_t>(std::lround(1 / step - 1)) : 0;
}

// Two counts asked in one dialog: each a whole number of 0 or more.
bool AskTwoCounts(const std::string& caption, const std::vector<std::string>& prompts,
                  const std::vector<std::string>& warnings, int32_t& a, int32_t& b) {
  // The check runs on the entered texts, and an empty string accepts them. It writes a and b while
  // checking, so after a false result they may hold values from a rejected attempt and must not be
  // used.
  std::vector<std::string> values = {IntStr(a), IntStr(b)};
  return AskCheckedFields(caption, prompts, values, [&](const std::vector<std::string>& v) {
    if (!TryValInt(v[0], a) || a < 0) return warnings[0];
    if (!TryValInt(v[1], b) || b < 0) return warnings[1];
    return std::string();
  });
}

// Counts the calls of RedrawWholeLayout. Comparing DrawMouseResets() with an earlier result shows
// whether a reset happened in between.
int& MouseResetCount() {
  static int count = 0;
  return count;
}

// ---------------------------------------------------------------- the window's own commands

bool ZoomOutItem(CommandRun&) { return ZoomOut(); }

bool RedrawItem(CommandRun&) {
  RedrawWholeLayout();
  return true;
}

// Move > Fix: x and y exclude the radius, the radius excludes both.
bool FixXItem(CommandRun&) {
  // Clearing radius1 is harmless when x2 has just been switched off, and needed when it has been
  // switched on. x2 and y2 may be set together.
  MoveOptions& mo = MoveMenuOptions();
  mo.x2 = !mo.x2;
  mo.radius1 = false;
  return true;
}

bool FixYItem(CommandRun&) {
  MoveOptions& mo = MoveMenuOptions();
  mo.y2 = !mo.y2;
  mo.radius1 = false;
  return true;
}

// Clears x2 and y2 in both directions of the toggle. Unlike the x and y items, this one also
// redraws the picture.
bool FixRadiusItem(CommandRun&) {
  MoveOptions& mo = MoveMenuOptions();
  mo.radius1 = !mo.radius1;
  mo.x2 = mo.y2 = false;
  RedrawIfDrawn();
  return true;
}

// The mode is a template argument, so each mode has its own function with the signature the record
// table needs. A single grasp value makes the three items exclude each other.
template <GraspMode Mode>
bool GraspItem(CommandRun&) {
  MoveMenuOptions().grasp = Mode;
  return true;
}

// Reports success also after a cancelled dialog, because AskMoveGrid treats Cancel as a change: it
// removes the grid.
bool GridItem(CommandRun&) {
  AskMoveGrid();
  return true;
}

bool CirclesItem(CommandRun&) {
  AskMoveCircles();
  return true;
}

// The colour panels of the Options window: 1 vertices, 2 symbols and font, 0 relations.
template <int Table>
bool ColourFormItem(CommandRun&) {
  ShowColourForm(Table);
  return true;
}

// Layout > Energy > Starting Positions > Given z: the energy layouts start from the z
// coordinates the vertices have.
bool GivenZItem(CommandRun&) {
  DrawWindowOptions().Givenz1 = !DrawWindowOptions().Givenz1;
  return true;
}

bool PerspectiveItem(CommandRun&) {
  DrawWindowOptions().Fixedsizes1 = !DrawWindowOptions().Fixedsizes1;
  return true;
}

// Only flips the stored setting; the window learns of it through the MenusChanged call in
// RunDrawItemOf.
bool ScrollBarsItem(CommandRun&) {
  DrawWindowScrollBars() = !DrawWindowScrollBars();
  return true;
}

// Does no work of its own. kStates enables the item only while DrawMenus().waiting is set, and
// running it just reports success.
bool WaitItem(CommandRun&) { return true; }

// One function serves all the entries of kColourItems; run.item tells which colour is meant.
bool ColourDialogItem(CommandRun& run) { return ColourItem(run.item); }

// These lines supply the names beginning with k that kRecords uses, such as kZoomOut1. A new
// command needs a line here and a record below.
OMREX_DRAW_ITEM(ZoomOut1);
OMREX_DRAW_ITEM(Redraw1);
OMREX_DRAW_ITEM(x2);
OMREX_DRAW_ITEM(y2);
OMREX_DRAW_ITEM(radius1);
OMREX_DRAW_ITEM(ClosestClassonly1);
OMREX_DRAW_ITEM(ClosestClassandHigher1);
OMREX_DRAW_ITEM(ClosestClassandLower1);
OMREX_DRAW_ITEM(Minstep1);
OMREX_DRAW_ITEM(Circles1);
OMREX_DRAW_ITEM(Vertices2);
OMREX_DRAW_ITEM(Font2);
OMREX_DRAW_ITEM(RelationColors1);
OMREX_DRAW_ITEM(Givenz1);
OMREX_DRAW_ITEM(Fixedsizes1);
OMREX_DRAW_ITEM(NavigationToolbarOnOff1);
OMREX_DRAW_ITEM(WaitDrawing);
// The items whose command is the colour dialog.
constexpr std::string_view kColourItems[] = {"Form8.BackGround1", "Form8.Select1",
                                             "Form8.Select4",     "Form8.Select2",
                                             "Form8.Select3",     "Form8.Select5",
                                             "Form8.Lines2"};

// Pairs each item list with the function that runs it. The template arguments of ColourFormItem
// must match the table numbers of ShowColourForm, where 0 stands for the relation colours.
const CommandRecord kRecords[] = {
    {.items = kZoomOut1, .ask = ZoomOutItem},
    {.items = kRedraw1, .ask = RedrawItem},
    {.items = kx2, .ask = FixXItem},
    {.items = ky2, .ask = FixYItem},
    {.items = kradius1, .ask = FixRadiusItem},
    {.items = kClosestClassonly1, .ask = GraspItem<GraspMode::ClassOnly>},
    {.items = kClosestClassandHigher1, .ask = GraspItem<GraspMode::ClassAndHigher>},
    {.items = kClosestClassandLower1, .ask = GraspItem<GraspMode::ClassAndLower>},
    {.items = kMinstep1, .ask = GridItem},
    {.items = kCircles1, .ask = CirclesItem},
    {.items = kVertices2, .ask = ColourFormItem<1>},
    {.items = kFont2, .ask = ColourFormItem<2>},
    {.items = kRelationColors1, .ask = ColourFormItem<0>},
    {.items = kGivenz1, .ask = GivenZItem},
    {.items = kFixedsizes1, .ask = PerspectiveItem},
    {.items = kNavigationToolbarOnOff1, .ask = ScrollBarsItem},
    {.items = kWaitDrawing, .ask = WaitItem},
    {.items = kColourItems, .ask = ColourDialogItem},
};

// ---------------------------------------------------------------- what the items show
// The states of the drawing pass: zoomed in x, a partition drawn.
bool Zoomed() { return DrawMenus().zoomedInX; }
bool PartitionDrawn() { return DrawMenus().withPartition; }

using Shows = bool (*)(const MenuItem&);
using Text = std::string (*)(const MenuItem&);

// What an item shows beyond its row, where the Draw window's state decides it; an empty
// entry: visible, enabled as its handler, not checked, not the default, the row's caption and
// shortcut.
struct ItemState {
  // Has to equal the menu row's name, which is the key StateOf searches by.
  std::string_view name;
  Shows visible = nullptr;
  Shows checked = nullptr;
  // The default mark also serves to show a current choice, as with the label modes and the
  // Kamada-Kawai variants.
  Shows isDefault = nullptr;
  // When given, it replaces the test for a handler in DrawMenuEnabled, so an item without a
  // handler can show as enabled.
  Shows enabled = nullptr;
  Text caption = nullptr;
  Text shortcut = nullptr;
};

bool Unzoomed(const MenuItem&) { return !Zoomed(); }
bool UnzoomedWithPartition(const MenuItem&) { return !Zoomed() && PartitionDrawn(); }
bool WithPartition(const MenuItem&) { return PartitionDrawn(); }
// LabelModeItem holds the name of the chosen item, so among the label items at most one matches.
// The settings reader sets it along with MarkVerticesUsing.
bool LabelMode(const MenuItem& item) { return item.name == DrawWindowOptions().LabelModeItem; }
bool KamadaKawaiDefault(const MenuItem& item) { return item.name == KamadaKawaiDefaultItem(); }
bool Waiting(const MenuItem&) { return DrawMenus().waiting; }
// This test and the next are exact opposites on N2D1. Switching the type of layout therefore
// exchanges the two sets of layer items, and one set is always visible as far as this test goes.
bool TwoDLayers(const MenuItem&) { return DrawWindowOptions().N2D1; }
bool ThreeDLayers(const MenuItem&) { return !DrawWindowOptions().N2D1; }
// The entries below use the tags -1, 0, 2 and 6. With another value none of the four resolution
// items is checked.
template <int32_t Tag>
bool ResolutionIs(const MenuItem&) { return DrawWindowOptions().Numberofpositions1Tag == Tag; }
// A negative Fisheye2Tag means the fisheye view is shown: -1 for Cartesian, -2 for polar. Zero and
// above is the normal view.
bool NoFisheyeView(const MenuItem&) { return DrawWindowOptions().Fisheye2Tag >= 0; }
// Ctrl+K lays out the selected group while zoomed in x, else the whole network.
std::string WholeNetworkKey(const MenuItem& item) { return Zoomed() ? "" : item.shortcut; }
// Must use the same test as WholeNetworkKey, so that Ctrl+K belongs to one item at a time.
std::string SelectedGroupKey(const MenuItem&) { return Zoomed() ? "Ctrl+K" : ""; }

// Lists only items that differ from their menu row in some way. The functions are called each time
// the menu asks, so they have to be cheap and free of side effects. Their lambdas capture nothing,
// since they are held as plain function pointers.
const ItemState kStates[] = {
    // Layout > Circular, Layout > Energy > Kamada-Kawai.
    {.name = "usingPartition1", .visible = WithPartition},
    {.name = "Free1",
     .visible = Unzoomed,
     .isDefault = KamadaKawaiDefault,
     .shortcut = WholeNetworkKey},
    {.name = "FreeonComponents1", .visible = Unzoomed, .isDefault = KamadaKawaiDefault},
    {.name = "Fixfirstandlast1", .visible = Unzoomed, .isDefault = KamadaKawaiDefault},
    {.name = "Fixoneinthemiddle1", .visible = Unzoomed, .isDefault = KamadaKawaiDefault},
    {.name = "Fixselectedvertices1",
     .visible = UnzoomedWithPartition,
     .isDefault = KamadaKawaiDefault},
    {.name = "Selectedgrouponly1",
     .visible = [](const MenuItem&) { return Zoomed(); },
     .shortcut = SelectedGroupKey},
    {.name = "OptimizeinsideClustersonly1",
     .visible = UnzoomedWithPartition,
     .isDefault = KamadaKawaiDefault},
    {.name = "Factor1",
     .caption = [](const MenuItem&) {
       // The factor comes from the drawing state, where the settings reader also puts it, so the
       // caption follows a loaded file.
       return DrawWindowOptions().Factor1Caption(Drawing().FruchtFaktor);
     }},
    {.name = "Stopevery30sek1",
     .caption = [](const MenuItem&) { return DrawWindowOptions().Stopevery30sek1Caption; }},
    {.name = "N1231", .caption = [](const MenuItem&) { return DrawWindowOptions().N1231Caption; }},
    {.name = "Layers1", .visible = WithPartition},
    // Layers: the items of the type of layout chosen, the resolution.
    {.name = "N2D1", .checked = TwoDLayers},
    {.name = "N3D1", .checked = ThreeDLayers},
    {.name = "Fixed1", .visible = TwoDLayers},
    {.name = "Random2", .visible = TwoDLayers},
    {.name = "OptimizeLayersinxDirection1", .visible = TwoDLayers},
    {.name = "AveragingxCoordinate1", .visible = TwoDLayers},
    {.name = "Tile1", .visible = TwoDLayers},
    {.name = "Fixedinz1", .visible = ThreeDLayers},
    {.name = "Inzdirectionrandom1", .visible = ThreeDLayers},
    {.name = "OptimizeLayersinxyPlane1", .visible = ThreeDLayers},
    {.name = "AveragingxandyCoordinates1", .visible = ThreeDLayers},
    {.name = "Tile2", .visible = ThreeDLayers},
    {.name = "Minimal1", .checked = ResolutionIs<-1>},
    {.name = "Low1", .checked = ResolutionIs<0>},
    {.name = "Middle1", .checked = ResolutionIs<2>},
    {.name = "High1", .checked = ResolutionIs<6>},
    // Options.
    {.name = "Labels2", .isDefault = LabelMode},
    {.name = "Number1", .isDefault = LabelMode},
    {.name = "No1", .isDefault = LabelMode},
    {.name = "NoLabelsnoArrows1", .isDefault = LabelMode},
    {.name = "Edit1", .isDefault = LabelMode},
    {.name = "ofVertices1",
     .caption = [](const MenuItem&) { return DrawWindowOptions().ofVertices1Caption(); }},
    {.name = "UseThirdPartitionforFontSize1",
     .visible =
         [](const MenuItem&) { return DrawWindowOptions().UseThirdPartitionforFontSize1Visible; }},
    {.name = "SecondPartitionforFont1",
     .visible = [](const MenuItem&) { return DrawWindowOptions().SecondPartitionforFont1Visible; }},
    {.name = "UseThirdPartitionforColorofSymbols1",
     .visible =
         [](const MenuItem&) {
           // MarkSecondPartition in draw_settings.cpp sets this flag and clears those of the two
           // font items above, so reading a settings file can change which of them appear.
           return DrawWindowOptions().UseThirdPartitionforColorofSymbols1Visible;
         }},
    {.name = "RenderingRefreshPeriod",
     .caption =
         [](const MenuItem&) { return DrawWindowOptions().RenderingRefreshPeriodCaption(); }},
    {.name = "ResizeClusters1", .visible = WithPartition},
    {.name = "Maxnumber1",
     .caption = [](const MenuItem&) { return DrawWindowOptions().Maxnumber1Caption(); }},
    {.name = "Wait1", .caption = [](const MenuItem&) { return DrawWindowOptions().Wait1Caption; }},
    // Spin, Move.
    {.name = "Spin1", .visible = Unzoomed},
    {.name = "Stepindegrees21",
     .caption = [](const MenuItem&) { return DrawWindowOptions().Stepindegrees21Caption(); }},
    {.name = "x2", .checked = [](const MenuItem&) { return MoveMenuOptions().x2; }},
    {.name = "y2", .checked = [](const MenuItem&) { return MoveMenuOptions().y2; }},
    {.name = "radius1", .checked = [](const MenuItem&) { return MoveMenuOptions().radius1; }},
    {.name = "Grasp1", .visible = WithPartition},
    {.name = "ClosestClassonly1",
     .checked = [](const MenuItem&) { return MoveMenuOptions().grasp == GraspMode::ClassOnly; }},
    {.name = "ClosestClassandHigher1",
     .checked =
         [](const MenuItem&) { return MoveMenuOptions().grasp == GraspMode::ClassAndHigher; }},
    {.name = "ClosestClassandLower1",
     .checked =
         [](const MenuItem&) { return MoveMenuOptions().grasp == GraspMode::ClassAndLower; }},
    // FishEye: while its view is shown, Info, Export and the fixed transforms are hidden.
    {.name = "Info1", .visible = NoFisheyeView},
    {.name = "Export1", .visible = NoFisheyeView},
    {.name = "FishEye1", .visible = NoFisheyeView},
    {.name = "Fisheye2",
     .isDefault = [](const MenuItem&) { return DrawWindowOptions().Fisheye2Tag < 0; }},
    {.name = "Cartesian2",
     .checked = [](const MenuItem&) { return DrawWindowOptions().Fisheye2Tag == -1; }},
    {.name = "Polar2",
     .checked = [](const MenuItem&) { return DrawWindowOptions().Fisheye2Tag == -2; }},
    {.name = "Factor2",
     .caption =
         [](const MenuItem& item) {
           // Without a stored factor the row's own caption stays; with the hint "3" the item reads
           // "Factor: 3".
           const std::string& hint = DrawWindowOptions().Fisheye2Hint;
           return hint.empty() ? item.caption : "Factor: " + hint;
         }},
    {.name = "Exit1", .visible = [](const MenuItem&) { return DrawWindowOptions().Fisheye2Tag < 0; }},
    // The items of the bar.
    {.name = "Previous1",
     .caption =
         [](const MenuItem& item) {
           // A step count above 1 is appended to the row's caption: with MaxNumber 5 it ends in
           // "(5)". For 1 the plain caption is shown. Next1 follows the same rule.
           const int32_t n = DrawWindowOptions().MaxNumber;
           return n > 1 ? item.caption + "(" + IntStr(n) + ")" : item.caption;
         }},
    {.name = "Next1",
     .caption =
         [](const MenuItem& item) {
           const int32_t n = DrawWindowOptions().MaxNumber;
           return n > 1 ? item.caption + "(" + IntStr(n) + ")" : item.caption;
         }},
    {.name = "ZoomOut1",
     .visible = [](const MenuItem&) { return !Drawing().ZoomHistory.empty(); }},
    {.name = "WaitDrawing", .isDefault = Waiting, .enabled = Waiting},
    // The steps still to come of a run of Previous or Next.
    {.name = "Wait2",
     .visible = [](const MenuItem&) { return !StepCountdown().empty(); },
     .caption = [](const MenuItem&) { return StepCountdown(); }},
    // The group a layout by groups lays out ("Cluster: t/g"), only while it runs.
    {.name = "Component1",
     .visible = [](const MenuItem&) { return !LayoutGroupCaption().empty(); },
     .enabled = [](const MenuItem&) { return true; },
     .caption =
         [](const MenuItem& item) {
           // The item is hidden while the group caption is empty, so the row's caption is a
           // fallback for callers that ask without testing visibility.
           return LayoutGroupCaption().empty() ? item.caption : LayoutGroupCaption();
         }},
};

// The index is built on the first call and points into kStates, which lives as long as the
// program. If two entries had the same name, the later would replace the earlier, so everything
// about an item belongs in one entry.
const ItemState* StateOf(const MenuItem& item) {
  static const std::unordered_map<std::string_view, const ItemState*> byName = [] {
    std::unordered_map<std::string_view, const ItemState*> m;
    for (const ItemState& s : kStates) m[s.name] = &s;
    return m;
  }();
  const auto it = byName.find(item.name);
  return it == byName.end() ? nullptr : it->second;
}

}  // namespace

// The span refers to the static table, so callers may keep it.
std::span<const CommandRecord> DrawWindowCommands() { return kRecords; }

// Returned by reference so that ScrollBarsItem can flip the same value that others read. It starts
// as false.
bool& DrawWindowScrollBars() {
  static bool shown = false;
  return shown;
}

int DrawMouseResets() { return MouseResetCount(); }

// The name set is collected from the menu rows on the first call and reused, so rows added after
// that would not be found.
bool IsDrawWindowItem(std::string_view name) {
  static const std::set<std::string_view> names = [] {
    std::set<std::string_view> s;
    for (const MenuRow& row : DrawWindowMenuRows()) s.insert(row.name);
    return s;
  }();
  return names.count(name) > 0;
}

bool DrawMenuChecked(const MenuItem& item) {
  // An entry in kStates decides only if it has a checked function. ofVertices1 has an entry for
  // its caption alone, so its check mark still comes from the option flags.
  if (const ItemState* s = StateOf(item); s && s->checked) return s->checked(item);
  const auto& flags = OptionFlags();
  const auto it = flags.find(item.name);
  return it != flags.end() && DrawWindowOptions().*(it->second);
}

bool DrawMenuVisible(const MenuItem& item) {
  // A row marked hidden stays hidden whatever kStates says; a state function can hide further
  // items but not bring such a row back.
  if (item.hidden) return false;
  const ItemState* s = StateOf(item);
  return !s || !s->visible || s->visible(item);
}

bool DrawMenuDefault(const MenuItem& item) {
  const ItemState* s = StateOf(item);
  return s && s->isDefault && s->isDefault(item);
}

std::string DrawMenuCaption(const MenuItem& item) {
  const ItemState* s = StateOf(item);
  // An entry without a caption function, such as Layers1, keeps the row's caption.
  return s && s->caption ? s->caption(item) : item.caption;
}

std::string DrawMenuShortcut(const MenuItem& item) {
  const ItemState* s = StateOf(item);
  return s && s->shortcut ? s->shortcut(item) : item.shortcut;
}

bool DrawMenuEnabled(const MenuItem& item) {
  // Submenus and separators carry no command, so the handler test below would wrongly show them as
  // disabled.
  if (item.kind == MenuKind::Submenu || item.kind == MenuKind::Separator) return true;
  if (const ItemState* s = StateOf(item); s && s->enabled) return s->enabled(item);
  return item.handler != nullptr;
}

bool RunDrawItemOf(MenuTable& menu, std::string_view name) {
  const MenuItem* item = menu.Find(name);
  // The handler is tested again because an entry in kStates may enable an item that has none. An
  // unknown or disabled item returns false and the host is not notified.
  if (!item || !DrawMenuEnabled(*item) || !item->handler) return false;
  const bool ok = RunCommandItem(*item);
  // Sent even when the command reports false, since a command may have changed some state before
  // it stopped.
  if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
  return ok;
}

// ---------------------------------------------------------------- commands of this file

bool ZoomOut() {
  DrawState& st = Drawing();
  if (st.ZoomHistory.empty()) return false;
  // The current bounds are copied before SetView replaces them, because ZoomOutView needs both the
  // present view and the last one stored.
  const ZoomNode current{st.ViewMinX, st.ViewMinY, st.ViewMaxX, st.ViewMaxY};
  SetView(ZoomOutView(current, st.ZoomHistory.back()));
  // Removed only after use: popping first would make back() return an older view, or be undefined
  // if that was the last entry.
  st.ZoomHistory.pop_back();
  FitWindowProportions();
  RedrawIfDrawn();
  return true;
}

// Goes back to the default view in one step, where ZoomOut goes back one entry of the history. The
// proportions are fitted before redrawing, so the picture is drawn for the final client size.
void RedrawWholeLayout() {
  ++MouseResetCount();
  SetView(ZoomNode{});
  FitWindowProportions();
  RedrawIfDrawn();
}

void AskMoveGrid() {
  DrawState& st = Drawing();
  // GridStepX and GridStepY are shared with the circles: positive steps mean a grid, negative ones
  // circles, 0 no limit. With circles in force the dialog therefore starts from 0 and 0.
  int32_t px = PositionsOf(st.GridStepX), py = PositionsOf(st.GridStepY);
  if (AskTwoCounts("Grid",
                   {"Number of Positions in x-direction (0 - no limit)",
                    "Number of Positions in y-direction (0 - no limit)"},
                   {"Input Number of Positions in x-direction.",
                    "Input Number of Positions in y-direction."},
                   px, py)) {
    // n positions divide the unit range into n + 1 parts: 4 gives a step of 0.2, which PositionsOf
    // turns back into 4. A count of 0 is stored as step 0.
    st.GridStepX = px > 0 ? 1.0 / (px + 1) : 0.0;
    st.GridStepY = py > 0 ? 1.0 / (py + 1) : 0.0;
  } else {
    // Cancel does not keep the old steps; it removes the restriction, including circles set
    // earlier.
    st.GridStepX = st.GridStepY = 0.0;
  }
  RedrawIfDrawn();
}

void AskMoveCircles() {
  DrawState& st = Drawing();
  constexpr double kTwoPi = 2 * std::numbers::pi;
  // Recovers the counts from the stored steps: -0.125 gives 0.5 / 0.125 = 4 circles. The sign test
  // comes first, so a step of 0 is not divided by, and a positive grid step shows as 0.
  int32_t circles = st.GridStepX < 0 ? static_cast<int32_t>(std::lround(0.5 / std::fabs(st.GridStepX))) : 0;
  int32_t points = st.GridStepY < 0 ? static_cast<int32_t>(std::lround(kTwoPi / std::fabs(st.GridStepY))) : 0;
  if (AskTwoCounts("Circles", {"Number of Circles", "Number of Equidistant Points on Circles"},
                   {"Input Number of Circles.", "Input Number of Equidistant Points on Circles."},
                   circles, points)) {
    // The minus sign marks the steps as circles. 4 circles give -0.5 / 4 = -0.125, and 8 points
    // give an angle step of -2π / 8, about -0.785.
    st.GridStepX = circles > 0 ? -0.5 / circles : 0.0;
    st.GridStepY = points > 0 ? -kTwoPi / points : 0.0;
  } else {
    st.GridStepX = st.GridStepY = 0.0;
  }
  // Redraws after OK and Cancel alike, because both branches may have changed the steps.
  RedrawIfDrawn();
}

}  // namespace omrex
