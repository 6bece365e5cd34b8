/*
 * Builds the main window, six panels of selectors, buttons and check boxes above a list box, and
 * keeps it in step with the shared models. A user action runs a handler that works on the models,
 * and ShowModels() then writes their state back into the widgets, so the widgets are a view and
 * not the place where state is kept. The maps filled while the panels are built connect the two
 * sides: refresh, arrangement and colours all walk them. Closing goes through closeEvent(), which
 * may be refused, and closed_ marks that the program's own closing has been done.
 */
#include "qt/main_window.h"

#include <QAbstractItemView>
#include <QScreen>

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "model/windows/network_view.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "qt/local_files.h"
#include "qt/main_look.h"
#include "qt/menu_builder.h"
#include "qt/object_windows.h"
#include "qt/options_window.h"
#include "qt/qt_frontend.h"
#include "qt/report_window.h"
#include "qt/qt_text.h"
#include "qt/screen_room.h"
#include "qt/selector_binding.h"
#include "ui/window_geometry.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "ui/main_panels.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/open_files.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"
#include "ui/program_exit.h"
#include "ui/startup.h"

namespace omrex {

namespace {

QColor ToQColor(int32_t value) {
  const RgbColour c = ColourFromValue(value);
  return QColor(c.r, c.g, c.b);
}

}  // namespace

// ---------------------------------------------------------------- SelectorCombo

SelectorCombo::SelectorCombo(SelectorModel* model, QWidget* parent) : QComboBox(parent), model_(model) {
  setObjectName(Qs(model->name));
  setEditable(true);
  // Qt adds no typed text to the list by itself; SelectorTyped() hands it to the model's handlers,
  // which decide what becomes of it.
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  // Under this policy the width hint comes from the 24 characters set below and not from the
  // items, so a long label does not push the window wider.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(24);
  // In an editable combo box the mouse and the keys go to the line edit, so its events have to be
  // caught there.
  lineEdit()->installEventFilter(this);
}

void SelectorCombo::showPopup() {
  // Emitted before the list opens, so that rows changed by a listener are already in the list the
  // user sees.
  emit popupAboutToShow();
  QComboBox::showPopup();
  // The list as wide as its longest label, so that labels which differ only in the
  // parameters at their end can be told apart; never wider than the selector's screen.
  WidenListToRows(*this);
}

// Takes double clicks and single-letter commands from the line edit. A key goes to keyHandler only
// without Ctrl or Alt and while the field still shows the model's text; once the user has begun to
// edit, the same letter is ordinary input. A handler that returns false also lets the key through
// to the field.
bool SelectorCombo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit()) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      emit doubleClicked();
      return true;
    }
    if (e->type() == QEvent::KeyPress && keyHandler) {
      auto* key = static_cast<QKeyEvent*>(e);
      const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      if (plain && lineEdit()->text() == Qs(model_->text) && keyHandler(key->key())) return true;
    }
  }
  return QComboBox::eventFilter(watched, e);
}

// ---------------------------------------------------------------- MainWindow

struct MainWindow::PanelLayout {
  const char* panel;
  ObjectKind kind;
  std::vector<std::pair<SelectorModel*, const char*>> selectors;  // first, then further
  // The order is binding: the position picks the icon and the hint and is cast to PanelButton.
  const char* buttons[4];                                           // read, save, view, info
  // nullptr leaves the button out, as for the kinds with a single selector.
  const char* showHide;       // NetButton ... or nullptr
  const char* showHideCaption;
  const char* showHideHint;
  // Object name, option field and hint. The check box keeps the pointer, so the field must outlive
  // the window.
  std::vector<std::tuple<const char*, bool*, const char*>> checks;  // beside the selectors
};

