// The export defaults window ("EPS, SVG, X3D, and VRML Defaults", Form10) and its colour
// picker ("Colors EPS/SVG ", Form13). The widgets show the fields of ExportDefaults() and
// hand clicks to the toolkit-free handlers of export/export_defaults_window.h; Sync shows
// the model again after anything changed it.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace omrex {

class ColourPickerWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own that first opens beside parent.
  explicit ColourPickerWindow(QWidget* parent = nullptr);
  // Shows the picker for the colour field of tag with its current name selected, its list
  // in the colours and font style of the main window's lists.
  void ShowFor(int tag, const std::string& name);
  int Tag() const { return tag_; }
  QListWidget* List() const { return list_; }

 signals:
  void Applied();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QListWidget* list_ = nullptr;
  int tag_ = 0;
};

class ExportDefaultsWindow : public QWidget {
  Q_OBJECT
 public:
  // Installs itself as the window that Export > Options shows. It first opens at the place
  // the settings keep for it (Form10), else beside the window that owner names; its picker
  // opens beside it.
  explicit ExportDefaultsWindow(QWidget* parent = nullptr);
  ~ExportDefaultsWindow() override;

  // The window Export > Options was chosen in; none: the window opens centred.
  std::function<const QWidget*()> owner;

  void Sync();
  QLineEdit* Field(const std::string& component) const;
  QCheckBox* CheckBox(const std::string& component) const;
  ColourPickerWindow* Picker() const { return picker_; }
  // What a click on a field does (number dialog, colour picker, shapes file).
  void FieldClicked(const std::string& component);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::map<std::string, QLineEdit*> fields_;
  std::map<std::string, QCheckBox*> checks_;
  std::map<std::string, QButtonGroup*> radios_;
  std::map<std::string, QWidget*> bezier_;
  // The client size Export > Options gives the window: to the right edge of the sizes
  // group and the bottom of the line group, 10 pixels beyond each.
  void SizeToFirstGroups();

  ColourPickerWindow* picker_ = nullptr;
  QWidget* page_ = nullptr;
};

}  // namespace omrex
