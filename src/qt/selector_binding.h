// Keeps a combo box equal to a SelectorModel, both ways: Refresh shows the model (items,
// text, selected row); a row the user picks becomes the model's selection and text and is
// handed on to onUserChoice, which makes that object current.
#pragma once

#include <QObject>

#include <functional>

#include "model/session/selectors.h"

class QComboBox;

namespace omrex {

class SelectorBinding : public QObject {
  Q_OBJECT
 public:
  // The binding lives as long as the combo box (its parent). model must outlive it.
  SelectorBinding(QComboBox* box, SelectorModel* model);

  ObjectKind Kind() const { return model_->kind; }
  QComboBox* Box() const { return box_; }
  SelectorModel* Model() const { return model_; }

  // Shows the model in the box: its items (rebuilt only when they changed), its text, its
  // row, its visibility. The box selects the model's row when that row holds the text, else
  // the first row holding the text, else the model's row, so that its open list marks the
  // object it shows. An editable box shows the text as it is, from its start when it is
  // longer than the field.
  void Refresh();

  // The row the user picked (the model already holds it).
  std::function<void(int row)> onUserChoice;

 private:
  void UserPicked(int row);
  void ShowStart();

  QComboBox* box_;
  SelectorModel* model_;
};

}  // namespace omrex
