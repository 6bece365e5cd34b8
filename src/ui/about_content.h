// What the About window (Info > About) shows, apart from any toolkit: its title, the two
// lines of its memo and its colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace omrex {

struct AboutContent {
  std::string title;              // the first token of the main window's caption
  std::string label;              // the first label (the second one is hidden)
  std::vector<std::string> memo;  // the main window's caption; "Release " + VersionDate
  int32_t colour = 12502953;      // window, memo and labels (0x00BBGGRR)
  int32_t memoFontColour = 0;     // the font colour of the object selectors
  int32_t labelFontColour = 32768;  // dark green
};

// The content from the main window's caption and the selectors' font colour.
AboutContent MakeAboutContent();

// The memo's font height in pixels: its height / 8 less 2 * (pixelsPerInch / 96),
// truncated; at least 1.
int AboutMemoFontHeight(int memoHeight, int pixelsPerInch);

}  // namespace omrex
