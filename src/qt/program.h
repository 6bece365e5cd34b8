// The windowed program: the Qt frontend, the start-up of the shell and the windows in the
// order the program creates them (main window first, then the object windows, the Report
// window, the Options window and the About window; windows not built yet are skipped).
// main() runs one; tests start, close and start one again in the same process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/window_geometry.h"
#include "ui/startup.h"

class QWidget;

namespace omrex {

class DrawWindow;
class LineEditorWindow;
class QtCanvasFactory;
class MainWindow;
class ObjectWindows;
class OptionsWindow;
class ExportDefaultsWindow;
class QtFrontend;

class QtProgram {
 public:
  QtProgram();
  ~QtProgram();
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;

  // Installs the Qt frontend and the program's services, runs the main window's creation
  // (InitializeProgram) and creates the windows, in the command frame (InEntryFrame). When
  // the user cancelled the choice of a working directory, or memory ran out (its warning
  // shown), the program ends.
  StartResult Start(const std::string& startDirectory, const StartupOptions& options = {});
  // The main window's first showing: shown, the other windows placed beside it (the Report
  // window only when the settings file did not place it), then the start-up log and the
  // files of the command line (ShowProgram). True when all of them were read.
  bool Show(const std::vector<std::string>& arguments, const std::string& startDirectory);

  QtFrontend* Frontend() const { return frontend_.get(); }
  MainWindow* Main() const { return main_.get(); }
  ObjectWindows* Objects() const { return objects_.get(); }
  OptionsWindow* Options() const { return options_.get(); }
  LineEditorWindow* LineEditorView() const { return lineEditor_.get(); }
  DrawWindow* Draw() const { return draw_.get(); }
  ExportDefaultsWindow* ExportDefaults() const { return exportDefaults_.get(); }

 private:
  void MakeWindows();

  std::unique_ptr<QtFrontend> frontend_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<ObjectWindows> objects_;
  std::unique_ptr<OptionsWindow> options_;
  std::unique_ptr<ExportDefaultsWindow> exportDefaults_;
  std::unique_ptr<LineEditorWindow> lineEditor_;
  std::unique_ptr<DrawWindow> draw_;
  std::unique_ptr<QtCanvasFactory> canvases_;
  bool reportPlaced_ = false;  // by the settings file
};

// The first places of the windows beside the main window, mainFrame: the Report window
// (unless placeReport is false) beside it; each object window beside the Report window
// when there is the room on the screen, else beside the main window, a little lower than
// the one before, so that none hides another entirely.
void PlaceWindowsBeside(const ScreenRect& mainFrame, QWidget* report, bool placeReport,
                        ObjectWindows* objects, const std::vector<ScreenRect>& screens);

// Installs the Qt dialogs the shell asks for (the directory chooser, the colour and font
// dialogs of the Options menu).
void InstallQtShellDialogs();

}  // namespace omrex
