/*
 * Loads the vertex lines of a file into one text buffer with an index sorted by vertex number,
 * then copies labels, coordinates and descriptions from them into a network. VertexLabelNumbers
 * has to run before TakeVertexLabels, which overwrites the labels those numbers are read from and
 * expects a section already loaded. For each vertex it asks the section for the next line with
 * that number from a moving position, and parses the line found. The position, the line count and
 * the last description seen carry over from vertex to vertex, so the order of the vertices affects
 * the result.
 */
#include "netops/labels_from_files.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

std::string CompleteNetFileName(std::string_view name) {
  return WithDefaultExtension(name, ".net", ExtensionRule::NoShortExtension);
}

namespace {

// The vertex number of a file line: its first token read as a number, 0 when it is none.
int64_t LineNumber(std::string_view line) {
  // Positions in a line count from 1: the character at pos is line[pos - 1].
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  int64_t number = 0;
  if (!TryValInt64(token, number)) return 0;
  return number;
}

bool StartsWith(std::string_view line, char c) { return !line.empty() && line[0] == c; }

// The description of a line passed over in the search: the rest after the label and after
// the tokens that contain a full stop (the coordinates).
std::string PassedDescription(std::string_view line) {
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  NextField(line, pos, token);
  while (true) {
    // The token is read through a second position, so one without a full stop is not consumed and
    // starts the description. After the label, "0.1 0.25 old mill" leaves "old mill", while in
    // "0.1 1 old mill" the 1 already belongs to the description.
    size_t next = pos;
    NextToken(line, next, token);
    if (token.empty() || token.find('.') == std::string_view::npos) break;
    pos = next;
  }
  return pos <= line.size() ? std::string(line.substr(pos - 1)) : std::string();
}

bool HasText(std::string_view s) { return s.find_first_not_of(" \t") != std::string_view::npos; }
// A description a vertex takes: not empty, not all blanks and at least 2 characters long.
bool UsableDescription(std::string_view s) { return s.size() >= 2 && HasText(s); }

// What the descriptions command takes from a vertex line.
struct DescribedVertex {
  std::string label;
  double x = 0, y = 0, z = 0.5;
  std::vector<double> koord;
  std::string description;
};

DescribedVertex ParseDescribedLine(std::string_view line) {
  DescribedVertex d;
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  const std::string_view number = token;
  size_t at = pos;
  while (at <= line.size() && (line[at - 1] == ' ' || line[at - 1] == '\t')) ++at;
  if (at > line.size()) {
    // A line that holds nothing but its number gives the label it is known by: "12" gives "v12".
    d.label = "v" + std::string(number);
  } else {
    NextField(line, pos, token);
    d.label = std::string(token);
  }
  while (pos <= line.size() && (line[pos - 1] == ' ' || line[pos - 1] == '\t')) ++pos;
  // Coordinates are looked for when the next character is a digit or a minus sign; otherwise x, y
  // and z keep 0, 0 and 0.5 and the whole rest is the description.
  const char next = pos <= line.size() ? line[pos - 1] : '\0';
  if (next == '-' || (next >= '0' && next <= '9')) {
    auto readNumber = [&](double& value) {
      NextFieldNum(line, pos, token);
      long double v = 0;
      value = TryValExt(token, v) ? static_cast<double>(v) : 0.0;
    };
    readNumber(d.x);
    readNumber(d.y);
    // z and the further coordinates: a token that is not a number stays for the description.
    size_t before = pos;
    NextFieldNum(line, pos, token);
    long double v = 0;
    if (!token.empty() && TryValExt(token, v)) {
      d.z = static_cast<double>(v);
      while (true) {
        // The position before each token is kept so that the first one that is not a number can be
        // put back. With "0.1 0.2 0.5 7 mill" z is 0.5, koord is {7} and the description starts
        // from before "mill".
        before = pos;
        NextFieldNum(line, pos, token);
        if (token.empty() || !TryValExt(token, v)) {
          pos = before;
          break;
        }
        d.koord.push_back(static_cast<double>(v));
      }
    } else {
      pos = before;
    }
  }
  if (pos <= line.size()) d.description = std::string(line.substr(pos - 1));
  return d;
}

}  // namespace

bool VertexSection::Load(const std::string& name) {
  TextFileReader reader;
  // A file that does not open leaves the section loaded before as it was.
  if (!reader.open(name)) return false;
  bom_ = reader.hasBom();
  text_.clear();
  // Line i lies between start_[i] and start_[i + 1], so start_ has one entry more than there are
  // lines.
  start_.assign(1, 0);
  number_.clear();
  endsAtHead_ = false;
  bool vertexLines = false;
  std::string_view line;
  while (reader.getLine(line)) {
    // A "*" line ends the section once a numbered line has been seen; earlier ones, such as the
    // heading above the vertices, are kept with number 0.
    if (vertexLines && StartsWith(line, '*')) {
      endsAtHead_ = true;
      break;
    }
    const int64_t number = StartsWith(line, '*') ? 0 : LineNumber(line);
    vertexLines = vertexLines || number != 0;
    text_.append(line);
    start_.push_back(static_cast<int64_t>(text_.size()));
    number_.push_back(number);
  }
  byNumber_.clear();
  // Lines with number 0 stay out of the index but keep their place in the section, since they
  // count as lines read.
  for (size_t i = 0; i < number_.size(); ++i)
    if (number_[i] != 0) byNumber_.push_back({number_[i], static_cast<int64_t>(i)});
  std::sort(byNumber_.begin(), byNumber_.end());
  return true;
}

