/*
 * Shows the state that BlockmodelWindow(two) holds for one of two modes and turns the user's
 * actions into calls on it. The widgets are a view: a handler runs a Blockmodel command or writes
 * a field, and for commands Sync then rewrites the controls from the state. The flag syncing_
 * keeps the signals that Sync itself causes from being taken for user input. The constructor
 * builds the controls, connects them, and only then sizes and shows the window.
 * InstallBlockmodelWindows sets the Shell() callback that creates the two windows when first
 * needed, and deletes them when the main window goes.
 */
#include "qt/blockmodel_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "blockmodel/blockmodel_commands.h"
#include "model/session/shell.h"
#include "qt/local_files.h"
#include "qt/main_look.h"
#include "qt/object_form.h"
#include "qt/window_place.h"
#include "ui/open_files.h"

namespace omrex {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Refills a list and keeps its current row by position, not by text, since clear() drops it. With
// row 4 current and only three new items, no row is made current.
void FillList(QListWidget* list, const std::vector<std::string>& items) {
  const int row = list->currentRow();
  list->clear();
  for (const std::string& s : items) list->addItem(Q(s));
  if (row >= 0 && row < list->count()) list->setCurrentRow(row);
}

// Makes a titled pair of radio buttons with the ids 0 and 1. The click handlers pass these ids on
// and Sync finds the buttons by them, so they must stay as they are. The group belongs to the box
// and is handed back through the reference.
QGroupBox* Radio(const char* title, const char* a, const char* b, QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  auto* first = new QRadioButton(a, box);
  auto* second = new QRadioButton(b, box);
  group->addButton(first, 0);
  group->addButton(second, 1);
  l->addWidget(first);
  l->addWidget(second);
  return box;
}

}  // namespace