// The order of the steps matters: the panels fill bindings_ before the front end is given them,
// and ShowModels() comes last because it uses the menus and all the maps. A null frontend is
// allowed and leaves out the registration, the bindings and the dropping of files on the Report.
MainWindow::MainWindow(QtFrontend* frontend, QWidget* parent)
    : QMainWindow(parent), frontend_(frontend) {
  setObjectName("Form1");
  setWindowTitle(Qs(MainCaption()));
  setAcceptDrops(true);

  menuRows_ = new WrappingMenuBar(this);
  setMenuWidget(menuRows_);
  menus_ = new MenuBuilder(MainMenu(), menuRows_, this);
  menus_->onTriggered = [this](const std::string& name) { RunItem(name); };

  auto* central = new QWidget(this);
  central->setObjectName("Form1Client");
  setCentralWidget(central);
  BuildPanels(central);

  if (frontend_ != nullptr) {
    frontend_->RegisterWindow(this);
    for (const auto& [name, binding] : bindings_) frontend_->AddSelectorBinding(binding);
    connect(frontend_, &QtFrontend::selectorRefreshed, this, [this] { ShowLabelStarts(); });
    if (frontend_->Report() != nullptr)
      frontend_->Report()->onFilesDropped = [this](const std::vector<std::string>& files) {
        OpenFiles(files);
      };
  }
  // Through close() a request from elsewhere meets the same question and the same storing of
  // placements in closeEvent() as a click on the window's own button.
  Shell().closeMainWindow = [this] { close(); };
  ApplyGeometry();
  ShowModels();
}

MainWindow::~MainWindow() {
  // After a completed close the hook has been cleared already; this covers a window destroyed
  // without one.
  if (!closed_) Shell().closeMainWindow = nullptr;
  // A selector that still has the keyboard loses it while the window's children go, and
  // its line edit then reports the editing as finished: no handler of this window runs then.
  for (const auto& [name, box] : selectors_) {
    box->lineEdit()->disconnect(this);
    box->disconnect(this);
  }
}

SelectorCombo* MainWindow::Selector(const std::string& name) const {
  const auto it = selectors_.find(name);
  return it == selectors_.end() ? nullptr : it->second;
}

SelectorBinding* MainWindow::Binding(const std::string& name) const {
  const auto it = bindings_.find(name);
  return it == bindings_.end() ? nullptr : it->second;
}

// Holds the check boxes as well as the tool buttons, so "ParButton1" is found here too. An unknown
// name gives nullptr, which ArrangeMainPanels() tests for.
QAbstractButton* MainWindow::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

QFrame* MainWindow::Panel(const std::string& name) const {
  const auto it = panels_.find(name);
  return it == panels_.end() ? nullptr : it->second;
}

