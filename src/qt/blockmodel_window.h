// The blockmodeling windows ("1-Mode BlockModeling" Form1m, "2-Mode BlockModeling" form2m).
// The widgets show the toolkit-free state of blockmodel/blockmodel_commands.h and hand every
// click to its handlers; Sync shows the state again after anything changed it.
#pragma once

#include <QWidget>

#include <functional>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace omrex {

class BlockmodelQtWindow : public QWidget {
  Q_OBJECT
 public:
  // Made hidden and sized, the window is then shown when its state says so; owner names the
  // window it first opens beside (none: where the toolkit puts it).
  BlockmodelQtWindow(bool twoMode, QWidget* parent = nullptr, std::function<const QWidget*()> owner = {});
  void Sync();

  QComboBox* ModelBox() const { return combo_; }
  QTableWidget* Grid() const { return grid_; }
  QListWidget* Types() const { return types_; }
  QListWidget* Weights() const { return weights_; }
  QListWidget* Priorities() const { return priorities_; }
  QListWidget* InModel() const { return inModel_; }
  QListWidget* Available() const { return available_; }
  QPushButton* RunStandard() const { return run_; }
  QPushButton* RunFast() const { return fast_; }
  QPushButton* Clusters() const { return clusters_; }
  QPushButton* Repetitions() const { return repetitions_; }
  QGroupBox* ConstraintsGroup() const { return constraints_; }
  // The size the shown controls need; a smaller window scrolls to the rest.
  QSize sizeHint() const override;
  // The main window's colours: the window takes the selectors' background, the model box,
  // the lists, the grid and the constraint boxes the list box's background and the
  // selectors' font colour.
  void ApplyLook();

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The constructor's steps. The controls, each group in its place on the page's grid: the
  // model box, the run buttons and the options on the left; the image grid with its cell
  // editor; the weights and priorities; the constraints below those.
  void MakeRunControls(QGridLayout* top);
  void MakeImageGrid(QGridLayout* top);
  void MakeWeightsAndPriorities(QGridLayout* top);
  void MakeConstraints(QGridLayout* top);
  // Every control's signal to its handler, the window shown again after it.
  void ConnectControls();
  // The stored size, else what the controls need; placed beside owner when first shown.
  void SizeAndShow(std::function<const QWidget*()> owner);
  // Grows the window, never shrinks it, to what the shown controls need.
  void Fit();

  bool two_;
  bool syncing_ = false;
  bool made_ = false;  // the constructor has sized the window: Sync may show it
  std::array<int, 8> shown_{-1};  // the controls shown at the last Sync
  QComboBox* combo_;
  QPushButton *repetitions_, *clusters_, *colClusters_, *run_, *fast_, *save_, *penalty_, *minSize_;
  QCheckBox *ignoreDiagonal_, *trace_;
  QTableWidget* grid_;
  QWidget* editor_;
  QListWidget *types_, *weights_, *priorities_, *inModel_, *available_;
  QGroupBox *errorType_, *values_, *constraints_;
  QScrollArea* scroll_;
  QWidget* page_;  // the controls, in the scroll area
  QLabel *weightsLabel_, *prioritiesLabel_;
  QButtonGroup *errorGroup_, *valuesGroup_;
};

// Makes the menu items show the windows (Shell().showBlockmodelWindow), made at the first
// show, opened beside owner (the main window) and deleted with it.
void InstallBlockmodelWindows(QWidget* owner);

}  // namespace omrex
