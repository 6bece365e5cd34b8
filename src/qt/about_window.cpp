/*
 * Builds a small modal dialog from the values MakeAboutContent returns: a title, a heading, memo
 * lines and the colours, with an OK button that closes it. InstallAboutWindow stores a callback in
 * Shell(); running it calls ShowAboutWindow, which builds a new dialog and blocks until it is
 * closed. Nothing is kept between two openings, so the content is read afresh each time.
 */
#include "qt/about_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "model/session/options.h"
#include "qt/qt_text.h"
#include "ui/about_content.h"
#include "model/session/shell.h"

namespace omrex {
namespace {

// The memo's height in the window definition; its font height follows from it.
constexpr int kMemoHeight = 184;

QColor ToQColor(int32_t value) {
  const RgbColour c = ColourFromValue(value);
  return QColor(c.r, c.g, c.b);
}

// Replaces two palette roles and leaves the others as they were. A label paints its Window colour
// only with auto-fill on; the memo paints its text area from Base.
void SetColours(QWidget* w, QPalette::ColorRole background, const QColor& back,
                QPalette::ColorRole foreground, const QColor& fore) {
  QPalette pal = w->palette();
  pal.setColor(background, back);
  pal.setColor(foreground, fore);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("Form11");
  const AboutContent content = MakeAboutContent();
  const QColor colour = ToQColor(content.colour);

  setWindowTitle(Qs(content.title));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour);
  setPalette(pal);
  setAutoFillBackground(true);

  label1_ = new QLabel(Qs(content.label), this);
  label1_->setObjectName("Label1");
  QFont big = label1_->font();
  big.setBold(true);
  // A 10-point default font becomes 15 points.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  label1_->setFont(big);
  SetColours(label1_, QPalette::Window, colour, QPalette::WindowText,
             ToQColor(content.labelFontColour));

  label2_ = new QLabel(this);
  label2_->setObjectName("Label2");
  SetColours(label2_, QPalette::Window, colour, QPalette::WindowText, palette().windowText().color());
  // A hidden widget takes no room in the layout, so the memo follows the heading directly.
  label2_->hide();

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setFixedHeight(kMemoHeight);
  memo_->setMinimumWidth(kMemoHeight * 2);
  SetColours(memo_, QPalette::Base, colour, QPalette::Text, ToQColor(content.memoFontColour));
  const int ppi = parent ? parent->logicalDpiY() : logicalDpiY();
  QFont font = memo_->font();
  // The resolution already went into this height, so it is set in pixels, which Qt does not scale
  // again as it does points.
  font.setPixelSize(AboutMemoFontHeight(kMemoHeight, ppi));
  memo_->setFont(font);
  QStringList lines;
  for (const std::string& line : content.memo) lines << Qs(line);
  memo_->setPlainText(lines.join('\n'));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(label2_);
  layout->addWidget(memo_);
  layout->addWidget(buttons);
}

void ShowAboutWindow(QWidget* parent) {
  AboutWindow window(parent);
  window.exec();
}

void InstallAboutWindow(QWidget* mainWindow) {
  // Becomes null when the main window is destroyed, and the dialog then opens without a parent.
  QPointer<QWidget> parent(mainWindow);
  Shell().showAboutWindow = [parent] { ShowAboutWindow(parent.data()); };
}

}  // namespace omrex
