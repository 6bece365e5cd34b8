// The vector window Form12 (listing or editing grid), bound to VectorWindow().
#pragma once

#include <cstdint>

#include "qt/object_form.h"

namespace omrex {

class VectorForm : public GridForm {
  Q_OBJECT
 public:
  explicit VectorForm(QWidget* parent = nullptr);

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;
};

}  // namespace omrex
