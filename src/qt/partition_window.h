// The partition window Form3 (listing or editing grid) and the permutation window Form5
// (listing or list of positions), bound to PartitionWindow() and PermutationWindow().
#pragma once

#include <cstdint>

#include "qt/object_form.h"

class QListView;
class QTableView;

namespace omrex {

class PartitionForm : public ObjectForm {
  Q_OBJECT
 public:
  explicit PartitionForm(QWidget* parent = nullptr);

  QTableView* Grid() const { return grid_; }
  GridModel* Cells() const { return cells_; }
  void Sync(bool force = false) override;

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;
  void ApplyLook() override;

 private:
  void ApplyGridGeometry();

  GridModel* cells_;
  QTableView* grid_;
  uint64_t revision_ = ~uint64_t{0};
};

class PermutationForm : public ObjectForm {
  Q_OBJECT
 public:
  explicit PermutationForm(QWidget* parent = nullptr);

  QListView* ListBox() const { return list_; }
  LinesModel* Items() const { return items_; }
  void Sync(bool force = false) override;
  // The double click on a row (from 0).
  void ListBox1DblClick(int row);

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;
  void ApplyLook() override;

 private:
  LinesModel* items_;
  QListView* list_;
  uint64_t revision_ = ~uint64_t{0};
};

}  // namespace omrex
