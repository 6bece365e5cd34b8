// The partition window Form3 (listing or editing grid) and the permutation window Form5
// (listing or list of positions), bound to PartitionWindow() and PermutationWindow().
#pragma once

#include <cstdint>

#include "qt/object_form.h"

namespace omrex {

class PartitionForm : public GridForm {
  Q_OBJECT
 public:
  explicit PartitionForm(QWidget* parent = nullptr);

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;
};

class PermutationForm : public ListForm {
  Q_OBJECT
 public:
  explicit PermutationForm(QWidget* parent = nullptr);

  void Sync(bool force = false) override;
  void ListBox1DblClick(int row) override;

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;

 private:
  uint64_t revision_ = ~uint64_t{0};
};

}  // namespace omrex
