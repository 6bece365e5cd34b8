#include "qt/export_defaults_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "export/export_commands.h"
#include "export/export_defaults_window.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/text/textfile.h"
#include "qt/click_keys.h"
#include "qt/main_look.h"
#include "qt/object_form.h"
#include "qt/window_place.h"

namespace omrex {
namespace {

QColor ToQColor(TColor c) {
  const RgbColour rgb = ColourFromValue(c);
  return QColor(rgb.r, rgb.g, rgb.b);
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Row {
  const char* component;
  const char* label;
};

}  // namespace

// ---------------------------------------------------------------- the picker

ColourPickerWindow::ColourPickerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form13");
  setWindowTitle("Colors EPS/SVG ");
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("ListaBarv");
  for (int k = 0; k < PickerItems; ++k) list_->addItem(Q(PickerName(k)));
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (ApplyPickerName(tag_, list_->row(item))) emit Applied();
  });
  list_->installEventFilter(this);
  resize(180, 420);
  PlaceWhenFirstShown(*this, "", [this] { return parentWidget(); });
}

bool ColourPickerWindow::eventFilter(QObject* watched, QEvent* e) {
  // The keyboard takes the name it stands on as a click does.
  if (watched == list_ && IsClickKey(e) && list_->currentRow() >= 0) {
    if (ApplyPickerName(tag_, list_->currentRow())) emit Applied();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void ColourPickerWindow::ShowFor(int tag, const std::string& name) {
  tag_ = tag;
  list_->setCurrentRow(SelectPickerItem(name));
  // The list looks as the main window's lists: their background, the selectors' text
  // colour and the list font's style.
  const MainWindowLook look = CurrentMainLook();
  SetViewColours(list_, look.listBackground, look.selectorText);
  QFont font = list_->font();
  font.setBold(look.listBold);
  font.setItalic(look.listItalic);
  list_->setFont(font);
  // Wide enough for the longest name in that font, before it is placed, so that it is
  // placed at the width it shows.
  list_->ensurePolished();
  const QMargins margins = layout()->contentsMargins();
  const int need = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                   list_->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
  if (need > width()) resize(need, height());
  show();
  // Shown, the list tells its room exactly; grown, it is kept clear of the other windows'
  // bars by its new frame.
  const int more = list_->sizeHintForColumn(0) - list_->viewport()->width();
  if (more > 0) {
    resize(width() + more, height());
    KeepClear(*this);
  }
  ShowInFront(*this);
}

// ---------------------------------------------------------------- the window

ExportDefaultsWindow::ExportDefaultsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form10");
  setWindowTitle("EPS, SVG, X3D, and VRML Defaults");
  picker_ = new ColourPickerWindow(this);
  connect(picker_, &ColourPickerWindow::Applied, this, [this] { Sync(); });

  // The groups stand close, each field as wide as the texts it shows, so that the window
  // shows all of them at the size Export > Options gives it, whole on a screen of 1024 by
  // 768 pixels.
  const QFontMetrics metrics(font());
  const int colourWidth = metrics.horizontalAdvance("MidnightBlue") + 12;
  const int numberWidth = metrics.horizontalAdvance("-000.00") + 12;
  const auto tight = [](QLayout* layout) {
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) form->setHorizontalSpacing(6);
  };
  auto field = [this, colourWidth, numberWidth](QFormLayout* form, const Row& r) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(r.component);
    edit->setReadOnly(true);
    edit->setMinimumWidth(FindNumberField(r.component) != nullptr ? numberWidth : colourWidth);
    edit->installEventFilter(this);
    auto* label = new QLabel(r.label, this);
    form->addRow(label, edit);
    fields_[r.component] = edit;
    return label;
  };
  auto check = [this](QLayout* layout, const char* component, const char* text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(component);
    layout->addWidget(box);
    checks_[component] = box;
    return box;
  };
  // A radio group, its items in rows of columns.
  auto radios = [this, &tight](QLayout* layout, const char* component, const char* title,
                               std::initializer_list<const char*> items, int columns) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(component);
    auto* grid = new QGridLayout(group);
    tight(grid);
    grid->setHorizontalSpacing(10);
    auto* buttons = new QButtonGroup(group);
    int id = 0;
    for (const char* item : items) {
      auto* b = new QRadioButton(item, group);
      grid->addWidget(b, id / columns, id % columns);
      buttons->addButton(b, id++);
    }
    radios_[component] = buttons;
    layout->addWidget(group);
    return buttons;
  };
  // A row of check boxes.
  auto checkRow = [](QVBoxLayout* column) {
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    column->addLayout(row);
    return row;
  };

  // A group box with a column of fields, below which the caller adds what else it holds.
  auto fieldBox = [this, &field, &tight](const char* title, const char* component, std::initializer_list<Row> rows) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(component);
    auto* column = new QVBoxLayout(box);
    tight(column);
    auto* form = new QFormLayout();
    tight(form);
    form->setContentsMargins(0, 0, 0, 0);
    for (const Row& r : rows) field(form, r);
    column->addLayout(form);
    return std::pair{box, column};
  };

  // The groups stand on a page that scrolls, so that the window may be smaller than they
  // are (a small screen, or a window the user made smaller).
  page_ = new QWidget;
  page_->setObjectName("Form10Page");
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("Form10Scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // Three columns: the vertex and the line groups, and the sizes group over the background
  // and border groups; the page ends 10 pixels beyond the sizes group and the line group.
  auto* grid = new QGridLayout(page_);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(6);
  auto [vertexBox, vertexLayout] =
      fieldBox("EPS/SVG Vertex Default", "EPS_Default",
               {Row{"ic", "Interior Color"}, Row{"bc", "Border Color"}, Row{"lc", "Label Color"},
                Row{"xy", "x/y Ratio"}, Row{"bw", "Bor.Width"}, Row{"fos", "FontSize"}, Row{"la", "Label Angle"},
                Row{"lr", "Label Position:           Polar Radius"}, Row{"lphi", "Polar Angle"},
                Row{"SymbolSize", "Symbol Size"}, Row{"ShapeAngle", "Shape Angle"}, Row{"Edit1", "Shapes file"}});
  QButtonGroup* shape = radios(vertexLayout, "Shape", "Shape",
                               {"ellipse", "box", "diamond", "triangle", "house", "man", "woman"}, 4);
  check(vertexLayout, "OverwriteShapes", "Export options overwrite Shapes file");
  vertexLayout->addStretch();
  grid->addWidget(vertexBox, 0, 0, 3, 1);

  // "EPS/SVG Line Default" with "Bezier Curves"
  auto [lineBox, lineLayout] =
      fieldBox("EPS/SVG Line Default", "GroupBox3",
               {Row{"linc", "Edge Color"}, Row{"arcc", "Arc Color"}, Row{"linw", "Edge Width"},
                Row{"arcw", "Arc Width"}, Row{"ars", "Arrow Size"}, Row{"ap", "Arrow Position"},
                Row{"llc", "Label Color"}, Row{"lla", "Label Angle"}, Row{"lp", "Label Position (on line)"},
                Row{"lfos", "Font Size"}, Row{"llr", "Label Position (polar):   Radius"}, Row{"llphi", "Angle"}});
  QButtonGroup* pattern = radios(lineLayout, "Pattern", "Pattern", {"Solid", "Dots"}, 2);
  auto* bezierBox = new QGroupBox("Bezier Curves", this);
  bezierBox->setObjectName("GroupBox5");
  auto* bezierLayout = new QVBoxLayout(bezierBox);
  tight(bezierLayout);
  QCheckBox* straight = check(bezierLayout, "StraightLinesOnly1", "Straight Lines");
  auto* bezierForm = new QFormLayout();
  tight(bezierForm);
  bezierForm->setContentsMargins(0, 0, 0, 0);
  for (const Row& r : {Row{"a1", "Angle 1"}, Row{"k1", "Velocity 1"}, Row{"a2", "Angle 2"},
                       Row{"k2", "Velocity 2"}}) {
    QLabel* label = field(bezierForm, r);
    bezier_[std::string(r.component) + ".label"] = label;
    bezier_[r.component] = fields_[r.component];
  }
  bezierLayout->addLayout(bezierForm);
  lineLayout->addWidget(bezierBox);
  lineLayout->addStretch();
  grid->addWidget(lineBox, 0, 1, 3, 1);

  // Sizes, opacity, effects, tooltips.
  auto [sizeBox, sizeLayout] =
      fieldBox("", "GroupBox2",
               {Row{"Edit11", "EPS, SVG, X3D, VRML Size of Vertices"}, Row{"Edit12", "X3D, VRML Width of Lines"},
                Row{"Edit13", "SVG: Opacity of Vertices"}, Row{"Edit10", "Lines"}});
  QHBoxLayout* effects = checkRow(sizeLayout);
  QCheckBox* linear = check(effects, "effect3d", "SVG: Vertices 3D Effect:  Linear");
  QCheckBox* radial = check(effects, "effect3dlin", "Radial");
  effects->addStretch();
  QHBoxLayout* tooltips = checkRow(sizeLayout);
  tooltips->addWidget(new QLabel("SVG Tooltips:", this));
  check(tooltips, "SVGTitlesVertices", "Vertices");
  check(tooltips, "SVGTitlesLines", "Lines");
  check(tooltips, "SVGTitlesClusters", "Clusters");
  tooltips->addStretch();
  check(sizeLayout, "LinesFinishedatBorder", "EPS, SVG: Lines finished at Vertex Border");
  check(sizeLayout, "RGBColors", "EPS: Use RGB colors instead of CMYK");
  grid->addWidget(sizeBox, 0, 2);

  // Background colours and the EPS border.
  auto [backBox, backLayout] =
      fieldBox("Background Colors", "GroupBox4",
               {Row{"Edit6", "Bckg. Color 1"}, Row{"bck_col1", "Bckg. Color 2"}, Row{"bck_col2", "Bckg. Color 3"}});
  QButtonGroup* gradients = radios(backLayout, "Gradients", "SVG Gradient", {"None", "Linear", "Radial"}, 3);
  grid->addWidget(backBox, 1, 2);
  // The four margins in two pairs, the border's look below them.
  auto [borderBox, borderLayout] = fieldBox("EPS Border", "GroupBox1", {});
  auto* margins = new QGridLayout();
  tight(margins);
  margins->setContentsMargins(0, 0, 0, 0);
  margins->setHorizontalSpacing(6);
  const Row pairs[2][2] = {{Row{"Edit3", "Left"}, Row{"Edit4", "Top"}}, {Row{"Edit2", "Right"}, Row{"Edit5", "Bottom"}}};
  for (int k = 0; k < 2; ++k) {
    auto* pair = new QFormLayout();
    tight(pair);
    pair->setContentsMargins(0, 0, 0, 0);
    for (const Row& r : pairs[k]) field(pair, r);
    margins->addLayout(pair, 0, k);
  }
  borderLayout->addLayout(margins);
  auto* look = new QFormLayout();
  tight(look);
  look->setContentsMargins(0, 0, 0, 0);
  for (const Row& r : {Row{"Edit7", "Border Color"}, Row{"Edit8", "Border Radius"}, Row{"Edit9", "Border Width"}})
    field(look, r);
  borderLayout->addLayout(look);
  borderLayout->addStretch();
  grid->addWidget(borderBox, 2, 2);
  scroll->setWidget(page_);

  using M = ExportDefaultsModel;
  for (auto [box, member] : {std::pair{"OverwriteShapes", &M::OverwriteShapes},
                             std::pair{"SVGTitlesVertices", &M::SVGTitlesVertices},
                             std::pair{"SVGTitlesLines", &M::SVGTitlesLines},
                             std::pair{"SVGTitlesClusters", &M::SVGTitlesClusters},
                             std::pair{"LinesFinishedatBorder", &M::LinesFinishedatBorder},
                             std::pair{"RGBColors", &M::RGBColors},
                             std::pair{"StraightLinesOnly1", &M::StraightLinesOnly1}})
    connect(checks_[box], &QCheckBox::clicked, this, [this, member = member](bool on) {
      ExportDefaults().*member = on;
      Sync();
    });
  (void)straight;
  connect(linear, &QCheckBox::clicked, this, [this](bool on) {
    SetEffect3d(true, on);
    Sync();
  });
  connect(radial, &QCheckBox::clicked, this, [this](bool on) {
    SetEffect3d(false, on);
    Sync();
  });
  for (auto [group, member] : {std::pair{shape, &M::Shape}, std::pair{pattern, &M::Pattern},
                               std::pair{gradients, &M::Gradients}})
    connect(group, &QButtonGroup::idClicked, this,
            [member = member](int id) { ExportDefaults().*member = id; });

  InstallExportDefaultsWindow([this] {
    Sync();
    SizeToFirstGroups();
    ShowInFront(*this);
  });
  Sync();
  // Export > Options gives it its size each time; the settings keep its place.
  PlaceWhenFirstShown(*this, "Form10", [this] { return owner ? owner() : nullptr; }, false);
}