// Describes the panels in a table and has BuildPanel() make each from its row. The first selector
// of a row is the main one of its kind and takes another path on a change than the further ones.
// The widgets keep addresses inside MainSelectors() and Options(), so both must stay where they
// are while the window lives.
void MainWindow::BuildPanels(QWidget* central) {
  MainSelectorSet& s = MainSelectors();
  OptionsModel& o = Options();
  const std::vector<PanelLayout> specs = {
      {"Panel6", ObjectKind::Network,
       {{&s.Relations, "Double-click to display First Network"},
        {&s.Druginet, "Double-click to display Second Network"}},
       {"SpeedButton1", "SpeedButton5", "SpeedButton7", "SpeedButton20"},
       "NetButton", "Networks", "Show/Hide Second Network", {}},
      {"Panel5", ObjectKind::Partition,
       {{&s.Clustering, "Double-click to display First Partition"},
        {&s.Drugipart, "Double-click to display Second Partition"},
        {&s.TretjiPart, "Double-click to display Third Partition"}},
       {"SpeedButton2", "SpeedButton6", "SpeedButton12", "SpeedButton19"},
       "PartButton", "Partitions", "Show/Hide Second and Third Partition",
       {{"ParButton1", &o.ParButton1, "Use for Vertex Color in Draw Window"},
        {"ParButton2", &o.ParButton2, "Use for Symbol (or Font Color) in Draw Window"},
        {"ParButton3", &o.ParButton3, "Use for Symbol Color (or Font Size) in Draw Window"}}},
      {"Panel3", ObjectKind::Vector,
       {{&s.Vector, "Double-click to display First Vector"},
        {&s.Drugivekt, "Double-click to display Second Vector"}},
       {"SpeedButton13", "SpeedButton14", "SpeedButton15", "SpeedButton21"},
       "VecButton", "Vectors", "Show/Hide Second Vector",
       {{"VectButton1", &o.VectButton1, "Use for Vertex Size in x (and y) Direction in Draw Window"},
        {"VectButton2", &o.VectButton2, "Use for Vertex Size in y Direction in Draw Window"}}},
      {"Panel7", ObjectKind::Permutation,
       {{&s.Permutation, "Double-click to display First Permutation"},
        {&s.Drugiperm, "Double-click to display Second Permutation"}},
       {"SpeedButton3", "SpeedButton4", "SpeedButton17", "SpeedButton24"},
       "PermButton", "Permutations", "Show/Hide Second Permutation", {}},
      {"Panel1", ObjectKind::Cluster,
       {{&s.Cluster, "Double-click to display Cluster"}},
       {"SpeedButton8", "SpeedButton9", "SpeedButton18", "SpeedButton23"},
       nullptr, nullptr, nullptr,
       {{"ClsButton", &o.ClsButton,
         "In Draw Window display only Labels of Vertices that belong to Cluster"}}},
      {"Panel2", ObjectKind::Hierarchy,
       {{&s.Hierarchy, "Double-click to display Hierarchy"}},
       {"SpeedButton10", "SpeedButton11", "SpeedButton16", "SpeedButton22"},
       nullptr, nullptr, nullptr, {}},
  };
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  for (const PanelLayout& spec : specs) layout->addWidget(BuildPanel(spec));
  // Every selector as wide as the network selector: the button strips share one width.
  int stripWidth = 0;
  // The widest strip has to be known before any is fixed, hence two loops. The cluster and
  // hierarchy strips lack the show/hide button, and without the common width their selectors would
  // start further left.
  for (QWidget* strip : strips_) stripWidth = std::max(stripWidth, strip->sizeHint().width());
  for (QWidget* strip : strips_) strip->setFixedWidth(stripWidth);
  listBox_ = new QListWidget(central);
  listBox_->setObjectName("ListBox1");
  // The stretch gives the list box the height that the panels leave over.
  layout->addWidget(listBox_, 1);
}

// Lays a panel out as a grid: the button strip in column 0, the selectors below one another in
// column 1, the draw button or check boxes in column 2. Widgets made with the central widget as
// parent move into the panel when the grid takes them.
QFrame* MainWindow::BuildPanel(const PanelLayout& spec) {
  auto* panel = new QFrame(centralWidget());
  panel->setObjectName(spec.panel);
  panel->setFrameShape(QFrame::StyledPanel);
  // Without it the panel colour that ApplyLook() puts in the palette would not be painted.
  panel->setAutoFillBackground(true);
  panels_[spec.panel] = panel;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);

  auto* stripWidget = new QWidget(panel);
  stripWidget->setObjectName(QString(spec.panel) + "Buttons");
  strips_.push_back(stripWidget);
  auto* strip = new QHBoxLayout(stripWidget);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(1);
  static constexpr const char* kButtonHints[4] = {"Read", "Save", "View/Edit", "Info"};
  for (int b = 0; b < 4; ++b) strip->addWidget(AddPanelButton(spec.buttons[b], spec.kind, b, kButtonHints[b]));
  if (spec.showHide != nullptr) {
    auto* toggle = new QToolButton(panel);
    toggle->setObjectName(spec.showHide);
    toggle->setText(spec.showHideCaption);
    toggle->setToolTip(spec.showHideHint);
    // As a std::string the name is compared by its text below; two const char pointers would be
    // compared by address.
    const std::string name = spec.showHide;
    connect(toggle, &QToolButton::clicked, this, [this, name] {
      if (name == "NetButton") NetButtonClick();
      if (name == "PartButton") PartButtonClick();
      if (name == "VecButton") VecButtonClick();
      if (name == "PermButton") PermButtonClick();
      ShowModels();
    });
    buttons_[name] = toggle;
    strip->addWidget(toggle);
  }
  strip->addStretch(1);
  grid->addWidget(stripWidget, 0, 0);

  for (size_t k = 0; k < spec.selectors.size(); ++k)
    grid->addWidget(AddSelector(*spec.selectors[k].first, k == 0, spec.selectors[k].second),
                    static_cast<int>(k), 1);
  grid->setColumnStretch(1, 1);
  // Keeps the third column open where it is empty, as in the hierarchy panel, so the selectors end
  // at about the same place in every panel.
  grid->setColumnMinimumWidth(2, 24);

  if (spec.kind == ObjectKind::Network) {
    auto* draw = new QToolButton(panel);
    draw->setObjectName("NetButton1");
    draw->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    draw->setToolTip("Draw Network: Properties of Vertices can be defined by checking Partitions and Vectors");
    connect(draw, &QToolButton::clicked, this, [this] {
      NetButton1Click();
      ShowModels();
    });
    buttons_["NetButton1"] = draw;
    grid->addWidget(draw, 0, 2);
  }
  // Check box k stands in the row of selector k, so "ParButton2" is beside the second partition,
  // with which ArrangeMainPanels() hides it.
  for (size_t k = 0; k < spec.checks.size(); ++k) {
    const auto& [name, field, hint] = spec.checks[k];
    grid->addWidget(AddDrawCheck(name, field, hint), static_cast<int>(k), 2);
  }
  return panel;
}

