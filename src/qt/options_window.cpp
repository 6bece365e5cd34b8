/*
 * Builds the options window as a column of panels, of which ShowPanel makes one visible at a time.
 * The widgets are a view of the options model: a click is passed by control name to a handler such
 * as OptionsCheckBoxClick, and Sync then copies values, visibility and enabled states back into
 * the widgets. Name-keyed maps, filled while the panels are built, tie the two sides together. The
 * syncing_ flag keeps changes made by Sync from being taken for the user's. The window also tracks
 * whether the user has moved it, which decides how the next panel is placed.
 */
#include "qt/options_window.h"

#include <QAbstractTableModel>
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
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "blockmodel/signed_panel.h"
#include "model/session/options.h"
#include "qt/click_keys.h"
#include "qt/local_files.h"
#include "qt/qt_frontend.h"
#include "qt/qt_text.h"
#include "qt/screen_room.h"
#include "qt/window_place.h"
#include "ui/colour_panels.h"
#include "ui/open_files.h"
#include "ui/options_window_handlers.h"
#include "ui/repeat_command.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"

namespace omrex {

namespace {

QColor ToQColor(int32_t value) {
  const RgbColour c = ColourFromValue(value);
  return QColor(c.r, c.g, c.b);
}

// A colour panel: its colour painted flat over the whole face (the style's button gradient
// would wash it out), a one-pixel frame and the class number in the text colour; sunken
// while pressed.
class ColourPanelButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, palette().color(QPalette::Button));
    painter.setPen(isDown() ? palette().color(QPalette::Dark) : palette().color(QPalette::Mid));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the rectangle is
    // shrunk by one. A 34 by 24 face is drawn as 33 by 23, and its right and bottom lines stay
    // inside the button.
    painter.drawRect(face.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(face, Qt::AlignCenter, text());
  }
};

// The prespecification grid of the options: the data cells of the signed panel's grid
// (its shape follows the current network and partition), the fixed row 0 and column 0 of
// the cells being the headers.
class PrespecificationModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The size is read from SignedGrid at the moment of asking, and a table cell has no children,
  // hence 0 for a valid parent. The view learns of a new shape only through Reload.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : SignedGrid().rows;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : SignedGrid().columns;
  }
  // Cell takes the column first, and both indices are shifted by one past the headers: model row
  // 0, column 2 is cell (3, 1) of StringGrid1. A cell that does not exist gives an empty value.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const std::string* cell = Options().StringGrid1.Cell(index.column() + 1, index.row() + 1);
    return cell != nullptr ? Qs(*cell) : QVariant();
  }
  // The text goes through SetSignedCell, not straight into the grid. dataChanged makes the view
  // ask data again, so it shows what the options hold after the call.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    SetSignedCell(index.column() + 1, index.row() + 1, Ss(value.toString()));
    emit dataChanged(index, index);
    return true;
  }
  // An empty or absent title falls back to the position counted from 1, so section 0 shows "1".
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const std::string* cell = orientation == Qt::Horizontal
                                  ? Options().StringGrid1.Cell(section + 1, 0)
                                  : Options().StringGrid1.Cell(0, section + 1);
    return cell != nullptr && !cell->empty() ? Qs(*cell) : QString::number(section + 1);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  }
  // Nothing happens between the two calls because the model keeps no copy of the cells. The reset
  // makes the view ask for the counts, titles and texts again, and it also drops the selection and
  // an open cell editor.
  void Reload() {
    beginResetModel();
    endResetModel();
  }
};

// The Run Command panel's combo box: as wide as the panel whatever the commands it lists,
// which are read from their start in the edit line and, in the drop-down list, as far as the
// screen is wide.
class CommandsBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The base class sizes and shows the list itself, so widening has to come afterwards or it would
  // be overwritten.
  void showPopup() override {
    QComboBox::showPopup();
    WidenListToRows(*this);
  }
};

// The position in this array is the row in the list and the number in the control's name: row 6, "
// Fix (Second) Network", is known to the options model as "CheckListBox1.6". Reordering the
// captions would attach them to other settings.
constexpr const char* kCheckListItems[10] = {
    " Fix (First) Network",   " Fix (First) Partition",  " Fix (First) Vector",
    " Fix Cluster",           " Fix Permutation",        " Fix Hierarchy",
    " Fix (Second) Network",  " Fix (Second) Partition", " Fix (Second) Vector",
    " Fix (Third) Partition"};

}  // namespace

