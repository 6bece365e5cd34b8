#include "qt/program.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include <algorithm>
#include <filesystem>

#include "model/session/frontend.h"
#include "model/session/options.h"
#include "qt/about_window.h"
#include "qt/blockmodel_window.h"
#include "draw/canvas.h"
#include "qt/draw_window.h"
#include "qt/export_defaults_window.h"
#include "qt/line_editor_window.h"
#include "qt/qpainter_canvas.h"
#include "qt/main_window.h"
#include "qt/menu_builder.h"
#include "qt/object_windows.h"
#include "qt/options_window.h"
#include "qt/program_runner.h"
#include "qt/qt_frontend.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/window_place.h"
#include "ui/open_files.h"
#include "ui/options_window_handlers.h"
#include "ui/program_services.h"
#include "ui/settings.h"
#include "ui/shell_state.h"
#include "model/session/shell.h"

namespace omrex {

void InstallQtShellDialogs() {
  Shell().chooseDirectory = [](const std::string& start) {
    const QString dir = QFileDialog::getExistingDirectory(nullptr, "Select Directory", Qs(start));
    return Ss(dir);
  };
  AppearanceDialogs().chooseColour = [](int32_t& colour) {
    const RgbColour c = ColourFromValue(colour);
    const QColor chosen = QColorDialog::getColor(QColor(c.r, c.g, c.b));
    if (!chosen.isValid()) return false;
    colour = ColourValue(RgbColour{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                                   static_cast<uint8_t>(chosen.blue())});
    return true;
  };
  AppearanceDialogs().chooseFont = [](FontChoice& font) {
    QFont start(Qs(font.name));
    if (font.size > 0) start.setPointSize(font.size);
    start.setBold(font.bold);
    start.setItalic(font.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start);
    if (!ok) return false;
    font.name = Ss(chosen.family());
    if (chosen.pointSize() > 0) font.size = chosen.pointSize();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    return true;
  };
}

QtProgram::QtProgram() = default;

QtProgram::~QtProgram() {
  draw_.reset();
  InstallCanvasFactory(nullptr);
  canvases_.reset();
  lineEditor_.reset();
  exportDefaults_.reset();
  options_.reset();
  objects_.reset();
  main_.reset();
  InstallProgramRunner(nullptr);
  if (&UI() == frontend_.get()) InstallFrontend(nullptr);
  frontend_.reset();
}

StartResult QtProgram::Start(const std::string& startDirectory, const StartupOptions& options) {
  frontend_ = std::make_unique<QtFrontend>();
  InstallFrontend(frontend_.get());
  InstallProgramServices();
  InstallQtShellDialogs();
  const StartResult started = InitializeProgram(startDirectory, options);
  if (started != StartResult::Started) return started;
  return InEntryFrame([&] { MakeWindows(); }) ? StartResult::Started : StartResult::Failed;
}

void QtProgram::MakeWindows() {
  main_ = std::make_unique<MainWindow>(frontend_.get());
  lineEditor_ = std::make_unique<LineEditorWindow>(frontend_.get());
  // No place of its own is kept: it first opens beside the main window, clear of its menus.
  PlaceWhenFirstShown(*lineEditor_, "", [this] { return static_cast<const QWidget*>(main_.get()); });
  InstallQtProgramRunner();
  InstallQtOutsidePrograms();
  BindProgramList(main_->ListBox(), [this] { main_->Menus()->Refresh(); });
  objects_ = std::make_unique<ObjectWindows>(frontend_.get());
  canvases_ = std::make_unique<QtCanvasFactory>();
  InstallCanvasFactory(canvases_.get());
  draw_ = std::make_unique<DrawWindow>(frontend_.get());
  draw_->owner = [this] { return static_cast<const QWidget*>(main_.get()); };
  std::error_code ec;
  reportPlaced_ = std::filesystem::is_regular_file(SettingsFilePath(), ec) &&
                  frontend_->Report()->LoadIni(SettingsFilePath());
  // Each panel opens clear of the other windows' title and menu bars, at a place of the
  // user's there (OptionsWindow::ShowPanel).
  options_ = std::make_unique<OptionsWindow>(frontend_.get());
  exportDefaults_ = std::make_unique<ExportDefaultsWindow>();
  // Export > Options is a command of the Draw window; replayed or with that window closed
  // the main window stands for it.
  exportDefaults_->owner = [this]() -> const QWidget* {
    if (draw_ != nullptr && draw_->isVisible()) return draw_.get();
    return main_.get();
  };
  InstallAboutWindow(main_.get());
  InstallBlockmodelWindows(main_.get());
  main_->SetObjectWindows(objects_.get());
  main_->SetOptionsWindow(options_.get());
  main_->ShowModels();
}

void PlaceWindowsBeside(const ScreenRect& mainFrame, QWidget* report, bool placeReport,
                        ObjectWindows* objects, const std::vector<ScreenRect>& screens) {
  // The Report window apart from the windows shown (PlaceApart); each object window clear
  // of their title and menu bars and of the Report window's, which shows with the first
  // report (PlaceClear).
  const ScreenRect* screen = ScreenOf(mainFrame, screens);
  const auto clear = [screen](QWidget& window, const ScreenRect& want, bool apart) {
    if (screen == nullptr) return want;
    return PlaceApart(want, *screen, ApartFromOthers(window, apart));
  };
  if (report != nullptr && placeReport) {
    const ScreenRect frame = FrameRect(*report);
    PlaceFrame(*report, clear(*report, PlaceBeside(mainFrame, frame.width, frame.height, 0, screens), true));
  }
  // From now on at its place, shown or not.
  if (report != nullptr) CountWhileHidden(*report);
  if (objects == nullptr) return;
  const ScreenRect r = report != nullptr ? FrameRect(*report) : ScreenRect{};
  const bool reportRight = report != nullptr && r.left >= mainFrame.left + mainFrame.width;
  // About the height of a title bar between one window and the next.
  constexpr int32_t kStep = 28;
  int32_t down = 0;
  for (QWidget* window : objects->Windows()) {
    const ScreenRect frame = FrameRect(*window);
    // Right of the Report window when that stands right of the main window and leaves room.
    const ScreenRect& anchor = reportRight && RoomRightOf(r, frame.width, screens) ? r : mainFrame;
    const ScreenRect placed = clear(*window, PlaceBeside(anchor, frame.width, frame.height, down, screens), false);
    PlaceFrame(*window, placed);
    // The next one a step below this one, wherever keeping clear of the bars put it.
    down = std::max(down, placed.top - anchor.top) + kStep;
  }
}

bool QtProgram::Show(const std::vector<std::string>& arguments, const std::string& startDirectory) {
  // The window the user works in from the start, active with the keyboard also where no
  // window manager gives it; a report of the files opened leaves it so.
  ShowInFront(*main_);
  PlaceWindowsBeside(FrameRect(*main_), frontend_->Report(), !reportPlaced_, objects_.get(),
                     AvailableScreens());
  const bool ok = ShowProgram(arguments, startDirectory);
  main_->ShowModels();
  return ok;
}

}  // namespace omrex
