/*
 * Builds a modal dialog of fixed size, with a label and an edit field for each prompt, placed by
 * hand from font measurements instead of a Qt layout. The constructor works downwards in one pass:
 * it measures the widest prompt, stacks the rows, sets the buttons under the last row and takes
 * the window size from what came out. Values() reads the same edits_ list the constructor fills,
 * so the results keep the order of the prompts.
 */
#include "qt/input_query_dialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "qt/qt_text.h"

namespace omrex {

bool IsPasswordPrompt(const std::string& prompt) {
  // Without the cast a UTF-8 byte such as 0xC3 would be negative where char is signed, and an
  // accented first letter would pass as a control character.
  return prompt.size() >= 2 && static_cast<unsigned char>(prompt[0]) < 32;
}

InputQueryDialog::InputQueryDialog(const std::string& caption,
                                   const std::vector<std::string>& prompts,
                                   const std::vector<std::string>& values,
                                   const MainWindowLook& look, QWidget* parent)
    : QDialog(parent) {
  setObjectName("InputQueryForm1");
  setWindowTitle(Qs(caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);

  if (look.selectorBackground.isValid() || look.selectorText.isValid()) {
    QPalette pal = palette();
    if (look.selectorBackground.isValid()) pal.setColor(QPalette::Window, look.selectorBackground);
    if (look.selectorText.isValid()) pal.setColor(QPalette::WindowText, look.selectorText);
    setPalette(pal);
    setAutoFillBackground(true);
  }

  // Average character size of the dialog font.
  const QFontMetrics fm(font());
  // Adding 26, half of 52, rounds to the nearest pixel: a width of 390 gives 416 / 52 = 8, where
  // plain division gives 7.
  const int avg = std::max(1, (fm.horizontalAdvance(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") +
                               26) / 52);
  const int textHeight = fm.height();

  std::vector<QString> shown;
  int promptWidth = 0;
  for (const std::string& p : prompts) {
    QString text = IsPasswordPrompt(p) ? Qs(p.substr(1)) : Qs(p);
    // Only the measuring copy loses its '&': in a label with a buddy that sign marks the shortcut
    // key and takes no width.
    for (const QString& line : QString(text).remove('&').split('\n')) {
      promptWidth = std::max(promptWidth, fm.horizontalAdvance(line));
    }
    shown.push_back(std::move(text));
  }
  promptWidth += avg;
  // With avg 8 and promptWidth 120 the client is 300 wide; the edit starts at 16 + 120 = 136 and
  // gets 300 - 16 - 136 = 148.
  const int clientWidth = (promptWidth + 180) * avg / 8;
  const int margin = 2 * avg;

  int y = textHeight;
  int lastEditBottom = y;
  for (size_t k = 0; k < prompts.size(); ++k) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("Edit%1").arg(k + 1));
    edit->setMaxLength(255);
    if (IsPasswordPrompt(prompts[k])) {
      edit->setEchoMode(QLineEdit::Password);
      edit->setStyleSheet("lineedit-password-character: 42;");
    }
    if (look.listBackground.isValid() || look.selectorText.isValid()) {
      QPalette pal = edit->palette();
      if (look.listBackground.isValid()) pal.setColor(QPalette::Base, look.listBackground);
      if (look.selectorText.isValid()) pal.setColor(QPalette::Text, look.selectorText);
      edit->setPalette(pal);
    }
    QFont editFont = edit->font();
    editFont.setBold(look.listBold);
    editFont.setItalic(look.listItalic);
    edit->setFont(editFont);
    // A prompt without a value starts empty. The text is selected, so typing replaces it.
    edit->setText(Qs(k < values.size() ? values[k] : std::string()));
    edit->selectAll();

    auto* label = new QLabel(shown[k], this);
    label->setWordWrap(true);
    label->setBuddy(edit);

    const int editLeft = margin + promptWidth;
    const int editHeight = edit->sizeHint().height();
    edit->setGeometry(editLeft, y, std::max(avg, clientWidth - margin - editLeft), editHeight);
    // The label's first text line on the edit's text line.
    const int labelTop = y + std::max(0, (editHeight - textHeight) / 2);
    const int labelHeight = std::max(textHeight, label->heightForWidth(promptWidth));
    label->setGeometry(margin, labelTop, promptWidth, labelHeight);

    lastEditBottom = y + editHeight;
    // The taller of label and edit decides where the next row starts. With y 16, text height 16
    // and edit height 24, a three-line label runs from 20 to 68, the edit ends at 40, and the next
    // row begins at 73.
    y = std::max(lastEditBottom, labelTop + labelHeight) + 5;
    edits_.push_back(edit);
  }

  const int buttonWidth = std::max(50 * avg / 6, fm.horizontalAdvance("Cancel") + avg);
  const int buttonHeight = 14 * textHeight / 8;
  // y - 5 takes back the gap added after the last row. Without prompts lastEditBottom is the
  // larger and still holds the top margin.
  const int buttonTop = std::max(lastEditBottom, y - 5) + 15;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  ok->setGeometry(clientWidth - 2 * (margin + buttonWidth), buttonTop, buttonWidth, buttonHeight);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setGeometry(clientWidth - (margin + buttonWidth), buttonTop, buttonWidth, buttonHeight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(clientWidth, buttonTop + buttonHeight + 13);
  if (!edits_.empty()) edits_.front()->setFocus();

  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

// Gives the texts as they stand at the call, after Cancel as well as after OK, so the caller has
// to look at the dialog's result first.
std::vector<std::string> InputQueryDialog::Values() const {
  std::vector<std::string> out;
  out.reserve(edits_.size());
  for (const QLineEdit* e : edits_) out.push_back(Ss(e->text()));
  return out;
}

}  // namespace omrex
