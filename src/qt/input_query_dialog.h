// The multi-field input dialog: one word-wrapped prompt and one edit field per value,
// OK and Cancel. Built at run time from the prompts, laid out from the dialog font's
// average character size.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "qt/main_look.h"

class QLineEdit;

namespace omrex {

class InputQueryDialog : public QDialog {
  Q_OBJECT
 public:
  // prompts and values have the same length. A prompt whose first character is a control
  // character and that is at least two characters long is a password prompt: that
  // character is not shown and the field shows "*" for every character.
  InputQueryDialog(const std::string& caption, const std::vector<std::string>& prompts,
                   const std::vector<std::string>& values, const MainWindowLook& look,
                   QWidget* parent = nullptr);

  // The field texts, in prompt order.
  std::vector<std::string> Values() const;
  const std::vector<QLineEdit*>& Edits() const { return edits_; }

 private:
  std::vector<QLineEdit*> edits_;
};

// True for a password prompt.
bool IsPasswordPrompt(const std::string& prompt);

}  // namespace omrex