// The panels must be built before the closing Sync, which uses the grid, the check list and the
// combo box without testing them for null. The hooks set in between let toolkit-free code show,
// retitle and close this window.
OptionsWindow::OptionsWindow(QtFrontend* frontend, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form9");
  setWindowTitle("Options");
  setAcceptDrops(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(5, 5, 5, 5);
  // The window follows the size its layout asks for, so it grows and shrinks with the panel shown
  // and cannot be resized by hand.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  BuildPanels(outer);
  for (auto& [name, panel] : panels_) panel->hide();
  if (frontend != nullptr) frontend->RegisterWindow(this);
  Shell().showOptionsPanel = [this](const std::string& panel, const std::string& caption) {
    ShowPanel(panel, caption);
  };
  Shell().setOptionsCaption = [this](const std::string& caption) { setWindowTitle(Qs(caption)); };
  Shell().closeOptionsWindow = [this] { hide(); };
  LastCommands().changed = [this] { SyncLastCommands(); };
  ApplyGeometry();
  Sync();
}

// The hooks capture this window. They are cleared before its widgets go, or a later command would
// call into a destroyed object.
OptionsWindow::~OptionsWindow() {
  Shell().showOptionsPanel = nullptr;
  Shell().setOptionsCaption = nullptr;
  Shell().closeOptionsWindow = nullptr;
  LastCommands().changed = nullptr;
}

// With a title the panel is a framed group box, without one a plain widget. Both get a
// QGridLayout, which the static_casts in NextRow, AddCheck and AddField rely on. The name is the
// key by which ShowPanel finds the panel.
QWidget* OptionsWindow::AddPanel(QVBoxLayout* outer, const char* name, const char* title) {
  QWidget* panel = nullptr;
  if (title != nullptr) {
    panel = new QGroupBox(title, this);
  } else {
    panel = new QWidget(this);
  }
  panel->setObjectName(name);
  auto* layout = new QGridLayout(panel);
  layout->setVerticalSpacing(3);
  panels_[name] = panel;
  outer->addWidget(panel);
  return panel;
}

// Widgets are added to a panel's grid row by row: a full-width control, or a label with its
// field.
namespace {
// The row count serves as the index of the next free row. An empty QGridLayout already reports one
// row, so the first control of a panel lands in row 1.
int NextRow(QWidget* panel) { return static_cast<QGridLayout*>(panel->layout())->rowCount(); }
}  // namespace

// A check box whose click goes to the options model; the caller places it.
QCheckBox* OptionsWindow::MakeCheck(QWidget* parent, const char* name, const char* caption) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(name);
  const std::string box = name;
  // The clicked signal is not sent by setChecked, so it stands for an action of the user. Sync
  // follows because the handler may change other controls too, and the box must end up showing
  // what the model holds.
  connect(check, &QCheckBox::clicked, this, [this, box](bool on) {
    if (syncing_) return;
    OptionsCheckBoxClick(box, on);
    Sync();
  });
  checks_[name] = check;
  return check;
}

QCheckBox* OptionsWindow::AddCheck(QWidget* panel, const char* name, const char* caption) {
  QCheckBox* check = MakeCheck(panel, name, caption);
  static_cast<QGridLayout*>(panel->layout())->addWidget(check, NextRow(panel), 0, 1, 2);
  return check;
}

// The field is read-only and acts as a button: eventFilter turns a click on it into
// OptionsFieldClick, and Sync fills in the resulting text. The label is filed under "label:" plus
// the field's name so that both are hidden together, and also under its own name if it has one.
// Edit11's label, for instance, is found as "label:Edit11" and as "Label16".
QLineEdit* OptionsWindow::AddField(QWidget* panel, const char* labelName, const char* caption,
                                   const char* name) {
  auto* grid = static_cast<QGridLayout*>(panel->layout());
  const int row = NextRow(panel);
  auto* label = new QLabel(caption, panel);
  if (labelName != nullptr) {
    label->setObjectName(labelName);
    labels_[labelName] = label;
  }
  labels_[std::string("label:") + name] = label;
  auto* field = new QLineEdit(panel);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setCursor(Qt::PointingHandCursor);
  field->setMinimumWidth(150);
  field->installEventFilter(this);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  fields_[name] = field;
  return field;
}

// A button's id is its position in items, counted from 0, and this is the number exchanged with
// OptionsRadioClick and OptionsRadioIndex. The fourth item of RadioGroup1, "  3..Row-Dominant",
// has id 3 and the object name "RadioGroup1.3". Inserting an item in the middle would shift the
// meaning of those after it.
QGroupBox* OptionsWindow::AddRadio(QWidget* panel, const char* name, const char* title,
                                   const std::vector<const char*>& items) {
  auto* box = new QGroupBox(title, panel);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  layout->setSpacing(1);
  auto* group = new QButtonGroup(box);
  group->setObjectName(name);
  for (size_t k = 0; k < items.size(); ++k) {
    auto* b = new QRadioButton(items[k], box);
    b->setObjectName(QString("%1.%2").arg(name).arg(k));
    group->addButton(b, static_cast<int>(k));
    layout->addWidget(b);
  }
  const std::string groupName = name;
  connect(group, &QButtonGroup::idClicked, this, [this, groupName](int id) {
    if (syncing_) return;
    OptionsRadioClick(groupName, id);
    Sync();
  });
  static_cast<QGridLayout*>(panel->layout())->addWidget(box, NextRow(panel), 0, 1, 2);
  radios_[name] = group;
  radioBoxes_[name] = box;
  return box;
}

