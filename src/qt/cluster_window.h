// The cluster window Form6 (listing or editing list), bound to ClusterWindow().
#pragma once

#include <cstddef>
#include <string>

#include "qt/object_form.h"

namespace omrex {

class ClusterForm : public ListForm {
  Q_OBJECT
 public:
  explicit ClusterForm(QWidget* parent = nullptr);

  // Without force the views are reloaded when caption, mode or sizes changed.
  void Sync(bool force = false) override;
  // The double click on an item (from 0).
  void ListBox1DblClick(int row) override;

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;

 private:
  struct Shown {
    std::string caption;
    bool visible = false;
    bool listBoxVisible = false;
    size_t memoLines = 0;
    size_t items = 0;
    bool operator==(const Shown&) const = default;
  };

  Shown shown_;
  bool synced_ = false;
};

}  // namespace omrex
