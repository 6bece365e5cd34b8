// The picture files of the Draw window: a JPEG (through libjpeg) or a Windows bitmap of a
// finished drawing, chosen by the file name, and the JPEG / BITMAP log line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/shown_objects.h"
#include "model/replay/command_record.h"

namespace omrex {

// True when the characters at 1-based positions length - 3 .. length - 1 of the name hold
// "jp" (so ".jpg" and ".jpeg"; case-sensitive: ".JPG" is a bitmap).
bool IsJpegPictureName(const std::string& fileName);

// Writes 8-bit RGB pixels (rows from the top) as a baseline JPEG of the given quality
// (0..100), in grey when grey is set. Written as every file is (BinaryFileWriter): a
// failure leaves no partial file and no file replaced. Failed on any failure: with the
// system's error, EINVAL for a picture of no pixels or too large, ENOENT for no name.
WriteResult WriteJpegFile(const std::string& fileName, int width, int height,
                          const std::vector<uint8_t>& rgb, int quality, bool grey);
// The same as a 24-bit Windows bitmap file (BMP, bottom-up rows padded to 4 bytes); EFBIG
// for a picture past the format's 4 GiB.
WriteResult WriteBmpFile(const std::string& fileName, int width, int height,
                         const std::vector<uint8_t>& rgb);

// "E n JPEG p v v2 p2 p3 "file" quality grey" / "E n BITMAP p v v2 p2 p3 "file"": the
// objects a saved picture shows (0 for none), its file, and for JPEG the quality and the
// grey-scale flag (1 or 0).
struct PictureLog {
  static constexpr std::string_view kJpegKeyword = "JPEG";
  static constexpr std::string_view kBitmapKeyword = "BITMAP";
  bool jpeg = true;
  ShownObjects shown;
  std::string fileName;
  int32_t quality = 100;
  int32_t grey = 0;

  // Written out: its objects are a ShownObjects, which LogText and Read write and read, and
  // only JPEG has the quality and grey flag.
  OMREX_LOG_ARGS(PictureLog);
};

// Saves the picture of a finished drawing to PictureFileName (JPEG with the quality of
// CompressionQuality1 and GreyScale2, otherwise a bitmap) and appends its log line. A file
// that cannot be written shows "It is not possible to write to file " + name, leaves no
// partial file and logs nothing; false then.
bool SavePicture(const RasterCanvas& picture, const std::string& fileName);

}  // namespace omrex