// The button is created and wired but not placed; the caller adds it to a layout. It needs no
// syncing_ test, because Sync changes a button's look and state but never clicks it. Sync also
// disables it when OptionsButtonHandler has no handler for its name.
QAbstractButton* OptionsWindow::AddButton(QWidget* panel, const char* name, const char* caption,
                                          const char* hint) {
  auto* b = new QPushButton(caption, panel);
  b->setObjectName(name);
  if (hint != nullptr) b->setToolTip(hint);
  const std::string button = name;
  connect(b, &QPushButton::clicked, this, [this, button] {
    OptionsButtonClick(button);
    Sync();
  });
  buttons_[name] = b;
  return b;
}

// The order here is the stacking order in the layout, which is hardly seen because the panels
// appear one at a time. What matters is that none is left out: Sync uses members that the repeat,
// run command and signed panels create.
void OptionsWindow::BuildPanels(QVBoxLayout* outer) {
  BuildConnectionPanel(outer);
  BuildReadSavePanel(outer);
  BuildFragmentPanel(outer);
  BuildColourTablePanel(outer);
  BuildHierarchicalPanel(outer);
  BuildRepeatPanel(outer);
  BuildRunCommandPanel(outer);
  BuildConstraintPanel(outer);
  BuildSignedPanel(outer);
  BuildMatrixPanel(outer);
}

// Type of Connection
void OptionsWindow::BuildConnectionPanel(QVBoxLayout* outer) {
  // The panel is filed again under "RadioGroup1", the name ShowPanel has to find, while its widget
  // keeps the object name "RadioGroup1Panel". The group of radio buttons can share the key because
  // it lives in a different map.
  QWidget* p = AddPanel(outer, "RadioGroup1Panel", nullptr);
  panels_.erase("RadioGroup1Panel");
  panels_["RadioGroup1"] = p;
  AddRadio(p, "RadioGroup1", "Type of Connection",
           {"  0..Min Number of Links", "  1..Null", "  2..Complete", "  3..Row-Dominant",
            "  4..Col-Dominant", "  5..Row-Regular", "  6..Col-Regular", "  7..Regular",
            "  8..Row-Functional", "  9..Col-Functional", "10..Degree Density"});
}

// Read / Save Options
void OptionsWindow::BuildReadSavePanel(QVBoxLayout* outer) {
  // Each call appends one row, so the order of the calls is the order on screen. The last argument
  // of AddField and the first name given to AddCheck are keys into the options model; the captions
  // can change freely, the keys cannot.
  QWidget* p = AddPanel(outer, "GroupBox1", "Read / Save Options");
  AddField(p, nullptr, "Threshold", "MaskEdit2");
  AddField(p, "Label20", "Large Network (Vertices)", "MaskEdit3");
  AddField(p, nullptr, "x / 0 =", "Edit1");
  AddField(p, nullptr, "0 / 0 =", "Edit2");
  AddCheck(p, "CheckBox1", "Read - Save vertices labels");
  AddCheck(p, "CheckBox12", "Save coordinates of vertices");
  AddCheck(p, "CheckBox17", "Save complete vertex description");
  AddCheck(p, "EqualVertexLabelsCheck", "Check equality of vertex descriptions by reading");
  AddCheck(p, "EqualLineLabelsCheck", "Check equality of line descriptions by reading");
  AddField(p, "Label1", "Max. vertices to draw", "MaskEdit1");
  AddCheck(p, "CheckBox2", "Auto Report");
  auto* genealogies = new QLabel("Genealogies", p);
  genealogies->setObjectName("Label22");
  static_cast<QGridLayout*>(p->layout())->addWidget(genealogies, NextRow(p), 0, 1, 2);
  AddCheck(p, "CheckBox3", "GEDCOM - Pgraph");
  AddCheck(p, "CheckBox8", "Pgraph+labels");
  AddCheck(p, "CheckBox10", "Bipartite Pgraph");
  AddCheck(p, "CheckBox9", "Ore: Different relations for male and female links");
  AddCheck(p, "CheckBox19", "Ore: Generate Godparent relation");
  AddCheck(p, "SaveUnicode", "Save Files as Unicode UTF8");
  AddCheck(p, "withBom", "With BOM");
  AddCheck(p, "IgnoreMissing", "Ignore Missing Values in menu Vector and Vectors");
  AddCheck(p, "ScientificFormat", "Use Scientific format for small/large real numbers");
}

// Type of Fragment
void OptionsWindow::BuildFragmentPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "GroupBox2", "Type of Fragment");
  AddCheck(p, "CheckBox4", "Labeled");
  AddCheck(p, "CheckBox5", "Induced");
  AddCheck(p, "CheckBox20", "     Negative lines inside fragment not allowed");
  AddCheck(p, "CheckBox6", "Check values of lines");
  AddCheck(p, "CheckBox16", "Check relation numbers");
  AddCheck(p, "CheckBox7", "Check only Cluster");
  AddCheck(p, "CheckBox11", "Extract subnetwork");
  AddCheck(p, "CheckBox14", "     Retain all vertices after extracting");
  AddCheck(p, "CheckBox13", "Same vertices determine one fragment at most");
  AddCheck(p, "ProdHier", "     Create Hierarchy with fragments");
  AddCheck(p, "CheckBox15", "Repeating vertices in fragment allowed");
  // AddButton does not touch the grid, so it makes no difference whether the button or the row
  // number is evaluated first.
  static_cast<QGridLayout*>(p->layout())
      ->addWidget(AddButton(p, "Button7", "Find", "Start Fragment Search"), NextRow(p), 0, 1, 2);
}

