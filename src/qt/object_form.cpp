/*
 * Provides the common parts of the object windows: a form that stacks a text listing and an editor
 * page, list and grid models, and an in-place cell editor. The models hold no text, only counts;
 * they fetch each line or cell through callbacks, so they must be reloaded when the number of rows
 * changes. Activating a window calls Activate, Sync and ApplyLook in that order. In the grid form,
 * Sync compares a revision number, rebuilds models and column widths when it differs, and passes
 * the window state to ShowState, which picks the page and shows or hides the window. Typed text
 * takes the opposite way, from the editor through GridModel to the cell callbacks.
 */
#include "qt/object_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "model/session/frontend.h"
#include "model/session/options.h"
#include "qt/qt_frontend.h"
#include "qt/qt_text.h"
#include "qt/window_place.h"
#include "ui/menu_accelerators.h"

namespace omrex {

namespace {
constexpr const char* kFilled = "omrexFilled";

// The caption of an action without its accelerator mark ("&&" is a shown "&").
std::string UnmarkedCaption(const QAction& action) {
  const std::string text = Ss(action.text());
  std::string caption;
  caption.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and keeps the character after it: "&File" becomes "File" and "A && B" becomes
    // "A & B". An "&" at the very end has nothing to mark and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    caption += text[i];
  }
  return caption;
}

// Marks the shown items of one menu (or of the bar).
void MarkItems(const QList<QAction*>& items) {
  std::vector<QAction*> shown;
  std::vector<std::string> captions;
  for (QAction* a : items) {
    if (a->isSeparator()) continue;
    // The caption is recovered from the shown text, so marking the same menu again starts from the
    // plain caption and marks do not pile up.
    const std::string caption = UnmarkedCaption(*a);
    if (a->isVisible()) {
      shown.push_back(a);
      captions.push_back(caption);
    } else if (const QString text = Qs(MarkAccelerator(caption, std::string::npos)); a->text() != text) {
      a->setText(text);
    }
  }
  // Only visible items are offered, so a hidden one takes no letter away from them.
  const std::vector<size_t> marks = ChooseAccelerators(captions);
  for (size_t i = 0; i < shown.size(); ++i)
    if (const QString text = Qs(MarkAccelerator(captions[i], marks[i])); shown[i]->text() != text)
      shown[i]->setText(text);
}

}  // namespace

void MarkMenuAccelerators(QMenuBar& bar) {
  // The bar is one set and each menu hanging from it another, so the same letter may serve in
  // both. Menus nested deeper are not visited.
  MarkItems(bar.actions());
  for (QAction* top : bar.actions())
    if (QMenu* menu = top->menu()) MarkItems(menu->actions());
}

MainWindowLook CurrentMainLook() {
  // With a frontend of another type the cast gives null and a default look is used.
  if (const auto* qt = dynamic_cast<const QtFrontend*>(&UI())) return qt->Look();
  return MainWindowLook();
}

QFont ObjectWindowFont(const MainWindowLook& look, int pixelHeight) {
  QFont f(Qs(Options().FontMonospacedName));
  // A positive pixel height wins over the point size of the options; when neither is positive,
  // Qt's default size stays.
  if (pixelHeight > 0) {
    f.setPixelSize(pixelHeight);
  } else if (Options().FontSize > 0) {
    f.setPointSize(Options().FontSize);
  }
  // The hint guides Qt to another typewriter face when the named font is not installed.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setBold(look.listBold);
  f.setItalic(look.listItalic);
  return f;
}

void SetViewColours(QWidget* view, const QColor& base, const QColor& text) {
  // An invalid colour means "leave as it is"; with both invalid the view is not given a palette of
  // its own.
  if (!base.isValid() && !text.isValid()) return;
  QPalette pal = view->palette();
  if (base.isValid()) pal.setColor(QPalette::Base, base);
  if (text.isValid()) pal.setColor(QPalette::Text, text);
  view->setPalette(pal);
}

void SetWindowColour(QWidget* window, const QColor& colour) {
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, colour);
  window->setPalette(pal);
  // A plain child widget does not paint its background by itself, so the palette colour would not
  // show without this.
  window->setAutoFillBackground(true);
}

void ApplyGridLook(QTableView* grid, GridModel* cells, const MainWindowLook& look,
                   int pixelHeight) {
  grid->setFont(ObjectWindowFont(look, pixelHeight));
  SetViewColours(grid, look.listBackground, look.selectorText);
  cells->SetFixedColour(look.selectorBackground);
  if (look.selectorBackground.isValid()) {
    // The header is coloured by a style sheet because many styles draw header sections without
    // regard to the palette.
    grid->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: " + look.selectorBackground.name() + "; }");
  }
  // Repaints the cells so that the first column asks the model for its new background.
  grid->viewport()->update();
}

