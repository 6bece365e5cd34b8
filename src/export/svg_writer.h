// The SVG picture of an export and the HTML page that shows it: a layered SVG file (an
// optional background, 3D-effect gradients, the signature and the network layer) whose
// network layer holds the lines and vertices of one of eight kinds, grouped by what the
// reader may switch off (arcs, edges and labels, partition classes, line-value classes or
// relations), each group with a legend entry drawn in the SVG or as a check box of the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_job.h"
#include "model/text/textfile.h"

namespace omrex {

// The classes of the line values (kinds 6 and 7): ascending boundaries b[1..m] (b[0]
// unused); a value up to b[1] is class 0, above b[m] class m.
struct LineValueClasses {
  int32_t m = 0;
  std::vector<double> b;
};

// The SVG kinds.
enum SvgKind : uint8_t {
  kSvgGeneral = 1,
  kSvgLabelsArcsEdges = 2,
  kSvgClasses = 3,
  kSvgNestedClasses = 4,
  kSvgSemiLines = 5,
  kSvgLineValuesNested = 6,
  kSvgLineValues = 7,
  kSvgRelations = 8,
};

// The line options of the line-value kinds (Line Values > Options: widths, colours, grey)
// are 1..kSvgLineOptions; the other kinds have 0.
inline constexpr uint8_t kSvgLineOptions = 6;

// Writes the SVG of the job (vertex parameters prepared) to job.req.fileName and its HTML
// page beside it (the name up to its last full stop, then "htm"): a page with check boxes
// holds a copy of the picture, which its script reaches from disk too; kind 1 embeds the
// file. Kinds 3 to 5 take the
// classes of job.req.classPartition, which must have the network's dimension; kinds 6 and
// 7 the line classes given. Nothing in the network changes. Failed when a file could not be
// written (an old file of that name stays); notWritten then names that file, the picture or
// its page.
WriteResult WriteSvg(ExportJob& job, const LineValueClasses* lineClasses, std::string& notWritten);

// The HTML page of an SVG file: the name up to and including its last full stop, then
// "htm" (a name without a full stop gets ".htm").
std::string SvgPageName(const std::string& svgName);
// The SVG file of an export asked for under name: name itself, unless it names a page (it
// ends in ".htm", in any case); then ".svg" in its place, so that the picture has a name
// of its own beside its page.
std::string SvgPictureName(const std::string& name);
// The picture number of a series: the four characters before the first ".svg" as a number
// (0 when they are not four digits).
int32_t SvgPictureNumber(const std::string& svgName);
// The page of picture m of the series that svgName belongs to, without its folder: the
// name's text before the four digits, m in four digits (the plain number from 1000 on),
// ".htm"; at most 200 characters.
std::string SeriesPageName(const std::string& svgName, int32_t m);
// The name of picture i of a series chosen as fileName: fileName without its last four
// characters, i in four digits and ".svg".
std::string SeriesPictureName(const std::string& fileName, int32_t i);

// The XML of a text (element content and attribute values): & < > " ' escaped, characters
// XML does not allow replaced; other characters as they are (UTF-8).
std::string SvgText(std::string_view s);
// The same for the HTML page, which is written in the code page: characters outside ASCII
// as character references, so the page reads the same in any code page.
std::string HtmlText(std::string_view s);

}  // namespace omrex
