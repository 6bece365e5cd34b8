/*
 * Turns the pixels of a finished drawing into a picture file and records the save in the session
 * log. SavePicture reads the canvas as RGB rows, lets the file name pick JPEG or bitmap, and logs
 * only after the writer has succeeded. Both writers check name and size before they open a
 * BinaryFileWriter and return what its close gives. JPEG bytes come out through callbacks that
 * libjpeg calls during compression, sharing one JpegDestination; bitmap bytes are laid out by
 * hand. PictureLog writes the log line and reads it back in the same field order.
 */
#include "draw/picture_output.h"

#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

// The largest side of a picture written (the client size of a window never comes near).
constexpr int kMaxSide = 65500;

// The sides are tested first, so the casts in the product see positive numbers. A buffer longer
// than needed is accepted; the writers read only its first width * height * 3 bytes.
bool SizeOk(int width, int height, const std::vector<uint8_t>& rgb) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         rgb.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
}

// mgr must stay the first member: libjpeg keeps a pointer to it, and JpegErrorExit casts that
// pointer back to the whole JpegError to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that this handler never returns, so it jumps to the setjmp in CompressJpeg,
// which then cleans up and gives false.
void JpegErrorExit(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void JpegNoMessage(j_common_ptr) {}

// The library's output: a buffer handed to the file writer whenever it is full.
struct JpegDestination {
  jpeg_destination_mgr mgr;
  BinaryFileWriter* out;
  std::vector<JOCTET> buffer;
};

// The destination is found through client_data, so CompressJpeg has to set that field before
// compression starts.
JpegDestination& DestinationOf(j_compress_ptr cinfo) {
  return *static_cast<JpegDestination*>(cinfo->client_data);
}

void JpegStartOutput(j_compress_ptr cinfo) {
  JpegDestination& d = DestinationOf(cinfo);
  d.mgr.next_output_byte = d.buffer.data();
  d.mgr.free_in_buffer = d.buffer.size();
}

// Returning TRUE tells libjpeg to go on with the emptied buffer; FALSE would suspend the
// compression, which the scanline loop does not handle.
boolean JpegBufferFull(j_compress_ptr cinfo) {
  JpegDestination& d = DestinationOf(cinfo);
  d.out->write(d.buffer.data(), d.buffer.size());  // the whole buffer, whatever free_in_buffer says
  JpegStartOutput(cinfo);
  return TRUE;
}

// Writes only the used front of the buffer: with 65536 bytes of which 65000 are free, 536 go out.
void JpegEndOutput(j_compress_ptr cinfo) {
  JpegDestination& d = DestinationOf(cinfo);
  d.out->write(d.buffer.data(), d.buffer.size() - d.mgr.free_in_buffer);
}

// Compresses into the destination; false on any error of the library. No object with a
// destructor lives in this frame across the jump.
bool CompressJpeg(JpegDestination* out, int width, int height, const uint8_t* rgb, uint8_t* row,
                  int quality, bool grey) {
  jpeg_compress_struct cinfo;
  JpegError err;
  // The error manager has to be in place before jpeg_create_compress, which may itself report an
  // error; for the same reason the setjmp comes before that call.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegNoMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  cinfo.client_data = out;
  out->mgr.init_destination = JpegStartOutput;
  out->mgr.empty_output_buffer = JpegBufferFull;
  out->mgr.term_destination = JpegEndOutput;
  // Set after jpeg_create_compress, since that call clears the structure, dest included.
  cinfo.dest = &out->mgr;
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set above. They also choose a quality of
  // their own, so jpeg_set_quality must follow them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * 3;
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = rgb + cinfo.next_scanline * stride;
    if (grey) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = src + 3 * x;
        // The weights add up to 1000 and the 500 rounds to nearest: white gives 255500 / 1000 =
        // 255, pure red (76245 + 500) / 1000 = 76.
        row[x] = static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
      }
    } else {
      std::copy(src, src + stride, row);
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Flushes the last bytes through JpegEndOutput, so the destination must still be alive here.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// Low byte first, the byte order of bitmap headers: Put32 of 54 appends 54, 0, 0, 0.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

// The last character is never looked at. "a.jpg" is tested on ".jp" and "x.jpeg" on "jpe", both
// JPEG; a bare "jpg" also matches, through "jp".
bool IsJpegPictureName(const std::string& fileName) {
  const size_t len = fileName.size();
  if (len < 2) return false;
  const size_t from = len >= 4 ? len - 4 : 0;
  return fileName.substr(from, len - 1 - from).find("jp") != std::string::npos;
}

namespace {

// Why a picture cannot be written before its file is opened; 0 when it can be.
int PictureRefused(const std::string& fileName, int width, int height,
                   const std::vector<uint8_t>& rgb) {
  if (fileName.empty()) return ENOENT;
  return SizeOk(width, height, rgb) ? 0 : EINVAL;
}

}  // namespace

WriteResult WriteJpegFile(const std::string& fileName, int width, int height,
                          const std::vector<uint8_t>& rgb, int quality, bool grey) {
  if (const int refused = PictureRefused(fileName, width, height, rgb))
    return WriteResult::Failed(refused);
  quality = std::clamp(quality, 0, 100);
  BinaryFileWriter out;
  if (WriteResult opened = out.open(fileName); !opened) return opened;
  JpegDestination destination{{}, &out, std::vector<JOCTET>(size_t(1) << 16)};
  // Allocated here, not in CompressJpeg, because a longjmp there would skip the vector's
  // destructor. Three bytes a pixel serve colour; grey uses the first third.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (!CompressJpeg(&destination, width, height, rgb.data(), row.data(), quality, grey)) {
    const int error = out.error();
    out.discard();
    return WriteResult::Failed(error);
  }
  return out.close();
}