// The colour panels of one colour table
void OptionsWindow::BuildColourTablePanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "GroupBox3", nullptr);
  auto* grid = static_cast<QGridLayout*>(p->layout());
  // The panels fill five rows of eight: panel 13 goes to row 13 / 8 = 1 and column 13 % 8 = 5, and
  // panel 39 closes row 4. The name built from k is also how SyncColourPanels finds the button to
  // colour.
  for (int k = 0; k < 40; ++k) {
    auto* cell = new ColourPanelButton(QString::number(k), p);
    cell->setObjectName(QString("Panel%1").arg(k));
    cell->setFixedSize(34, 24);
    const std::string name = "Panel" + std::to_string(k);
    connect(cell, &QPushButton::clicked, this, [this, name] {
      OptionsButtonClick(name);
      Sync();
    });
    buttons_[name] = cell;
    grid->addWidget(cell, k / 8, k % 8);
  }
  // Taken once, after the 40 panels, when the grid has five rows; this gives 5. Reading rowCount
  // again for the second pair of buttons would depend on what has been added meanwhile. Each
  // button spans four of the eight columns.
  const int row = grid->rowCount();
  grid->addWidget(AddButton(p, "Button1", "Default Partition Colors"), row, 0, 1, 4);
  grid->addWidget(AddButton(p, "Button2", "Default GreyScale 1"), row, 4, 1, 4);
  grid->addWidget(AddButton(p, "Button3", "Default GreyScale 2"), row + 1, 0, 1, 4);
  grid->addWidget(AddButton(p, "Button5", "Partition Colors <- Relation Colors"), row + 1, 4, 1, 4);
}

// Hierarchical clustering
void OptionsWindow::BuildHierarchicalPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "Panel32a", nullptr);
  auto* title = new QLabel("Hierarchical Clustering", p);
  static_cast<QGridLayout*>(p->layout())->addWidget(title, NextRow(p), 0, 1, 2);
  // The listed order fixes the numbers of the methods in the options model, from 0 for General to
  // 5 for Ward^2.
  AddRadio(p, "RadioGroup3", "Clustering Method",
           {"General", "Minimum", "Maximum", "Average", "Ward", "Ward^2"});
  AddField(p, nullptr, "Vertical step", "Edit3");
  AddField(p, nullptr, "Fontsize", "Edit4");
  AddField(p, nullptr, "Dendrogram start", "Edit6");
  AddField(p, nullptr, "Total width", "Edit7");
  AddField(p, nullptr, "Line width", "Edit8");
  AddField(p, nullptr, "Minimum distance", "Edit5");
  AddField(p, nullptr, "Maximum distance", "Edit9");
  AddField(p, nullptr, "Label length", "Edit15");
  static_cast<QGridLayout*>(p->layout())
      ->addWidget(AddButton(p, "Button8", "RUN", "Start Hierarchical Clustering"), NextRow(p), 0, 1, 2);
}

// Repeat Last Command
void OptionsWindow::BuildRepeatPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "Panel40", nullptr);
  checkList_ = new QListWidget(p);
  checkList_->setObjectName("CheckListBox1");
  for (int k = 0; k < 10; ++k) {
    auto* item = new QListWidgetItem(kCheckListItems[k], checkList_);
    // Without the selectable flag a row can be ticked but not highlighted. The ticks are the only
    // state this list carries.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  checkList_->setMinimumHeight(200);
  // Unlike a button's clicked signal, itemChanged is also sent when the program sets a tick. The
  // connection is therefore made after the list is filled, and the syncing_ test stops Sync's own
  // changes from being reported as clicks.
  connect(checkList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (syncing_) return;
    OptionsCheckBoxClick("CheckListBox1." + std::to_string(checkList_->row(item)),
                         item->checkState() == Qt::Checked);
  });
  static_cast<QGridLayout*>(p->layout())->addWidget(checkList_, NextRow(p), 0, 1, 2);
  static_cast<QGridLayout*>(p->layout())->addWidget(AddButton(p, "Button4", "Repeat Last Command"),
                                                    NextRow(p), 0, 1, 2);
}