// The order matters: the Make methods create the widgets that ConnectControls connects, and
// SizeAndShow calls Sync, which touches nearly all of them. The controls are created with this as
// parent, but adding them to layouts under page_ moves them onto the page, so they scroll with it.
BlockmodelQtWindow::BlockmodelQtWindow(bool twoMode, QWidget* parent, std::function<const QWidget*()> owner)
    : QWidget(parent), two_(twoMode) {
  setObjectName(twoMode ? "form2m" : "Form1m");
  setWindowTitle(twoMode ? "2-Mode BlockModeling" : "1-Mode BlockModeling");
  setAcceptDrops(true);
  // The controls stand on a page that scrolls, so that the window may be smaller than they
  // are (a screen smaller than the image grid). On it the controls on the left; the image
  // grid with its cell editor, and the weights and priorities, beside them; the constraints
  // below those, as wide as the window allows.
  page_ = new QWidget;
  page_->setObjectName(twoMode ? "form2mPage" : "Form1mPage");
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(twoMode ? "form2mScroll" : "Form1mScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_);
  auto* top = new QGridLayout(page_);
  MakeRunControls(top);
  MakeImageGrid(top);
  MakeWeightsAndPriorities(top);
  MakeConstraints(top);
  // An empty column beside the weights takes the room the window gains; the constraints
  // reach into it and so widen with the window.
  top->setColumnStretch(3, 1);
  top->setRowStretch(1, 1);
  // The scroll area takes ownership of the page, which was created without a parent.
  scroll_->setWidget(page_);
  ConnectControls();
  SizeAndShow(std::move(owner));
}

void BlockmodelQtWindow::MakeRunControls(QGridLayout* top) {
  const bool twoMode = two_;
  auto* left = new QVBoxLayout;
  // Spans rows 0 and 1, so the run controls stand beside both the image grid and the constraints.
  top->addLayout(left, 0, 0, 2, 1);
  combo_ = new QComboBox(this);
  combo_->setObjectName("ComboBox1");
  // The position in this list is the choice number: Sync sets the index from w.choice, and the
  // handler passes the chosen index to BlockmodelChoiceChange.
  for (const char* s : kBlockmodelChoiceNames) combo_->addItem(s);
  left->addWidget(combo_);
  repetitions_ = new QPushButton(this);
  repetitions_->setObjectName("Button3");
  clusters_ = new QPushButton(this);
  clusters_->setObjectName("Button4");
  colClusters_ = new QPushButton(this);
  colClusters_->setObjectName("Button1");
  run_ = new QPushButton("RUN - Standard", this);
  run_->setObjectName("RUN");
  run_->setToolTip(twoMode ? "Standard blockmodeling algorithm (better search but slower) with 256 vertices in both modes as upper limit."
                           : "Standard blockmodeling algorithm (better search but slower) with 256 vertices as upper limit.");
  fast_ = new QPushButton("RUN - Fast", this);
  fast_->setObjectName(twoMode ? "Button5" : "RUNnotranspose");
  fast_->setToolTip("Speeded up (using reduced search) blockmodeling algorithm. Can be applied to middle size networks.");
  save_ = new QPushButton("Save as MDL File", this);
  save_->setObjectName("Button2");
  ignoreDiagonal_ = new QCheckBox("2-Mode network from 1-Mode (ignore diagonal)", this);
  ignoreDiagonal_->setObjectName("IgnoreDiagonal");
  trace_ = new QCheckBox("Trace", this);
  trace_->setObjectName("CheckBox1");
  for (QWidget* w : std::initializer_list<QWidget*>{clusters_, colClusters_, repetitions_, run_, fast_, save_,
                                                     ignoreDiagonal_, trace_})
    left->addWidget(w);
  minSize_ = new QPushButton(this);
  minSize_->setObjectName("MinDomFunReg");
  left->addWidget(minSize_);
  errorType_ = Radio("Error Type", "Constant", "Size", errorGroup_, this);
  errorType_->setObjectName("RadioGroup1");
  values_ = Radio("Values", "Without", "Averages", valuesGroup_, this);
  values_->setObjectName("RadioGroup2");
  left->addWidget(errorType_);
  left->addWidget(values_);
  left->addStretch();
}

void BlockmodelQtWindow::MakeImageGrid(QGridLayout* top) {
  auto* middle = new QVBoxLayout;
  top->addLayout(middle, 0, 1);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("StringGrid1");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Qt does not make a section smaller than the header's minimum, which by default comes from the
  // style. A minimum of 1 lets the 22-pixel rows, and below the columns of w.columnWidth, be taken
  // as given.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->horizontalHeader()->setMinimumSectionSize(1);
  grid_->setLineWidth(0);
  grid_->setFrameShape(QFrame::NoFrame);
  // The grid needs no bars of its own: Sync gives it a fixed size, and the page around it scrolls.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Cells are not typed into. Selecting one loads its block types and penalty into the editor
  // below, and the commands called from there change the model.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  middle->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);
  editor_ = new QWidget(this);
  editor_->setObjectName("Panel2");
  auto* el = new QHBoxLayout(editor_);
  el->setContentsMargins(0, 0, 0, 0);
  types_ = new QListWidget(editor_);
  types_->setObjectName("ListBox3");
  // Each click switches one type on or off without touching the others, as a cell may allow
  // several types at once.
  types_->setSelectionMode(QAbstractItemView::MultiSelection);
  types_->setFixedSize(150, 120);
  el->addWidget(types_);
  auto* pl = new QVBoxLayout;
  pl->addWidget(new QLabel("Penalty", editor_));
  penalty_ = new QPushButton("1", editor_);
  penalty_->setObjectName("Panel1");
  penalty_->setToolTip("Click to change penalty");
  pl->addWidget(penalty_);
  pl->addStretch();
  el->addLayout(pl);
  el->addStretch();
  middle->addWidget(editor_);
  middle->addStretch();
}

void BlockmodelQtWindow::MakeWeightsAndPriorities(QGridLayout* top) {
  auto* right = new QGridLayout;
  top->addLayout(right, 0, 2);
  weightsLabel_ = new QLabel("Weights", this);
  prioritiesLabel_ = new QLabel("Prio.", this);
  right->addWidget(weightsLabel_, 0, 0);
  right->addWidget(prioritiesLabel_, 0, 1);
  weights_ = new QListWidget(this);
  weights_->setObjectName("ListBox1");
  weights_->setToolTip("Double-click to change Weights");
  weights_->setFixedWidth(190);
  priorities_ = new QListWidget(this);
  priorities_->setObjectName("ListBox2");
  priorities_->setToolTip("Double-click to change Priorities");
  priorities_->setFixedWidth(44);
  for (QListWidget* l : {weights_, priorities_}) {
    l->setMinimumHeight(250);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  right->addWidget(weights_, 1, 0);
  right->addWidget(priorities_, 1, 1);
  // The empty row 2 takes the spare height, which keeps the labels close above their lists.
  right->setRowStretch(2, 1);
}

void BlockmodelQtWindow::MakeConstraints(QGridLayout* top) {
  constraints_ = new QGroupBox("Constraints", this);
  constraints_->setObjectName("Constraints");
  auto* cl = new QVBoxLayout(constraints_);
  cl->addWidget(new QLabel("In Model", constraints_));
  inModel_ = new QListWidget(constraints_);
  inModel_->setObjectName("MConstraints");
  inModel_->setToolTip("Double-click to remove selected Constraint");
  cl->addWidget(inModel_);
  cl->addWidget(new QLabel("Available", constraints_));
  available_ = new QListWidget(constraints_);
  available_->setObjectName("AConstraints");
  available_->setToolTip("Double-click to add Constraint");
  cl->addWidget(available_);
  for (QListWidget* l : {inModel_, available_}) l->setMinimumHeight(90);
  // Row 1, columns 1 to 3: column 3 is the empty one that stretches.
  top->addWidget(constraints_, 1, 1, 1, 3);
}

void BlockmodelQtWindow::ConnectControls() {
  const bool two = two_;
  // Wraps a command so that it is skipped during Sync and followed by a Sync otherwise. The
  // wrapper takes no arguments, so handlers of signals that carry a value capture it in a new
  // lambda, wrap that, and call the result at once.
  auto after = [this](auto&& f) {
    return [this, f] {
      if (syncing_) return;
      f();
      Sync();
    };
  };
  // activated is sent only for a choice made by the user, not when Sync calls setCurrentIndex.
  connect(combo_, &QComboBox::activated, this, [two, after](int i) { after([two, i] { BlockmodelChoiceChange(two, i); })(); });
  connect(repetitions_, &QPushButton::clicked, this, after([two] { BlockmodelRepetitionsClick(two); }));
  connect(clusters_, &QPushButton::clicked, this, after([two] { BlockmodelClustersClick(two); }));
  connect(colClusters_, &QPushButton::clicked, this, after([two] { BlockmodelColClustersClick(two); }));
  // A run shows its report in the Report window, which comes to the front; this window,
  // where the run was started, comes back in front of it.
  const auto toFront = [this](auto&& f) {
    return [this, f] {
      f();
      // The Sync inside f may have hidden the window, and a hidden window is not brought forward.
      if (isVisible()) {
        // Activated first: a window manager raises the window it activates.
        activateWindow();
        BringToFront(*this);
      }
    };
  };
  connect(run_, &QPushButton::clicked, this, toFront(after([two] { BlockmodelRunStandard(two); })));
  connect(fast_, &QPushButton::clicked, this, toFront(after([two] { BlockmodelRunFast(two); })));
  connect(save_, &QPushButton::clicked, this, after([two] { BlockmodelSaveModel(two); }));
  connect(penalty_, &QPushButton::clicked, this, after([two] { BlockmodelPenaltyClick(two); }));
  connect(minSize_, &QPushButton::clicked, this, after([two] { BlockmodelMinSizeClick(two); }));
  // toggled is also sent when Sync calls setChecked, so the flag is tested here. The value goes
  // straight into the state, with no Sync after it.
  connect(ignoreDiagonal_, &QCheckBox::toggled, this, [this, two](bool on) {
    if (!syncing_) BlockmodelWindow(two).model.IgnoreDiagonal = on;
  });
  connect(trace_, &QCheckBox::toggled, this, [this, two](bool on) {
    if (!syncing_) BlockmodelWindow(two).trace = on;
  });
  connect(errorGroup_, &QButtonGroup::idClicked, this, [two, after](int id) {
    after([two, id] { BlockmodelErrorTypeClick(two, id); })();
  });
  connect(valuesGroup_, &QButtonGroup::idClicked, this, [two, after](int id) {
    after([two, id] { BlockmodelValuesClick(two, id); })();
  });
  // Qt counts cells from 0 and the model from 1, so the top left cell is passed as 1, 1. Qt
  // reports -1 when no cell is current, as when the grid loses its rows, and that is ignored.
  connect(grid_, &QTableWidget::currentCellChanged, this, [two, after](int row, int col, int, int) {
    if (row >= 0 && col >= 0) after([two, row, col] { BlockmodelSelectCell(two, row + 1, col + 1); })();
  });
  // Packs the selected rows into a bit set, with bit t for row t: rows 0 and 3 give 1 + 8 = 9.
  // Sixteen bits allow for types 0 to 15. The set is read before the command runs, because the
  // Sync after it rewrites the selection.
  connect(types_, &QListWidget::itemClicked, this, [this, two, after](QListWidgetItem*) {
    uint16_t set = 0;
    for (int t = 0; t < types_->count(); ++t)
      if (types_->item(t)->isSelected()) set = static_cast<uint16_t>(set | (1u << t));
    after([two, set] { BlockmodelSetCellTypes(two, set); })();
  });
  // Unlike grid cells, the row is passed on counted from 0.
  connect(weights_, &QListWidget::itemDoubleClicked, this, [this, two, after](QListWidgetItem* item) {
    const int t = weights_->row(item);
    after([two, t] { BlockmodelWeightDblClick(two, t); })();
  });
  connect(priorities_, &QListWidget::itemDoubleClicked, this, [this, two, after](QListWidgetItem* item) {
    const int t = priorities_->row(item);
    after([two, t] { BlockmodelPriorityDblClick(two, t); })();
  });
  // The command receives only the mode, so the clicked text must be in the state before it runs.
  // The handler for inModel_ works the same way with its own field.
  connect(available_, &QListWidget::itemDoubleClicked, this, [two, after](QListWidgetItem* item) {
    BlockmodelWindow(two).availableText = item->text().toStdString();
    after([two] { BlockmodelAddConstraint(two); })();
  });
  connect(inModel_, &QListWidget::itemDoubleClicked, this, [two, after](QListWidgetItem* item) {
    BlockmodelWindow(two).inModelText = item->text().toStdString();
    after([two] { BlockmodelRemoveConstraint(two); })();
  });
}

void BlockmodelQtWindow::SizeAndShow(std::function<const QWidget*()> owner) {
  // The stored size, else what the controls need.
  const BlockmodelWindowState& w = BlockmodelWindow(two_);
  // Copied rather than read later through w, because resizeEvent writes these same fields and the
  // Sync below can resize the window through Fit.
  const int storedWidth = w.width, storedHeight = w.height;
  // Fills the controls first, since the size they need depends on which are visible. Until made_
  // is set, Sync does not show the window, so it cannot appear before it has its size and colours.
  Sync();
  page_->layout()->activate();
  const QSize need = sizeHint();
  // Width and height are chosen separately: a stored 900 by 0 gives 900 by the height needed.
  resize(storedWidth > 0 ? storedWidth : need.width(), storedHeight > 0 ? storedHeight : need.height());
  // Raises a stored size that is too small for the controls shown now.
  Fit();
  ApplyLook();
  // Must come before setVisible, as it acts on the first showing. An empty owner function leaves
  // the placing out.
  if (owner) PlaceWhenFirstShown(*this, "", std::move(owner));
  made_ = true;
  setVisible(w.visible);
}

// Asks the page and not the scroll area, whose own hint is capped by Qt and would be too small for
// a large grid.
QSize BlockmodelQtWindow::sizeHint() const {
  const QMargins m = layout()->contentsMargins();
  return page_->sizeHint().grownBy(m);
}

// Grows the window to what its controls need and never shrinks it: at 800 by 500 with 700 by 600
// needed, it becomes 800 by 600.
void BlockmodelQtWindow::Fit() {
  // Showing or hiding a control only schedules a new layout; activating it now makes the size hint
  // count the present controls.
  page_->layout()->activate();
  const QSize need = sizeHint();
  if (need.width() <= width() && need.height() <= height()) return;
  resize(std::max(width(), need.width()), std::max(height(), need.height()));
  // Grown, it is placed again by its new frame: wholly on its screen, where it scrolls to
  // what the screen has no room for, and clear of the other windows' bars.
  if (isVisible()) KeepClear(*this);
}

// Takes the colours from the main window's current look. If no valid background is set there, this
// window keeps the one it has.
void BlockmodelQtWindow::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  if (look.selectorBackground.isValid()) SetWindowColour(this, look.selectorBackground);
  for (QWidget* view : std::initializer_list<QWidget*>{combo_, types_, weights_, priorities_, grid_, inModel_,
                                                        available_})
    SetViewColours(view, look.listBackground, look.selectorText);
}

bool BlockmodelQtWindow::event(QEvent* e) {
  // Coming back to this window picks up colours that changed while another was active.
  if (e->type() == QEvent::WindowActivate) ApplyLook();
  return QWidget::event(e);
}

void BlockmodelQtWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Keeps the size in the state, where SizeAndShow finds it if the window is created again.
  BlockmodelWindowState& w = BlockmodelWindow(two_);
  w.width = width();
  w.height = height();
}