WriteResult WriteBmpFile(const std::string& fileName, int width, int height,
                         const std::vector<uint8_t>& rgb) {
  if (const int refused = PictureRefused(fileName, width, height, rgb))
    return WriteResult::Failed(refused);
  // Rounds the row up to a multiple of 4 bytes: width 5 needs 15 and takes 16, width 4 needs 12
  // and keeps 12.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  // Computed in 64 bits because the largest sides allowed give about 12.9 billion bytes, while the
  // header's size fields hold 32 bits.
  const uint64_t imageBytes = static_cast<uint64_t>(stride) * static_cast<uint32_t>(height);
  if (imageBytes + 54 > 0xFFFFFFFFull) return WriteResult::Failed(EFBIG);
  std::vector<uint8_t> head;
  head.reserve(54);
  head.push_back('B');
  head.push_back('M');
  // The header fields follow in file order and must add up to 54 bytes, the offset at which the
  // pixels are said to begin. A 5 x 2 picture has 32 image bytes and a file size of 86.
  Put32(head, static_cast<uint32_t>(54 + imageBytes));
  Put32(head, 0);
  Put32(head, 54);
  Put32(head, 40);
  Put32(head, static_cast<uint32_t>(width));
  Put32(head, static_cast<uint32_t>(height));  // positive: rows from the bottom
  Put16(head, 1);
  Put16(head, 24);
  Put32(head, 0);  // no compression
  Put32(head, static_cast<uint32_t>(imageBytes));
  Put32(head, 3780);  // 96 pixels per inch
  Put32(head, 3780);
  Put32(head, 0);
  Put32(head, 0);
  BinaryFileWriter out;
  if (WriteResult opened = out.open(fileName); !opened) return opened;
  out.write(head.data(), head.size());
  // Zeroed once; the loop below writes only the first 3 * width bytes, so the padding stays zero
  // in each row.
  std::vector<uint8_t> row(stride, 0);
  for (int y = height - 1; out.ok() && y >= 0; --y) {
    const uint8_t* src = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // Bitmap pixels are stored blue, green, red, so the outer two bytes change places.
      row[3 * x] = src[3 * x + 2];
      row[3 * x + 1] = src[3 * x + 1];
      row[3 * x + 2] = src[3 * x];
    }
    out.write(row.data(), stride);
  }
  return out.close();
}

// ---------------------------------------------------------------- the log line

std::string PictureLog::Format() const {
  std::string line = shown.LogText('E', jpeg ? kJpegKeyword : kBitmapKeyword) + " \"" + fileName + "\"";
  if (jpeg) line += " " + IntStr(quality) + " " + IntStr(grey);
  return line;
}

// Reads in the order Format writes: keyword, shown objects, file name, then the two numbers for
// JPEG only.
bool PictureLog::Parse(MacroLine& line, PictureLog& out) {
  out.jpeg = line.Keyword() == kJpegKeyword;
  out.shown = ShownObjects::Read(line);
  out.fileName = line.FileName();
  if (out.jpeg) {
    // Any integer: a quality above 0 is set (the writer takes at most 100), one of 0 or less
    // keeps the one set; a grey flag above 0 sets grey scale, one of 0 or less keeps it.
    out.quality = line.Int();
    out.grey = line.Int();
  } else {
    // A bitmap line carries neither number, so fixed values replace whatever out held before.
    out.quality = 100;
    out.grey = 0;
  }
  return true;
}

// The bitmap sample uses 100 and 0, the values Parse fills in, so it survives being written and
// read back. The second sample has a space in its path, which the quotes must keep together.
std::vector<PictureLog> PictureLog::Samples() {
  return {{true, {1, 0, 0, 0, 0, 0}, "picture.jpg", 100, 0},
          {true, {3, 2, 1, 4, 5, 6}, "/tmp/a b/karate.jpeg", 75, 1},
          {false, {2, 1, 0, 0, 3, 0}, "c:/pictures/net.bmp", 100, 0}};
}

bool SavePicture(const RasterCanvas& picture, const std::string& fileName) {
  std::vector<uint8_t> rgb;
  picture.ReadRgb(rgb);
  const DrawOptions& o = DrawWindowOptions();
  const bool jpeg = IsJpegPictureName(fileName);
  const WriteResult written = jpeg ? WriteJpegFile(fileName, picture.Width(), picture.Height(), rgb,
                                                   o.CompressionQuality1Tag, o.GreyScale2)
                                   : WriteBmpFile(fileName, picture.Width(), picture.Height(), rgb);
  if (!written) return WarnNotWritten(fileName, written);
  // Logs the quality as set in the options, not the value the writer clamped to 0..100.
  const PictureLog log{jpeg, CurrentDrawLog().shown, fileName, o.CompressionQuality1Tag, o.GreyScale2 ? 1 : 0};
  WriteSessionLog(log.Format());
  return true;
}

}  // namespace omrex