// Run Command
void OptionsWindow::BuildRunCommandPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "Panel41", nullptr);
  auto* grid = static_cast<QGridLayout*>(p->layout());
  const char* captions[3][2] = {
      {"Panel42", "1. Select one already executed command from the list of commands"},
      {"Panel43", "2. Edit input parameters of the command"},
      {"Panel44", "3. Run command with updated input parameters"}};
  // Adds one step heading across both columns at the next free row. Filing it in labels_ lets
  // ApplyLook find it and give it the list's font colour.
  auto caption = [&](int k) {
    auto* label = new QLabel(captions[k][1], p);
    label->setObjectName(captions[k][0]);
    label->setAutoFillBackground(true);
    labels_[captions[k][0]] = label;
    grid->addWidget(label, grid->rowCount(), 0, 1, 2);
  };
  caption(0);
  lastCommands_ = new CommandsBox(p);
  lastCommands_->setObjectName("LastCommands");
  lastCommands_->setEditable(true);
  // The list holds the log's command lines only: Enter adds no edited line to it.
  lastCommands_->setInsertPolicy(QComboBox::NoInsert);
  // Its width is the panel's, not its longest command's: a command in a folder with a long
  // path would take the window off the screen.
  lastCommands_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lastCommands_->setMinimumContentsLength(0);
  // With the contents left out of the width, this minimum is what keeps the edit line wide enough
  // to work in.
  lastCommands_->setMinimumWidth(420);
  // The line picked or typed is the line RUN Command runs.
  connect(lastCommands_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Without the test, clearing the list in SyncLastCommands would write an empty text into the
    // model before that method has read the text it is meant to show.
    if (!syncing_) LastCommands().text = Ss(text);
  });
  // A line picked shows from its start (the keyword and the objects), its end read by
  // moving through it.
  connect(lastCommands_, &QComboBox::currentIndexChanged, this,
          [this] { lastCommands_->lineEdit()->setCursorPosition(0); });
  grid->addWidget(lastCommands_, grid->rowCount(), 0, 1, 2);
  grid->addWidget(AddButton(p, "Button11", "Refresh List of Commands"), grid->rowCount(), 0, 1, 2);
  caption(1);
  caption(2);
  grid->addWidget(AddButton(p, "Button10", "RUN Command"), grid->rowCount(), 0, 1, 2);
}

// Clustering with relational constraint
void OptionsWindow::BuildConstraintPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "relconst", nullptr);
  auto* constraintTitle = new QLabel("Clustering with Constraint", p);
  static_cast<QGridLayout*>(p->layout())->addWidget(constraintTitle, NextRow(p), 0, 1, 2);
  // As with the other radio groups, the position of an item is its number in the options model,
  // here 0 to 2 in both groups.
  AddRadio(p, "method", "Method", {"Minimum", "Maximum", "Average"});
  AddRadio(p, "Strategy", "Strategy", {"Strict", "Leader", "Tolerant"});
  static_cast<QGridLayout*>(p->layout())
      ->addWidget(AddButton(p, "Button9", "RUN", "Start Clustering with Relational Constraint"),
                  NextRow(p), 0, 1, 2);
}

// Partitioning signed networks
void OptionsWindow::BuildSignedPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "SignedOptions", "Partitioning Signed Networks");
  AddField(p, nullptr, "Importance of Neg/Pos errors (alpha)", "alpha");
  AddField(p, nullptr, "Number of repetitions", "Edit10");
  AddField(p, "Label16", "Min number of vertices in (Row) Clusters", "Edit11");
  AddField(p, "Label17", "Min. number of vertices in Col Clusters", "Edit12");
  AddCheck(p, "RelaxedBalance", "Relaxed balance");
  AddField(p, "Label18", "Number of Null  blocks ", "Edit13");
  AddField(p, "Label19", "Penalty for small Null blocks", "Edit14");
  AddCheck(p, "CheckBox18", "Diagonal blocks could only be Positive or Null");
  AddRadio(p, "RadioGroup2", "Location of Null blocks", {"anywhere", "on diagonal", "off diagonal"});
  AddCheck(p, "RelPrespec", "Prespecification");
  // The constraints and the prespecification grid come and go together: Sync shows both according
  // to the state of "StringGrid1".
  AddSignedConstraints(p);
  AddPrespecificationGrid(p);
}

// The constraints of the partitioning: which of the second and third partitions and the
// vectors bound the clusters.
void OptionsWindow::AddSignedConstraints(QWidget* p) {
  auto* grid = static_cast<QGridLayout*>(p->layout());
  constraints_ = new QGroupBox("Constraints", p);
  constraints_->setObjectName("GroupBox5");
  auto* c = new QVBoxLayout(constraints_);
  for (auto [name, caption] :
       {std::pair{"Use2ndP", "2nd Partition: Vertex belongs to selected cluster"},
        std::pair{"Use3rdP", "3rd Partition: Vertex does not belong to sel. cluster"},
        std::pair{"Use1stV", "1st Vector: Minimum size of selected cluster"},
        std::pair{"Use2ndV", "2nd Vector: Maximum size of selected cluster"}}) {
    // MakeCheck is used instead of AddCheck because this box has a QVBoxLayout, while AddCheck
    // expects a QGridLayout. The boxes are still filed in checks_, so Sync treats them like the
    // others.
    c->addWidget(MakeCheck(constraints_, name, caption));
  }
  grid->addWidget(constraints_, grid->rowCount(), 0, 1, 2);
}