// Rewrites the controls from the state. Call it after any change to the state made outside the
// handlers here. syncing_ stays set throughout, so an early return added here would have to clear
// it, or the handlers would stay silent.
void BlockmodelQtWindow::Sync() {
  syncing_ = true;
  BlockmodelWindowState& w = BlockmodelWindow(two_);
  combo_->setCurrentIndex(w.choice);
  repetitions_->setText(Q(RepetitionsCaption(w)));
  clusters_->setText(Q(ClustersCaption(w)));
  colClusters_->setText(Q(ColClustersCaption(w)));
  colClusters_->setToolTip(QString::number(w.kC));
  clusters_->setVisible(w.countsVisible);
  repetitions_->setVisible(w.countsVisible);
  colClusters_->setVisible(two_ && w.countsVisible);
  ignoreDiagonal_->setVisible(two_);
  ignoreDiagonal_->setChecked(w.model.IgnoreDiagonal);
  trace_->setVisible(false);
  save_->setVisible(w.saveVisible);
  minSize_->setText(Q(MinSizeCaption(w)));
  for (QWidget* o : std::initializer_list<QWidget*>{minSize_, errorType_, values_, weights_, priorities_,
                                                     weightsLabel_, prioritiesLabel_})
    o->setVisible(w.optionsVisible);
  // Error type 2 is the second button and any other value the first. The group is exclusive, so
  // checking one button clears the other.
  errorGroup_->button(w.model.ErrorType == 2 ? 1 : 0)->setChecked(true);
  // The mode serves directly as the button id and must be 0 or 1; for another id button() returns
  // null.
  valuesGroup_->button(w.model.ValuesMode)->setChecked(true);
  FillList(weights_, WeightItems(w));
  FillList(priorities_, PriorityItems(w));
  // Filled once only, so later calls do not rebuild the rows and lose their selection. The list of
  // available constraints below is also filled just once.
  if (types_->count() == 0) FillList(types_, BlockTypeItems(w));
  grid_->setVisible(w.gridVisible);
  constraints_->setVisible(w.constraintsVisible);
  editor_->setVisible(w.gridVisible && w.editorVisible);
  // A hidden grid keeps its old rows and texts; they are brought up to date when it is shown.
  if (w.gridVisible) {
    grid_->setRowCount(w.gridRows);
    grid_->setColumnCount(w.gridCols);
    for (int c = 0; c < w.gridCols; ++c) grid_->setColumnWidth(c, w.columnWidth);
    for (int r = 0; r < w.gridRows; ++r) grid_->setRowHeight(r, 22);
    grid_->setFixedSize(BlockmodelGridWidth(w), BlockmodelGridHeight(w));
    for (int r = 0; r < w.gridRows; ++r)
      for (int c = 0; c < w.gridCols; ++c) {
        QTableWidgetItem* item = grid_->item(r, c);
        // Setting the row and column counts creates no items, so new cells start out null.
        // Existing items are reused, and the table owns them.
        if (item == nullptr) grid_->setItem(r, c, item = new QTableWidgetItem);
        item->setText(Q(ImageCellText(w, r + 1, c + 1)));
      }
  }
  // Selected cells count from 1, so a 0 means none, and the editor then keeps what it last showed.
  if (w.selRow >= 1 && w.selCol >= 1) {
    const uint16_t set = w.model.Allowed(w.selRow, w.selCol);
    // The reverse of the packing in the click handler: a set of 9 selects rows 0 and 3 and clears
    // the others.
    for (int t = 0; t < types_->count(); ++t) types_->item(t)->setSelected(((set >> t) & 1u) != 0);
    penalty_->setText(QString::number(w.model.Penalty(w.selRow, w.selCol)));
  }
  FillList(inModel_, w.inModel);
  if (available_->count() == 0) FillList(available_, AvailableItems(w));
  if (made_) setVisible(w.visible);
  // A set-up that shows other controls (or another grid) grows the window to them; other
  // changes leave the size the user gave it.
  const std::array<int, 8> shown = {w.gridVisible, w.editorVisible, w.constraintsVisible, w.countsVisible,
                                    w.optionsVisible, w.saveVisible, w.gridRows, w.gridCols};
  // Selecting a cell that first opens the editor, or going from a 3 by 3 to a 4 by 4 grid, leads
  // to Fit; a new penalty or weight alone does not. Fit comes after setVisible, so it sees whether
  // the window is on screen.
  if (shown != shown_) {
    shown_ = shown;
    Fit();
  }
  syncing_ = false;
}