// button must be 0 to 3: it indexes kIcons and is also the PanelButton value. A click runs the
// matching menu item through RunItem(), so button and menu cannot drift apart.
QToolButton* MainWindow::AddPanelButton(const char* name, ObjectKind kind, int button, const char* hint) {
  static constexpr QStyle::StandardPixmap kIcons[4] = {
      QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
      QStyle::SP_FileDialogContentsView, QStyle::SP_MessageBoxInformation};
  auto* b = new QToolButton(centralWidget());
  b->setObjectName(name);
  b->setIcon(style()->standardIcon(kIcons[button]));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  const PanelButton which = static_cast<PanelButton>(button);
  connect(b, &QToolButton::clicked, this, [this, kind, which] { RunItem(PanelButtonItem(kind, which)); });
  buttons_[name] = b;
  return b;
}

// Makes the combo box and its binding and enters both under the model's name. The lambdas hold the
// model by reference and read model.text when they run, so the binding must have stored the choice
// by then; the index they are passed is not used.
SelectorCombo* MainWindow::AddSelector(SelectorModel& model, bool first, const char* hint) {
  auto* box = new SelectorCombo(&model, centralWidget());
  box->setToolTip(hint);
  auto* binding = new SelectorBinding(box, &model);
  selectors_[model.name] = box;
  bindings_[model.name] = binding;
  if (first) {
    const ObjectKind kind = model.kind;
    binding->onUserChoice = [kind, &model](int) { FirstSelectorChange(kind, model.text); };
    // V works as a command only while there is a current cluster; otherwise the handler returns
    // false and the letter is typed as usual. P does the same for partitions below.
    if (kind == ObjectKind::Vector)
      box->keyHandler = [](int key) {
        if (key != Qt::Key_V || CurrentCluster == nullptr) return false;
        VectorKeyPress();
        return true;
      };
    if (kind == ObjectKind::Partition)
      box->keyHandler = [](int key) {
        if (key != Qt::Key_P || CurrentCluster == nullptr) return false;
        ClusteringKeyPress();
        return true;
      };
  } else {
    binding->onUserChoice = [&model](int) { FurtherSelectorChange(model, model.text); };
    connect(box, &SelectorCombo::popupAboutToShow, this, [&model] { FurtherSelectorDropDown(model); });
  }
  // Qt emits this on Enter and also when the field loses the keyboard, so SelectorTyped() runs
  // even when nothing was typed.
  connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { SelectorTyped(box); });
  connect(box, &SelectorCombo::doubleClicked, this, [this, box] { SelectorDoubleClicked(box); });
  return box;
}

QCheckBox* MainWindow::AddDrawCheck(const char* name, bool* field, const char* hint) {
  auto* check = new QCheckBox(centralWidget());
  check->setObjectName(name);
  check->setToolTip(hint);
  // clicked comes only from the user, while toggled would also follow setChecked(); so
  // SyncChecks() can set the boxes without running this handler again.
  connect(check, &QCheckBox::clicked, this, [this, field](bool on) {
    *field = on;
    SyncChecks();
  });
  checks_[check] = field;
  buttons_[name] = check;
  return check;
}