// The prespecification grid with its fill, load and save buttons, then RUN.
void OptionsWindow::AddPrespecificationGrid(QWidget* p) {
  auto* grid = static_cast<QGridLayout*>(p->layout());
  auto* gridRow = new QHBoxLayout;
  grid_ = new QTableView(p);
  grid_->setObjectName("StringGrid1");
  // The view does not take ownership of a model set on it. Giving the model the view as its parent
  // makes it go when the view does.
  grid_->setModel(new PrespecificationModel(grid_));
  grid_->horizontalHeader()->setDefaultSectionSize(28);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->setMinimumSize(360, 220);
  gridRow->addWidget(grid_, 1);
  auto* gridButtons = new QVBoxLayout;
  const std::pair<const char*, const char*> speed[3] = {
      {"SpeedButton1", "Fill with P, N, 0, or Space"},
      {"SpeedButton2", "Load Model with Prespecifications"},
      {"SpeedButton3", "Save Model with Prespecifications"}};
  const QStyle::StandardPixmap icons[3] = {QStyle::SP_TrashIcon, QStyle::SP_DialogOpenButton,
                                           QStyle::SP_DialogSaveButton};
  // These buttons carry an icon instead of a caption, so they are wired here and not by AddButton.
  // They are filed in buttons_ all the same, so Sync can enable and hide them. The two arrays are
  // matched by position.
  for (int k = 0; k < 3; ++k) {
    auto* b = new QToolButton(p);
    b->setObjectName(speed[k].first);
    b->setToolTip(speed[k].second);
    b->setIcon(style()->standardIcon(icons[k]));
    const std::string name = speed[k].first;
    connect(b, &QToolButton::clicked, this, [this, name] {
      OptionsButtonClick(name);
      Sync();
    });
    buttons_[name] = b;
    gridButtons->addWidget(b);
  }
  gridButtons->addStretch(1);
  gridRow->addLayout(gridButtons);
  grid->addLayout(gridRow, grid->rowCount(), 0, 1, 2);
  grid->addWidget(AddButton(p, "Button6", "RUN"), grid->rowCount(), 0, 1, 2);
}

// Export as Matrix to EPS
void OptionsWindow::BuildMatrixPanel(QVBoxLayout* outer) {
  QWidget* p = AddPanel(outer, "GroupBox4", "Export as Matrix to EPS");
  AddCheck(p, "DiamondsinGrayScale1", "Diamonds, Circles and Lines in GreyScale");
  AddCheck(p, "DifferentShapeforNegativeValues1", "Diamonds for Negative Values, Circles for 0");
  AddCheck(p, "LongLabelsonTopRight1", "Labels on Top/Right");
  AddCheck(p, "WidthofBoundaryLine1", "Thick Boundary Line");
  AddCheck(p, "LargeSquaresDiamonds1", "Large Squares/Diamonds/Circles");
  AddCheck(p, "UsePartitionColorsforVertexLabels1", "Use Partition Colors for Vertex Labels");
  AddCheck(p, "OnlyBlackBorders1", "Only Black Borders");
}

// This and the four lookups below give null for an unknown name. They search with find because
// operator[] would add a null entry, which the loops over these maps would then dereference.
QWidget* OptionsWindow::Panel(const std::string& name) const {
  const auto it = panels_.find(name);
  return it == panels_.end() ? nullptr : it->second;
}

QCheckBox* OptionsWindow::CheckBox(const std::string& name) const {
  const auto it = checks_.find(name);
  return it == checks_.end() ? nullptr : it->second;
}

QLineEdit* OptionsWindow::Field(const std::string& name) const {
  const auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : it->second;
}

QButtonGroup* OptionsWindow::RadioGroup(const std::string& name) const {
  const auto it = radios_.find(name);
  return it == radios_.end() ? nullptr : it->second;
}

QAbstractButton* OptionsWindow::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// An unknown panel name changes nothing. Otherwise the name is stored before Sync, which uses it
// to decide whether to lay out the signed grid and whether to replace the title: for "GroupBox3"
// the caption passed in gives way to that of the colour table's form.
void OptionsWindow::ShowPanel(const std::string& panel, const std::string& caption) {
  QWidget* shown = Panel(panel);
  if (shown == nullptr) return;
  for (auto& [name, w] : panels_) w->setVisible(w == shown);
  shownPanel_ = panel;
  setWindowTitle(Qs(caption));
  Sync();
  // Must follow Sync, which hides and shows controls and so changes the size needed, and must
  // precede the placement below, which depends on the final size.
  adjustSize();
  // Each panel opens where the program places it, clear of the other windows' title and
  // menu bars as they stand now; a place of the user's is kept, moved only as far as the
  // panel shown, which may be larger than the last one, needs to lie on the screen.
  if (UserPlaced())
    KeepInsideScreen(*this);
  else
    KeepClear(*this);
  // Until changeEvent sees the window become active and sets the flag again, moves by the window
  // system are not counted as the user's.
  if (!isVisible()) settled_ = false;  // the window system frames it anew
  ShowInFront(*this);
}

