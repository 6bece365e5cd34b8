// The cluster window Form6 (listing or editing list), bound to ClusterWindow().
#pragma once

#include <cstddef>
#include <string>

#include "qt/object_form.h"

class QListView;

namespace omrex {

class ClusterForm : public ObjectForm {
  Q_OBJECT
 public:
  explicit ClusterForm(QWidget* parent = nullptr);

  QListView* ListBox() const { return list_; }
  LinesModel* Items() const { return items_; }
  // Without force the views are reloaded when caption, mode or sizes changed.
  void Sync(bool force = false) override;
  // The double click on an item (from 0).
  void ListBox1DblClick(int row);

 protected:
  void Activate() override;
  void Closed() override;
  void Save1Click() override;
  void SaveAs1Click() override;
  void Redisplay1Click() override;
  void ApplyLook() override;

 private:
  struct Shown {
    std::string caption;
    bool visible = false;
    bool listBoxVisible = false;
    size_t memoLines = 0;
    size_t items = 0;
    bool operator==(const Shown&) const = default;
  };

  LinesModel* items_;
  QListView* list_;
  Shown shown_;
  bool synced_ = false;
};

}  // namespace omrex