ExportDefaultsWindow::~ExportDefaultsWindow() { InstallExportDefaultsWindow(nullptr); }

void ExportDefaultsWindow::SizeToFirstGroups() {
  // The groups where the page holds them at its least size. They are measured and laid out
  // afresh for that size each time: the page may have stood larger since (the user enlarged
  // the window), Sync may just have shown or hidden the Bezier fields, and the layouts of a
  // hidden window follow neither by themselves.
  ensurePolished();
  for (QWidget* w : page_->findChildren<QWidget*>()) w->updateGeometry();
  for (QLayout* l : page_->findChildren<QLayout*>()) l->invalidate();
  QLayout* grid = page_->layout();
  const QSize least = page_->minimumSizeHint();
  grid->setGeometry(QRect(QPoint(0, 0), least));
  const QWidget* lines = page_->findChild<QWidget*>("GroupBox3");
  const QWidget* sizes = page_->findChild<QWidget*>("GroupBox2");
  // The page's own size: it ends 10 pixels beyond both.
  const int width = sizes->geometry().right() + 1 + 10;
  const int height = lines->geometry().bottom() + 1 + 10;
  // The page is laid out again where it stands.
  grid->invalidate();
  resize(width, height);
  // Cut to the screen and whole on it before it shows, at the place it stands (once it has
  // been placed): a window the window system shows partly off the screen may stay so.
  if (testAttribute(Qt::WA_WState_Created)) KeepInsideScreen(*this);
}