// True when the user moved the window during this run or when HasOwnPlace reports a place for it.
// ShowPanel then only keeps the window on the screen, and StoreGeometry saves the position.
bool OptionsWindow::UserPlaced() const { return movedByUser_ || HasOwnPlace("Form9"); }

void OptionsWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // The program's own moves, and those of the window system while it frames the window
  // shown, give the place the program chose; a move the window system makes later is the
  // user's.
  if (!e->spontaneous() || !isVisible() || !settled_) {
    // Remembers the position as the program's, for comparison with later moves. With (100, 80)
    // stored, a further event at (100, 80) is no move, while one at (140, 80) marks the window as
    // moved by the user.
    placedAt_ = pos();
  } else if (pos() != placedAt_) {
    movedByUser_ = true;
  }
}

// Copies the model into the widgets of all panels, hidden ones included, so a panel is up to date
// when it appears. Values are written only where they differ, which leaves cursors and selections
// in unchanged controls alone.
void OptionsWindow::Sync() {
  syncing_ = true;
  for (auto& [name, check] : checks_) {
    const bool on = OptionsCheckBoxState(name);
    if (check->isChecked() != on) check->setChecked(on);
    // Inside a hidden panel this only records the wish; the control appears when its panel does.
    check->setVisible(OptionsControlShown(name));
  }
  for (auto& [name, field] : fields_) {
    const QString text = Qs(OptionsFieldText(name));
    if (field->text() != text) field->setText(text);
    const bool shown = OptionsControlShown(name);
    field->setVisible(shown);
    if (QLabel* label = labels_[std::string("label:") + name]) label->setVisible(shown);
  }
  for (auto& [name, group] : radios_) {
    const int index = OptionsRadioIndex(name);
    // An index without a button, such as -1, means that nothing is chosen. An exclusive group
    // refuses to uncheck its checked button, so exclusivity is lifted for that one step and then
    // restored.
    if (QAbstractButton* b = group->button(index)) {
      if (!b->isChecked()) b->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
      group->setExclusive(false);
      checked->setChecked(false);
      group->setExclusive(true);
    }
    radioBoxes_[name]->setVisible(OptionsControlShown(name));
  }
  const bool gridShown = OptionsControlShown("StringGrid1");
  // Comes before the Reload below, so that the view reads the grid as this call leaves it. It is
  // skipped for the other panels, where the grid is not in sight.
  if (shownPanel_ == "SignedOptions") LayoutSignedGrid();
  grid_->setVisible(gridShown);
  constraints_->setVisible(gridShown);
  for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3"}) buttons_[name]->setVisible(gridShown);
  static_cast<PrespecificationModel*>(grid_->model())->Reload();
  if (QLabel* label16 = labels_["Label16"]) {
    // The field for column clusters is shown only when rows and columns are bounded separately.
    // Without it the same label speaks of clusters in general.
    const bool rowAndColumn = OptionsControlShown("Edit12");
    label16->setText(rowAndColumn ? "Min. number of vertices in Row Clusters"
                                  : "Min. number of vertices in Clusters");
  }
  // Setting a tick sends itemChanged, which is ignored here because syncing_ is still set.
  for (int k = 0; k < checkList_->count(); ++k) {
    const Qt::CheckState state =
        OptionsCheckBoxState("CheckListBox1." + std::to_string(k)) ? Qt::Checked : Qt::Unchecked;
    if (checkList_->item(k)->checkState() != state) checkList_->item(k)->setCheckState(state);
  }
  // A button whose name has no handler at the moment is greyed out. This covers the colour panels
  // and the tool buttons too, since they share the map.
  for (auto& [name, button] : buttons_) button->setEnabled(static_cast<bool>(OptionsButtonHandler(name)));
  SyncColourPanels();
  SyncLastCommands();
  ApplyLook();
  syncing_ = false;
}

// The combo box shows the model's list and text; the last item of its text becomes the
// current one, so that the arrow keys step from the line shown.
void OptionsWindow::SyncLastCommands() {
  const LastCommandsModel& model = LastCommands();
  // The method runs both inside Sync and on its own, through LastCommands().changed. Restoring the
  // former value instead of clearing the flag keeps the outer Sync protected until it ends.
  const bool wasSyncing = syncing_;
  syncing_ = true;
  bool sameItems = lastCommands_->count() == static_cast<int>(model.items.size());
  for (int k = 0; sameItems && k < lastCommands_->count(); ++k)
    sameItems = Ss(lastCommands_->itemText(k)) == model.items[static_cast<size_t>(k)];
  // The list is rebuilt only when a line differs, so an ordinary Sync leaves the current item and
  // the edit line as they are.
  if (!sameItems) {
    lastCommands_->clear();
    for (const std::string& line : model.items) lastCommands_->addItem(Qs(line));
  }
  const QString text = Qs(model.text);
  // The search runs backwards because a command may occur more than once: for the lines A, B, A
  // and the text A it stops at item 2. If the text is not in the list, it ends at -1 and the
  // current item stays.
  int item = lastCommands_->count() - 1;  // the last item of that text
  while (item >= 0 && lastCommands_->itemText(item) != text) --item;
  if (item >= 0 && lastCommands_->currentIndex() != item) lastCommands_->setCurrentIndex(item);
  // Choosing an item normally sets the edit line as well. This step is for a text that is not in
  // the list, such as an edited command, or an edit line that differs while its item is already
  // current.
  if (lastCommands_->currentText() != text) {
    lastCommands_->setEditText(text);
    lastCommands_->lineEdit()->setCursorPosition(0);
  }
  syncing_ = wasSyncing;
}