void BlockmodelQtWindow::dragEnterEvent(QDragEnterEvent* e) {
  // Accepts anything with URLs; the drop itself ends early if LocalFileNames finds none it can
  // use.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void BlockmodelQtWindow::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = LocalFileNames(e->mimeData());
  if (files.empty()) return;
  // When several files are dropped, only the first is read.
  const std::string& file = files.front();
  const bool two = two_;
  // A file dropped is a way into the program: a read that runs out of memory warns.
  InEntryFrame([&] { BlockmodelDropFile(two, file); });
  Sync();
}

void InstallBlockmodelWindows(QWidget* owner) {
  // Index 0 is the 1-mode window and 1 the 2-mode one. Being static, the pointers are reached by
  // the callbacks without capture, and a pointer turns null if its window is deleted, so the next
  // call makes a new one.
  static QPointer<BlockmodelQtWindow> windows[2];
  static QPointer<QWidget> mainWindow;
  mainWindow = owner;
  Shell().showBlockmodelWindow = [](bool twoMode) {
    // Both windows are created and synced whichever is asked for. Each shows or hides itself by
    // the visible flag in its own state.
    for (int m = 0; m < 2; ++m) {
      // No place of their own is kept: each first opens beside the main window.
      if (!windows[m])
        windows[m] = new BlockmodelQtWindow(m == 1, nullptr, [] { return mainWindow.data(); });
      windows[m]->Sync();
    }
    // The window asked for, in front with the keyboard.
    if (BlockmodelQtWindow* w = windows[twoMode ? 1 : 0]; w->isVisible()) ShowInFront(*w);
  };
  // The two windows have no parent, so Qt would not delete them with the main window. The callback
  // is cleared first, so that it cannot create them again during the shutdown; deleting a null
  // pointer does nothing.
  QObject::connect(owner, &QObject::destroyed, [] {
    Shell().showBlockmodelWindow = nullptr;
    for (QPointer<BlockmodelQtWindow>& w : windows) delete w.data();
  });
}

}  // namespace omrex