void MainWindow::SelectorTyped(SelectorCombo* box) {
  SelectorModel& model = *box->Model();
  const std::string text = Ss(box->currentText());
  if (&model == &FirstSelectorOf(model.kind)) {
    // Without this test, merely leaving the field would choose the same object again. Further
    // selectors have no such test here, and their handler gets the text each time.
    if (text == model.text) return;
    FirstSelectorChange(model.kind, text);
  } else {
    FurtherSelectorChange(model, text);
  }
  // Whatever the handler made of the text, the box goes back to showing the model.
  if (SelectorBinding* b = Binding(model.name)) b->Refresh();
}

// view is filled by the handler and used only when the result says NetworkView. ShowModels() runs
// in each case, since it also brings the other object windows up to date.
void MainWindow::SelectorDoubleClicked(SelectorCombo* box) {
  NetworkViewText view;
  const ShownObject shown = SelectorDblClick(*box->Model(), view);
  if (shown == ShownObject::NetworkView && objectWindows_ != nullptr) objectWindows_->ShowNetworkView(view);
  ShowModels();
}

bool MainWindow::RunItem(const std::string& name) {
  const bool ok = RunMenuItem(name);
  // Info > Show Report Window shows the Report as the window the user asked for: in front
  // and active (a report shows it without taking the keyboard from the user's window).
  if (ok && name == "ShowReportWindow1" && frontend_ != nullptr && frontend_->Report() != nullptr)
    ShowInFront(*frontend_->Report());
  // The item may have closed the window through Shell().closeMainWindow while it ran.
  // CloseProgram() is then done, and the models are not to be shown again.
  if (!closed_) ShowModels();
  return ok;
}

bool MainWindow::OpenFiles(const std::vector<std::string>& files) {
  const bool ok = HandleDroppedFiles(files);
  // Runs on failure too, because some of the files may have been opened before another failed.
  ShowModels();
  return ok;
}

// A label longer than its field would otherwise be scrolled to its end, where the cursor is left
// after the text is set. The field with the keyboard is passed over, or the cursor would jump
// while the user types.
void MainWindow::ShowLabelStarts() {
  for (const auto& [name, box] : selectors_)
    if (!box->lineEdit()->hasFocus()) box->lineEdit()->setCursorPosition(0);
}

void MainWindow::SyncChecks() {
  for (const auto& [check, field] : checks_)
    if (check->isChecked() != *field) check->setChecked(*field);
}

// Brings every widget in line with the models and can be called after any change. The bindings are
// refreshed before ShowLabelStarts(), because new text moves the cursor. The object and options
// windows are passed over while their pointers are null.
void MainWindow::ShowModels() {
  menus_->Refresh();
  for (const auto& [name, binding] : bindings_) binding->Refresh();
  ShowLabelStarts();
  SyncChecks();
  ArrangeMainPanels();
  ApplyLook();
  if (objectWindows_ != nullptr) objectWindows_->SyncAll();
  if (optionsWindow_ != nullptr) optionsWindow_->Sync();
  setWindowTitle(Qs(MainCaption()));
}

// A check box for a further selector needs both conditions: with drawing buttons on and the second
// partition hidden, "ParButton1" stays and "ParButton2" goes. The selectors themselves follow only
// their own visible flag.
void MainWindow::ArrangeMainPanels() {
  const MainSelectorSet& s = MainSelectors();
  const bool drawing = !Options().HideDrawingButtons1;
  auto show = [this](const char* name, bool on) {
    if (QAbstractButton* b = Button(name)) b->setVisible(on);
  };
  show("NetButton1", drawing);
  show("ParButton1", drawing);
  show("ParButton2", drawing && s.Drugipart.visible);
  show("ParButton3", drawing && s.TretjiPart.visible);
  show("VectButton1", drawing);
  show("VectButton2", drawing && s.Drugivekt.visible);
  show("ClsButton", drawing);
  for (const auto& [name, box] : selectors_) box->setVisible(box->Model()->visible);
}