// The 40 colour panels of the edited colour table, the texts of its form.
void OptionsWindow::SyncColourPanels() {
  const ColourPanelForm& form = ColourPanels();
  // Sync runs for the other panels too, and their titles must not be replaced by the colour
  // table's.
  if (shownPanel_ == "GroupBox3") setWindowTitle(Qs(form.caption));
  if (QAbstractButton* b = Button("Button1")) b->setText(Qs(form.button1));
  if (QAbstractButton* b = Button("Button5")) b->setText(Qs(form.button5));
  // The count comes from the palette and not from the buttons built, so a row without a button is
  // skipped.
  for (int k = 0; k < PaletteRows; ++k) {
    QAbstractButton* panel = Button("Panel" + std::to_string(k));
    if (panel == nullptr) continue;
    const ColourPanelLook look = ColourPanelAt(k);
    QPalette p = panel->palette();
    p.setColor(QPalette::Button, ToQColor(look.colour));
    p.setColor(QPalette::ButtonText, look.whiteText ? QColor(Qt::white) : QColor(Qt::black));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
    panel->setToolTip(Qs(look.hint));
  }
}

void OptionsWindow::ApplyLook() {
  const OptionsModel& o = Options();
  QPalette window = palette();
  window.setColor(QPalette::Window, ToQColor(o.DropDownColors1));
  setAutoFillBackground(true);
  // The palette change this causes reaches changeEvent, which reacts only to activation, so it
  // does not start another Sync.
  setPalette(window);
  for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(checkList_),
                     static_cast<QWidget*>(lastCommands_)}) {
    QPalette p = w->palette();
    // The widget's own palette is taken as the start, so its other colours are kept and only the
    // background behind the text is replaced.
    p.setColor(QPalette::Base, ToQColor(o.ListBox1Color));
    w->setPalette(p);
  }
  for (const char* name : {"Panel42", "Panel43", "Panel44"}) {
    if (QLabel* label = labels_[name]) {
      QPalette p = label->palette();
      p.setColor(QPalette::WindowText, ToQColor(o.ListBox1FontColor));
      label->setPalette(p);
    }
  }
}

// Only the position is restored. The stored size is not applied, because the layout fixes the size
// to the panel shown.
void OptionsWindow::ApplyGeometry() {
  const WindowGeometry& g = Geometry("Form9");
  PlaceStored(*this, g.Left, g.Top);
}

void OptionsWindow::StoreGeometry() {
  WindowGeometry& g = Geometry("Form9");
  // The place only when it is the user's: the next run places each panel again otherwise.
  if (UserPlaced()) {
    g.Left = x();
    g.Top = y();
  }
  // The size follows the panel shown; a window never shown keeps the size read.
  if (!testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
  // Width and Height include the window frame, ClientWidth and ClientHeight do not: with frame
  // sides of 8 pixels, a client width of 500 is stored with a Width of 516.
  g.Width = frameGeometry().width();
  g.Height = frameGeometry().height();
  g.ClientWidth = width();
  g.ClientHeight = height();
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* e) {
  // A field works on a left click, and on the keys that press a button.
  if (e->type() == QEvent::MouseButtonRelease || IsClickKey(e)) {
    for (auto& [name, field] : fields_) {
      if (field != watched) continue;
      // The key test stands first, so the cast to a mouse event is reached only for a button
      // release.
      if (IsClickKey(e) || static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        OptionsFieldClick(name);
        Sync();
      }
      // The event ends here whichever mouse button was released; a right click on a field is
      // swallowed without running the handler.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void OptionsWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Becoming active marks the end of the framing phase that moveEvent waits for. Sync follows
    // because the options may have been changed elsewhere while another window was in front.
    settled_ = true;
    Sync();
  }
  QWidget::changeEvent(e);
}

// Without acceptance here no drop would be delivered. The test is a coarse one for URLs; dropEvent
// then looks for file names among them.
void OptionsWindow::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData() != nullptr && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void OptionsWindow::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = LocalFileNames(e->mimeData());
  // A drag whose URLs yield no local file name is left unaccepted and changes nothing.
  if (files.empty()) return;
  e->acceptProposedAction();
  // Taken before the files are handled, so the handler is told whether the prespecification grid
  // was in sight at the moment of the drop.
  const bool gridShown = isVisible() && Panel("SignedOptions")->isVisible() && grid_->isVisible();
  // A file dropped is a way into the program: a read that runs out of memory warns.
  InEntryFrame([&] { OptionsFilesDropped(files, gridShown); });
  Sync();
}

}  // namespace omrex