QLineEdit* ExportDefaultsWindow::Field(const std::string& component) const {
  auto it = fields_.find(component);
  return it == fields_.end() ? nullptr : it->second;
}

QCheckBox* ExportDefaultsWindow::CheckBox(const std::string& component) const {
  auto it = checks_.find(component);
  return it == checks_.end() ? nullptr : it->second;
}

void ExportDefaultsWindow::Sync() {
  ExportDefaultsModel& d = ExportDefaults();
  for (const NumberField& f : NumberFields())
    if (QLineEdit* e = Field(std::string(f.component))) e->setText(QString::fromStdString(d.*(f.field)));
  for (const ColourField& f : ColourFields()) {
    QLineEdit* e = Field(std::string(f.component));
    if (!e) continue;
    e->setText(QString::fromStdString(d.*(f.field)));
    const FieldLook look = ColourFieldLook(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, ToQColor(look.background));
    p.setColor(QPalette::Text, ToQColor(look.text));
    e->setPalette(p);
  }
  Field("Edit1")->setText(QString::fromStdString(d.Edit1));
  using M = ExportDefaultsModel;
  for (auto [box, member] : {std::pair{"OverwriteShapes", &M::OverwriteShapes},
                             std::pair{"effect3d", &M::effect3d}, std::pair{"effect3dlin", &M::effect3dlin},
                             std::pair{"SVGTitlesVertices", &M::SVGTitlesVertices},
                             std::pair{"SVGTitlesLines", &M::SVGTitlesLines},
                             std::pair{"SVGTitlesClusters", &M::SVGTitlesClusters},
                             std::pair{"LinesFinishedatBorder", &M::LinesFinishedatBorder},
                             std::pair{"RGBColors", &M::RGBColors},
                             std::pair{"StraightLinesOnly1", &M::StraightLinesOnly1}})
    checks_[box]->setChecked(d.*member);
  for (auto [name, value] : {std::pair{"Shape", d.Shape}, std::pair{"Pattern", d.Pattern},
                             std::pair{"Gradients", d.Gradients}})
    if (QAbstractButton* b = radios_[name]->button(value)) b->setChecked(true);
  for (auto& [name, widget] : bezier_) widget->setVisible(!d.StraightLinesOnly1);
}

void ExportDefaultsWindow::FieldClicked(const std::string& component) {
  if (const NumberField* f = FindNumberField(component)) {
    InputForm10Number(*f);
  } else if (const ColourField* c = FindColourField(component)) {
    picker_->ShowFor(c->tag, ExportDefaults().*(c->field));
  } else if (component == "Edit1") {
    const std::string chosen =
        UI().ChooseOpenFile("Open", "EPS Configuration file (*.cfg)|*.cfg",
                            ExportDefaults().Edit1.empty() ? WorkDir : DirectoryOf(ExportDefaults().Edit1));
    if (!chosen.empty()) ExportDefaults().Edit1 = ShapesFileName(chosen);
  }
  Sync();
}

bool ExportDefaultsWindow::eventFilter(QObject* watched, QEvent* e) {
  // A second click soon after the first, at the same place, comes as a double click; the
  // keyboard presses a field as a button.
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick || IsClickKey(e))
    for (const auto& [name, edit] : fields_)
      if (edit == watched) {
        FieldClicked(name);
        return true;
      }
  return QWidget::eventFilter(watched, e);
}

}  // namespace omrex
