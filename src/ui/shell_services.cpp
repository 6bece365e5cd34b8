/*
 * Passes a file-dialog request to the Shell() hook when one is set, otherwise to the frontend's
 * save or open chooser, as request.save selects.
 */
#include "ui/shell_services.h"

#include "model/session/frontend.h"
#include "model/core/reldecl.h"
#include "model/session/selectors.h"

namespace omrex {
std::string ChooseFileWithFilter(FileDialogRequest& request) {
  if (Shell().chooseFileWithFilter) return Shell().chooseFileWithFilter(request);
  return request.save
             ? UI().ChooseSaveFile(request.caption, request.filter, request.directory, "")
             : UI().ChooseOpenFile(request.caption, request.filter, request.directory);
}

}  // namespace omrex