// Each palette is fetched, changed in a few roles and set again, so the other roles keep the
// toolkit's colours.
void MainWindow::ApplyLook() {
  const OptionsModel& o = Options();
  QPalette window = palette();
  window.setColor(QPalette::Window, ToQColor(o.MainWindowColour));
  centralWidget()->setAutoFillBackground(true);
  centralWidget()->setPalette(window);
  for (const auto& [name, panel] : panels_) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, ToQColor(o.PanelColors1));
    panel->setPalette(p);
  }
  QFont font(Qs(o.FontName));
  // Qt accepts only point sizes above zero; for 0 the font keeps its default size.
  if (o.FontSize > 0) font.setPointSize(o.FontSize);
  for (const auto& [name, box] : selectors_) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ToQColor(o.DropDownColors1));
    p.setColor(QPalette::Button, ToQColor(o.DropDownColors1));
    p.setColor(QPalette::Text, ToQColor(o.ListBox1FontColor));
    box->setPalette(p);
    box->lineEdit()->setPalette(p);
    box->setFont(font);
  }
  QPalette list = listBox_->palette();
  list.setColor(QPalette::Base, ToQColor(o.ListBox1Color));
  list.setColor(QPalette::Text, ToQColor(o.ListBox1FontColor));
  listBox_->setPalette(list);
  QFont listFont = font;
  listFont.setBold(o.ListBox1FontBold);
  listFont.setItalic(o.ListBox1FontItalic);
  listBox_->setFont(listFont);
  if (frontend_ != nullptr) {
    // Passed on at each refresh, so a dialog opened later gets the colours chosen last.
    MainWindowLook look;
    look.selectorBackground = ToQColor(o.DropDownColors1);
    look.selectorText = ToQColor(o.ListBox1FontColor);
    look.listBackground = ToQColor(o.ListBox1Color);
    look.listBold = o.ListBox1FontBold;
    look.listItalic = o.ListBox1FontItalic;
    frontend_->SetLook(look);
  }
}

// Prefers the client size, since resize() sets the area without the frame. The outer size stands
// in where no client size is stored: ClientWidth 0 and Width 900 give 900. If either dimension is
// still not positive, the window keeps the size it has.
void MainWindow::ApplyGeometry() {
  const WindowGeometry& g = Geometry("Form1");
  const int width = g.ClientWidth > 0 ? g.ClientWidth : g.Width;
  const int height = g.ClientHeight > 0 ? g.ClientHeight : g.Height;
  if (width > 0 && height > 0) resize(width, height);
  PlaceStored(*this, g.Left, g.Top);
}

// Stores the outer frame and the client size side by side; width() and height() leave the frame
// out, which is what ApplyGeometry() hands back to resize().
void MainWindow::StoreGeometry() {
  WindowGeometry& g = Geometry("Form1");
  const ScreenRect frame = KnownFrameRect(*this);
  g.Left = frame.left;
  g.Top = frame.top;
  g.Width = frame.width;
  g.Height = frame.height;
  g.ClientWidth = width();
  g.ClientHeight = height();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // A further close event after the program has closed is accepted at once, without asking or
  // closing a second time.
  if (closed_) {
    e->accept();
    return;
  }
  // A refusal comes before anything is stored or shut down, so the program goes on unchanged.
  if (!MayCloseProgram()) {
    e->ignore();
    return;
  }
  // The placements must be in place before CloseProgram(), which writes the settings; stored
  // later, they would miss the file.
  StoreGeometry();
  if (optionsWindow_ != nullptr) optionsWindow_->StoreGeometry();
  // The Report window's placement: where it was read, put beside this window or moved to.
  if (frontend_ != nullptr && frontend_->Report() != nullptr) frontend_->Report()->StoreGeometry();
  const CloseResult result = CloseProgram();
  closed_ = true;
  Shell().closeMainWindow = nullptr;
  e->accept();
  // Comes last, with closed_ set and the hook cleared, because the callback may end the event
  // loop; main uses the result for the exit code.
  if (onClosed) onClosed(result);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  // Unless the drag is accepted here, Qt delivers no drop to the window.
  if (e->mimeData() != nullptr && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = LocalFileNames(e->mimeData());
  // The URLs may all name something other than local files, such as a dragged web link; the drop
  // is then left unaccepted.
  if (files.empty()) return;
  e->acceptProposedAction();
  OpenFiles(files);
}

}  // namespace omrex