void SetGridGeometry(QTableView* grid, const GridGeometry& g) {
  grid->verticalHeader()->setDefaultSectionSize(g.rowHeight);
  // The font has to be set before the metrics are taken, because the widths below are measured
  // with it.
  grid->setFont(ObjectWindowFont(CurrentMainLook(), g.fontHeight));
  const QFontMetrics metrics(grid->font());
  const QAbstractItemModel* m = grid->model();
  for (int c = 0; c < m->columnCount() && c < 3; ++c) {
    int width = g.columnWidth[c];
    // The first two columns grow to fit the text of the first row plus 8 pixels: a given width of
    // 40 and a text 50 wide make 58. The third takes its given width, and further columns are left
    // alone.
    if (c < 2 && m->rowCount() > 0)
      width = std::max(width, metrics.horizontalAdvance(m->index(0, c).data().toString()) + 8);
    grid->setColumnWidth(c, width);
  }
}

// ---------------------------------------------------------------- LinesModel

LinesModel::LinesModel(Source source, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)) {
  rows_ = static_cast<int>(source_().size());
}

int LinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant LinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const std::vector<std::string>& lines = source_();
  const auto row = static_cast<size_t>(index.row());
  // The source is read afresh at each call and may have become shorter than rows_ since the last
  // reload, so the row is checked against the present size.
  if (row >= lines.size()) return {};
  return Qs(lines[row]);
}

void LinesModel::Refresh() {
  const int rows = static_cast<int>(source_().size());
  // A changed count needs a full reset, which drops selection and current row. With the same count
  // only the texts are announced, and the view keeps both.
  if (rows != rows_) {
    Reload();
    return;
  }
  // An empty list has no last row to name, so nothing is emitted.
  if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
}

void LinesModel::Reload() {
  beginResetModel();
  // The count changes between the begin and end calls, as Qt requires of a model reset.
  rows_ = static_cast<int>(source_().size());
  endResetModel();
}

// ---------------------------------------------------------------- GridModel

GridModel::GridModel(GridCells cells, QObject* parent)
    : QAbstractTableModel(parent), cells_(std::move(cells)) {
  // Row 0 of the cells is the header, so 5 rows give 4 in the model; the lower limit of 0 covers
  // cells without any row.
  rows_ = std::max(0, static_cast<int>(cells_.rows()) - 1);
  columns_ = cells_.columns();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Model row 0 is cell row 1, because the header comes first in the cells.
  const int32_t row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
      return Qs(cells_.cell(index.column(), row));
    case Qt::EditRole:
      // The text to edit has its own callback and may differ from the text shown.
      return Qs(cells_.editText(index.column(), row));
    case Qt::BackgroundRole:
      if (index.column() == 0 && fixedColour_.isValid()) return fixedColour_;
      return {};
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Qs(cells_.cell(section, 0));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The first column holds fixed cells: it can be selected but not edited.
  if (index.column() > 0) f |= Qt::ItemIsEditable;
  return f;
}

// The grid's editor has handed on every change already.
bool GridModel::setData(const QModelIndex&, const QVariant&, int) { return false; }

void GridModel::Reload() {
  beginResetModel();
  rows_ = std::max(0, static_cast<int>(cells_.rows()) - 1);
  columns_ = cells_.columns();
  endResetModel();
}

void GridModel::EditTextChanged(const QModelIndex& index, const QString& text) {
  // An index of another model would address the wrong cell here, so it is ignored.
  if (!index.isValid() || index.model() != this) return;
  cells_.setEditText(index.column(), index.row() + 1, Ss(text));
  // Only the edited cell is announced, so the open editor and the rest of the grid stay as they
  // are.
  emit dataChanged(index, index, {Qt::DisplayRole});
}

// ---------------------------------------------------------------- LiveEditDelegate

QWidget* LiveEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("InplaceEdit");
  edit->setFont(option.font);
  edit->setFrame(false);
  // A model reset makes a persistent index invalid, so text typed into an editor that outlives a
  // Reload is dropped and not written to some other cell.
  const QPersistentModelIndex at(index);
  // textEdited reports only the user's changes, not setText, so filling the editor does not write
  // the text back to the cell.
  connect(edit, &QLineEdit::textEdited, this, [at](const QString& text) {
    if (!at.isValid()) return;
    auto* grid = qobject_cast<GridModel*>(const_cast<QAbstractItemModel*>(at.model()));
    if (grid != nullptr) grid->EditTextChanged(at, text);
  });
  return edit;
}

