// The vector window Form12 (listing or editing grid), bound to VectorWindow().
#pragma once

#include <cstdint>

#include "qt/object_form.h"

class QTableView;

namespace omrex {

class VectorForm : public ObjectForm {
  Q_OBJECT
 public:
  explicit VectorForm(QWidget* parent = nullptr);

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

}  // namespace omrex
