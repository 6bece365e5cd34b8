/*
 * Ties a grid window to the vector window's model: the base form gets callbacks that ask
 * VectorWindow() anew at each call, and the overrides hand the user's commands on to the model's
 * functions.
 */
#include "qt/vector_window.h"

#include "model/windows/vector_window.h"

namespace omrex {

VectorForm::VectorForm(QWidget* parent)
    : GridForm(
          VectorWindowName,
          []() -> const std::vector<std::string>& { return VectorWindow().memo; },
          GridCells{
              [] { return VectorWindow().rows; },
              [] { return VectorWindow().columns; },
              VectorGridCell,
              VectorGridGetEditText,
              VectorGridSetEditText,
          },
          [] {
            const VectorWindowModel& w = VectorWindow();
            // The values go in by position, so their order must stay that of GridWindowState.
            return GridWindowState{w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible,
                                   w.gridVisible, w.revision};
          },
          VectorGridGeometry, parent) {
  Sync(true);
}

void VectorForm::Activate() { VectorWindowActivate(); }

void VectorForm::Closed() { VectorWindow().visible = false; }

void VectorForm::Save1Click() { VectorWindowToReport(); }

void VectorForm::SaveAs1Click() { SaveListingAs(VectorWindowSaveAs); }

void VectorForm::Redisplay1Click() {
  // The command runs before Sync, so that the form takes up the state it leaves.
  VectorRedisplay();
  Sync();
}

}  // namespace omrex