// The text is set once, when the editor opens: later changes of the cell come from the
// editor itself.
void LiveEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  // The view calls this again when dataChanged names the edited cell, which happens at each
  // keystroke. Without the property the text would be replaced, and the cursor moved, while the
  // user types.
  if (edit == nullptr || edit->property(kFilled).toBool()) return;
  edit->setText(index.data(Qt::EditRole).toString());
  edit->setProperty(kFilled, true);
}

// Each keystroke has already gone through EditTextChanged, so closing the editor has nothing to
// commit, and leaving it with Escape takes nothing back.
void LiveEditDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

QTableView* NewEditGrid(QWidget* parent, GridModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName("StringGrid1");
  grid->setModel(model);
  // The view does not take ownership of a delegate; making the grid its parent ties their
  // lifetimes.
  grid->setItemDelegate(new LiveEditDelegate(grid));
  grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  // Lets SetGridGeometry use row heights below the minimum that the style would impose.
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setStretchLastSection(false);
  return grid;
}

QListView* NewLinesView(QWidget* parent, LinesModel* model, const char* name) {
  auto* view = new QListView(parent);
  view->setObjectName(name);
  view->setModel(model);
  // The view may then measure one row for all, which keeps long listings quick. It relies on rows
  // of equal height, hence no word wrap.
  view->setUniformItemSizes(true);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return view;
}

// ---------------------------------------------------------------- ObjectForm

ObjectForm::ObjectForm(const char* name, LinesModel::Source memoLines, QWidget* parent)
    : QMainWindow(parent) {
  setObjectName(name);
  stack_ = new QStackedWidget(this);
  setCentralWidget(stack_);
  memoModel_ = new LinesModel(std::move(memoLines), this);
  memo_ = NewLinesView(stack_, memoModel_, "Memo1");
  memo_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The first page added is the current one, so the listing shows until ShowState chooses.
  stack_->addWidget(memo_);

  file1_ = menuBar()->addMenu("File");
  file1_->setObjectName("File1");
  file1_->menuAction()->setObjectName("File1");
  save1_ = file1_->addAction("Append to Report", this, [this] { Save1Click(); });
  save1_->setObjectName("Save1");
  saveAs1_ = file1_->addAction("Save As", this, [this] { SaveAs1Click(); });
  saveAs1_->setObjectName("SaveAs1");
  redisplay1_ = menuBar()->addAction("Redisplay", this, [this] { Redisplay1Click(); });
  redisplay1_->setObjectName("Redisplay1");
  // Hidden before the marks are chosen, so that it takes no letter until ShowState shows it.
  redisplay1_->setVisible(false);
  MarkMenuAccelerators(*menuBar());
  resize(420, 520);
}

void ObjectForm::AddEditor(QWidget* editor) {
  // Without this call editor_ stays null, and ShowState falls back to the listing.
  editor_ = editor;
  stack_->addWidget(editor);
}

void ObjectForm::ShowState(const std::string& caption, bool visible, bool fileMenuVisible,
                           bool redisplayVisible, bool editorVisible, bool raise) {
  setWindowTitle(Qs(caption));
  // Marks depend on which items are visible, so they are chosen again only when one of these two
  // changes. Both visibilities are set before the marking.
  if (file1_->menuAction()->isVisible() != fileMenuVisible || redisplay1_->isVisible() != redisplayVisible) {
    file1_->menuAction()->setVisible(fileMenuVisible);
    redisplay1_->setVisible(redisplayVisible);
    MarkMenuAccelerators(*menuBar());
  }
  stack_->setCurrentWidget(editorVisible && editor_ != nullptr ? editor_ : memo_);
  if (!visible) {
    if (isVisible()) hide();
    return;
  }
  // Opened, it comes in front with the keyboard; shown anew, it comes to the top.
  if (!isVisible())
    ShowInFront(*this);
  else if (raise)
    RaiseWindow(*this);
}

void ObjectForm::ApplyMemoLook(const MainWindowLook& look) {
  memo_->setFont(ObjectWindowFont(look));
  SetViewColours(memo_, look.selectorBackground, look.selectorText);
}

void ObjectForm::SaveListingAs(const std::function<bool(const std::string&)>& save) {
  // An empty name ends the command without calling save.
  const std::string file = AskListingFileName();
  if (!file.empty()) save(file);
}

