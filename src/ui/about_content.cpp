/*
 * Gathers the About box's texts and memo colour from the program's caption, version and options,
 * and derives the memo's font height separately.
 */
#include "ui/about_content.h"

#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/text/text_routines.h"
#include "ui/shell_state.h"

namespace omrex {

AboutContent MakeAboutContent() {
  AboutContent c;
  const std::string& caption = MainCaption();
  size_t pos = 1;
  NextToken(caption, pos, c.title);
  c.label = c.title;
  c.memo = {caption, "Release " + VersionDate};
  c.memoFontColour = Options().FontColors;
  return c;
}

int AboutMemoFontHeight(int memoHeight, int pixelsPerInch) {
  // A memo 160 high at 96 pixels per inch gives 20 - 2 = 18; fractions are cut.
  const int height = static_cast<int>(memoHeight / 8.0 - 2.0 * (pixelsPerInch / 96.0));
  // Below 24 at that resolution the result would be under 1.
  return height < 1 ? 1 : height;
}

}  // namespace omrex