int64_t VertexSection::Find(int64_t number, int64_t from) const {
  auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(), std::make_pair(number, from));
  return it != byNumber_.end() && it->first == number ? it->second : -1;
}

std::string_view VertexSection::Line(int64_t i) const {
  return std::string_view(text_).substr(static_cast<size_t>(start_[static_cast<size_t>(i)]),
                                        static_cast<size_t>(start_[static_cast<size_t>(i) + 1] -
                                                            start_[static_cast<size_t>(i)]));
}

int32_t VertexLabelNumbers(const net1& N, std::vector<int64_t>& labelNumber) {
  const int32_t n = N.dimen;
  labelNumber.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    int64_t number = 0;
    // "v0" is refused too, because 0 stands for a line without a vertex number.
    if (!d || d->id.empty() || d->id[0] != 'v' || !TryValInt64(std::string_view(d->id).substr(1), number) ||
        number == 0)
      return v;
    labelNumber[static_cast<size_t>(v)] = number;
  }
  return 0;
}

VertexLabelsTaken TakeVertexLabels(kaz N, std::span<const int64_t> labelNumber,
                                   VertexSection& section, const std::string& second,
                                   const VertexLabelsParams& p,
                                   const std::function<void(int64_t lines)>& progress) {
  VertexLabelsTaken r;
  const int32_t n = N->dimen;
  const bool labels = !p.descriptions;
  const bool shareDescriptions = p.shareDescriptions;
  // The descriptions of the lines passed over: for each line, the last line before it that
  // had one.
  std::vector<int64_t> lastDescribed;
  // The table belongs to the lines now in section and must be rebuilt after each Load.
  auto describe = [&] {
    if (labels) return;
    lastDescribed.assign(static_cast<size_t>(section.Size()) + 1, -1);
    for (int64_t i = 0; i < section.Size(); ++i) {
      const std::string_view line = section.Line(i);
      const bool has = !StartsWith(line, '*') && !StartsWith(line, '%') && HasText(PassedDescription(line));
      lastDescribed[static_cast<size_t>(i) + 1] = has ? i : lastDescribed[static_cast<size_t>(i)];
    }
  };
  describe();
  std::string lastDescription;
  // Passing over the lines from..to - 1 leaves the description of the last of them that had one.
  auto passOver = [&](int64_t from, int64_t to) {
    if (labels) return;
    const int64_t k = lastDescribed[static_cast<size_t>(to)];
    if (k >= from) lastDescription = PassedDescription(section.Line(k));
  };
  std::unordered_map<std::string, ostalop> sharedDescriptions;

  int64_t count = 0, reported = 0, position = 0, last = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const int64_t num = labelNumber[static_cast<size_t>(j)];
    // The first vertex after the first dimen2 ones begins the second mode. Without a second file
    // the matching simply goes on in the first.
    if (N->dimen2 > 0 && !second.empty() && j == N->dimen2 + 1) {
      if (!section.Load(second)) {
        r.secondFailed = true;
        break;
      }
      describe();
      position = 0;
    } else if (num < last) {
      // A number equal to the one before does not rewind, so the search for it goes on behind the
      // line already taken.
      position = 0;
    }
    // The vertices not reached keep what they had, and this does not count as a failure. The test
    // follows the rewind, so a smaller number can still be found after the last line was used.
    if (position >= section.Size() && !section.EndsAtHead()) break;  // the end of the file
    last = num;
    const int64_t found = section.Find(num, position);
    if (found < 0) {
      passOver(position, section.Size());
      if (!section.EndsAtHead()) {
        count += section.Size() - position;
        break;
      }
      // The end of the vertex section: the vertex keeps its label and the file is read again
      // from its start for the next one.
      count += section.Size() - position + 1;
      position = 0;
      continue;
    }
    count += found - position + 1;
    passOver(position, found);
    position = found + 1;
    if (count / 500000 > reported) {
      // One long jump gives one report: going from 400000 to 1200000 lines calls progress once and
      // sets reported to 2.
      reported = count / 500000;
      if (progress) progress(count);
    }
    const std::string_view line = section.Line(found);
    datav* d = N->vd[static_cast<size_t>(j)];
    if (labels) {
      size_t pos = 1;
      std::string_view token;
      NextTokenPunct(line, pos, token);
      NextField(line, pos, token);
      d->id = section.Bom() ? std::string(token) : EntityUnescape(token);
      continue;
    }
    DescribedVertex v = ParseDescribedLine(line);
    d->id = section.Bom() ? std::move(v.label) : EntityUnescape(v.label);
    // Coordinates are overwritten even when the line has none; the vertex then gets the defaults
    // of DescribedVertex.
    d->x = v.x;
    d->y = v.y;
    d->z = v.z;
    d->koord = std::move(v.koord);
    if (UsableDescription(v.description)) lastDescription = v.description;
    // The text is empty as long as no description has been met. lastDescription is not cleared
    // when the second file is loaded, so it can pass from one file to the other.
    const std::string& text = UsableDescription(v.description) ? v.description : lastDescription;
    if (shareDescriptions) {
      auto [it, added] = sharedDescriptions.try_emplace(text, nullptr);
      // The string is made once per distinct text; later vertices with an equal text point to the
      // same one.
      if (added) it->second = std::make_shared<std::string>(text);
      d->opis = it->second;
    } else {
      d->opis = std::make_shared<std::string>(text);
    }
  }
  // This is reached after an early end or a failed second file too, as vertices may have changed
  // by then.
  NetworkChanged(N);
  r.lines = count;
  return r;
}

}  // namespace omrex