bool ObjectForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // Activate runs first, so that Sync and ApplyLook work on the state it leaves behind.
    Activate();
    Sync();
    ApplyLook();
  }
  return QMainWindow::event(e);
}

void ObjectForm::closeEvent(QCloseEvent* e) {
  Closed();
  QMainWindow::closeEvent(e);
}

// ---------------------------------------------------------------- GridForm

GridForm::GridForm(const char* name, LinesModel::Source memoLines, GridCells cells,
                   std::function<GridWindowState()> state,
                   std::function<GridGeometry(int ppi)> geometry, QWidget* parent)
    : ObjectForm(name, std::move(memoLines), parent),
      state_(std::move(state)),
      geometry_(std::move(geometry)) {
  cells_ = new GridModel(std::move(cells), this);
  grid_ = NewEditGrid(this, cells_);
  AddEditor(grid_);
  // Records the starting size set by the base constructor, so that a first resize event with the
  // same size is not taken for the user's.
  fittedSize_ = size();
}

void GridForm::ApplyGridGeometry() { SetGridGeometry(grid_, geometry_(grid_->logicalDpiY())); }

void GridForm::Sync(bool force) {
  const GridWindowState w = state_();
  // The rebuild is tied to the revision, so activating an unchanged window keeps the selection,
  // scroll position and any open editor.
  const bool rebuilt = force || w.revision != revision_;
  if (rebuilt) {
    revision_ = w.revision;
    MemoModel()->Reload();
    cells_->Reload();
    // The models are reloaded first because the geometry reads their column count and first row,
    // and FitColumns then adds up the widths set here.
    ApplyGridGeometry();
    if (w.gridVisible) FitColumns();
  }
  // A rebuild also raises a window that is already open; a mere change of caption or visibility
  // does not.
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.gridVisible, rebuilt);
}

void GridForm::FitColumns() {
  // Once the user has chosen a size, the window is no longer widened.
  if (userSized_) return;
  int columns = 0;
  for (int c = 0; c < cells_->columnCount(); ++c) columns += grid_->columnWidth(c);
  const int scrollBar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
  const int header = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
  // Columns of 460 pixels, a scroll bar of 16, no row header and a frame of 1 need 460 + 0 + 16 +
  // 2 + 2 = 480.
  const int needed = columns + header + scrollBar + 2 * grid_->frameWidth() + 2;
  // The window only grows: narrower columns leave its width as it is.
  if (needed <= width()) return;
  // PlaceFrame works on the outer frame while needed counts the inside, so the window borders are
  // added.
  const QSize frameExtra = frameGeometry().size() - geometry().size();
  const std::vector<ScreenRect> screens = AvailableScreens();
  const ScreenRect frame = FrameRect(*this);
  ScreenRect wider{frame.left, frame.top, needed + frameExtra.width(), frame.height};
  if (const ScreenRect* s = ScreenOf(frame, screens)) {
    wider.width = std::min(wider.width, s->width);
    // Moves the frame left just far enough to stay on its screen: on a screen from 0 to 1280, a
    // frame at 900 that is 480 wide goes to 800. The width is limited first, so the left edge can
    // always be kept on the screen.
    wider.left = std::max(s->left, std::min(wider.left, s->left + s->width - wider.width));
  }
  PlaceFrame(*this, wider);
  // Remembered so that resizeEvent can tell this size from one the user drags.
  fittedSize_ = size();
}

void GridForm::resizeEvent(QResizeEvent* e) {
  // A size the window system gives that is not the one fitted: the user's.
  if (e->spontaneous() && fittedSize_.isValid() && e->size() != fittedSize_) userSized_ = true;
  ObjectForm::resizeEvent(e);
}

void GridForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  // The font height is asked for again, so that a new look keeps the height Sync gave the grid.
  ApplyGridLook(grid_, cells_, look, geometry_(grid_->logicalDpiY()).fontHeight);
}

// ---------------------------------------------------------------- ListForm

ListForm::ListForm(const char* name, LinesModel::Source memoLines, LinesModel::Source items,
                   QWidget* parent)
    : ObjectForm(name, std::move(memoLines), parent) {
  items_ = new LinesModel(std::move(items), this);
  list_ = NewLinesView(this, items_, "ListBox1");
  // Replaces the permanent scroll bars that NewLinesView sets for listings.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(list_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { ListBox1DblClick(index.row()); });
  AddEditor(list_);
}

void ListForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  list_->setFont(ObjectWindowFont(look));
  // The list takes the list background, whereas the listing page takes that of the selectors; both
  // share the selector's text colour.
  SetViewColours(list_, look.listBackground, look.selectorText);
}

}  // namespace omrex
