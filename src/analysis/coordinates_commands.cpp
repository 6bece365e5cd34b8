// Network > Create Vector > Get Coordinate and Operations > Network + Vector > Transform >
// Put Coordinate.
#include <string>

#include "analysis/coordinates.h"
#include "analysis/coordinates_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Also the refusal for missing vertex records and for a mode outside 1 to 7.
constexpr const char* kEqualSize = "Network and Vector of equal size needed.";

// "V R GETCOORD N [which] (n)".
struct GetCoordLog {
  static constexpr std::string_view kKeyword = "GETCOORD";
  int32_t result = 0;
  int32_t network = 0;
  int32_t which = 0;
  int32_t dimension = 0;

  // The order here is the order in the log line: the first sample stands for "V 3 GETCOORD 1 [2]
  // (10)", the y coordinate of network 1 put in vector 3.
  static constexpr auto kFields =
      LogFields(fields::Start('V', &GetCoordLog::result), fields::Int(&GetCoordLog::network),
                fields::Open('['), fields::ByteIn(&GetCoordLog::which, 1, 3), fields::Close(']'),
                fields::Dim(&GetCoordLog::dimension));
  OMREX_LOG_FIELDS(GetCoordLog);
  static std::vector<GetCoordLog> Samples();
  static constexpr LogObject<GetCoordLog> kObjects[] = {{'N', &GetCoordLog::network}};
};

std::vector<GetCoordLog> GetCoordLog::Samples() { return {{3, 1, 2, 10}, {1, 2, 3, 4}}; }

// "V X GETALLCOORD N (n)".
struct AllCoordLog {
  static constexpr std::string_view kKeyword = "GETALLCOORD";
  // The number of the first vector made, the one for x; the numbers of the others are not logged.
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &AllCoordLog::result), fields::Int(&AllCoordLog::network),
                fields::Dim(&AllCoordLog::dimension));
  OMREX_LOG_FIELDS(AllCoordLog);
  static std::vector<AllCoordLog> Samples();
  static constexpr LogObject<AllCoordLog> kObjects[] = {{'N', &AllCoordLog::network}};
};

std::vector<AllCoordLog> AllCoordLog::Samples() { return {{3, 1, 10}, {1, 2, 4}}; }

// "N R PUTCOORD S src [mode,copy] (n)".
struct PutCoordLog {
  static constexpr std::string_view kKeyword = "PUTCOORD";
  int32_t result = 0;
  int32_t vector = 0;
  int32_t source = 0;
  int32_t mode = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  // The mode is limited to the 1 to 7 that PlacesFromVector tells apart, while copy has no range,
  // since RunPut only compares it with 0.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &PutCoordLog::result), fields::Int(&PutCoordLog::vector),
      fields::Int(&PutCoordLog::source), fields::Open('[', ","), fields::Int(&PutCoordLog::mode, 1, 7),
      fields::Int(&PutCoordLog::copy), fields::Close(']'), fields::Dim(&PutCoordLog::dimension));
  OMREX_LOG_FIELDS(PutCoordLog);
  static std::vector<PutCoordLog> Samples();
  static constexpr LogObject<PutCoordLog> kObjects[] = {
      {'V', &PutCoordLog::vector}, {'N', &PutCoordLog::source}};
};

std::vector<PutCoordLog> PutCoordLog::Samples() {
  return {{2, 1, 1, 4, 1, 10}, {1, 2, 1, 7, 0, 5}};
}

// True when each vertex from 1 to dimen has a record. PutCoordinates relies on this, as it writes
// through the vd pointers without testing them. A network with dimen 0 passes if vd has its unused
// slot 0.
bool HasVertexData(const net1* N) {
  if (!N || N->dimen < 0 || N->vd.size() < static_cast<size_t>(N->dimen) + 1) return false;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (!N->vd[static_cast<size_t>(v)]) return false;
  return true;
}

// Why S cannot be put as coordinates of the current network in mode, or nullptr.
const char* PutRefusal(const vec* S, int32_t mode) {
  // The test is against the current network, not one passed in, so PutCoordinates must work on
  // that same network.
  const net1* N = CurrentNetwork;
  if (!HasVertexData(N) || !S || S->dimen != N->dimen ||
      S->p.size() < static_cast<size_t>(N->dimen) + 1 || mode < 1 || mode > 7)
    return kEqualSize;
  // A negative value would give a negative radius and throw the vertex to the opposite side of the
  // centre. Zero is accepted; PlacesFromVector deals with it.
  if (mode == 4 || mode == 5)
    for (int32_t v = 1; v <= S->dimen; ++v)
      if (S->p[static_cast<size_t>(v)] < 0) return "All values in vector must be positive.";
  return nullptr;
}

// Numbers the coordinate instead of naming its axis, so that further ones fit too: c = 4 on
// network 2 gives "4. coordinate of N2".
void LabelCoordinateVector(vec* R, const net1& N, int32_t c) {
  R->vsebina = ObjectLabel(R->oznaka_tabele,
                           IntStr(c) + ". coordinate of N" + IntStr(N.oznaka_tabele), R->dimen);
}

// Serves the items of both GETCOORD and GETALLCOORD; an item other than "aLL7", "x1" and "y1"
// counts as z.
bool AskGet(CommandRun& run) {
  if (run.item == "aLL7") return GetAllCoordinates();
  return GetCoordinate(run.item == "x1" ? 1 : run.item == "y1" ? 2 : 3);
}

// The axis is read as a byte (x 1, y 2, z 3; 257 is x) and the placing is one the items
// offer (the six items, the angle fitted to [0-360] 7): a line with another refuses as it
// is read. Any copy value but 0 works on a new network (logged 1).
bool RunGet(const GetCoordLog& a) {
  return GetCoordinate(a.which);
}

bool RunGetAll() {
  return GetAllCoordinates();
}

// Turns the menu item into a mode, with 6 for an item not named here. Mode 7 has no item of its
// own and comes only from the answer to the resize question.
bool AskPut(CommandRun& run) {
  int32_t mode = run.item == "x2"             ? 1
                 : run.item == "y2"           ? 2
                 : run.item == "z2"           ? 3
                 : run.item == "Radius2"      ? 4
                 : run.item == "HigherLower2" ? 5
                                              : 6;
  // Checked before the questions, so that the user is not asked about a command that would be
  // refused anyway.
  if (const char* why = PutRefusal(CurrentVector, mode)) return WarnAndFail(why);
  if (mode == 6 && AskYesNo("Resize vector values to fit [0-360] interval?")) mode = 7;
  return PutCoordinates(CurrentVector, mode, run.AskNewNetwork());
}

// Acts on the current vector and network; the object numbers in the logged line are not looked at
// here.
bool RunPut(const PutCoordLog& a) {
  if (const char* why = PutRefusal(CurrentVector, a.mode)) return WarnAndFail(why);
  return PutCoordinates(CurrentVector, a.mode, a.copy != 0);
}

// These names must match the strings compared in AskGet and AskPut. A new name added only here
// would run as the last choice there: z for a get, the angle for a put.
constexpr std::string_view kGetItems[] = {"x1", "y1", "z1"};
constexpr std::string_view kGetAllItems[] = {"aLL7"};
constexpr std::string_view kPutItems[] = {"x2", "y2", "z2", "Radius2", "HigherLower2", "Angle1"};

// Each record joins a log keyword and its menu items to the function that asks and the one that
// replays. Both ways end in the same Get or Put function, so a replayed line follows the same
// checks as the menu.
const CommandRecord kRecords[] = {
    {.keyword = GetCoordLog::kKeyword, .letter = 'V', .items = kGetItems, .ask = AskGet,
     .replay = ReplayLog<GetCoordLog, RunGet>, .logCheck = LogArgsCheck<GetCoordLog>},
    {.keyword = AllCoordLog::kKeyword, .letter = 'V', .items = kGetAllItems, .ask = AskGet,
     .replay = ReplayLog<AllCoordLog, RunGetAll>, .logCheck = LogArgsCheck<AllCoordLog>},
    {.keyword = PutCoordLog::kKeyword, .letter = 'N', .items = kPutItems, .ask = AskPut,
     .replay = ReplayLog<PutCoordLog, RunPut>, .logCheck = LogArgsCheck<PutCoordLog>},
};

}  // namespace

// Precondition: which is 1, 2 or 3, because it indexes kNames directly. AskGet and the range in
// GetCoordLog keep to that.
bool GetCoordinate(int32_t which) {
  const net1* N = CurrentNetwork;
  if (!HasVertexData(N)) return WarnAndFail("Network needed.");
  BeginReport("Getting One Coordinate");
  vec* R = NewVector(VectorList, CurrentVector, N->dimen);
  // Replaces the whole value array with one of dimen + 1 entries, slot 0 included.
  R->p = CoordinateValues(*N, which);
  static constexpr const char* kNames[] = {"x", "y", "z"};
  R->vsebina = ObjectLabel(
      R->oznaka_tabele,
      std::string(kNames[which - 1]) + "-coordinate of N" + IntStr(N->oznaka_tabele), R->dimen);
  WriteSessionLog(GetCoordLog{R->oznaka_tabele, N->oznaka_tabele, which, R->dimen}.Format());
  EndReport();
  return true;
}

bool GetAllCoordinates() {
  const net1* N = CurrentNetwork;
  if (!HasVertexData(N)) return WarnAndFail("Network needed.");
  BeginReport("Getting Coordinates");
  // The count comes from vertex 1 alone: with two further coordinates there, five vectors are
  // made, and a vertex with a shorter list has 0 in the last ones.
  const int32_t count = 3 + FurtherCoordinateCount(*N);
  int32_t first = 0;
  for (int32_t c = 1; c <= count; ++c) {
    vec* R = NewVector(VectorList, CurrentVector, N->dimen);
    if (c == 1) first = R->oznaka_tabele;
    LabelCoordinateVector(R, *N, c);
    R->p = CoordinateValues(*N, c);
  }
  // One line covers the whole series, written after the loop when the first number is known.
  WriteSessionLog(AllCoordLog{first, N->oznaka_tabele, N->dimen}.Format());
  EndReport();
  return true;
}

// Repeats the check of AskPut and RunPut because it can also be called directly; the loop and the
// label below depend on it.
bool PutCoordinates(const vec* S, int32_t mode, bool copy) {
  if (const char* why = PutRefusal(S, mode)) return WarnAndFail(why);
  NetworkCommand c(CurrentNetwork, "Putting Coordinate(s)", false);
  if (copy) c.Deep(0);
  // Taken after the copy step, so that the new places go into the network the command is to
  // change.
  kaz N = c.Net();
  // All places are worked out before the first is written, as the radius and angle modes need the
  // old x and y. Coordinates that a mode does not touch come back with their old values.
  const VertexPlaces p = PlacesFromVector(*N, S->p, mode);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    datav* d = N->vd[static_cast<size_t>(v)];
    d->x = p.x[static_cast<size_t>(v)];
    d->y = p.y[static_cast<size_t>(v)];
    d->z = p.z[static_cast<size_t>(v)];
  }
  static constexpr const char* kWords[] = {"x-coordinate", "y-coordinate", "z-coordinate",
                                           "Radius L-H",   "Radius H-L",   "Angle",
                                           "Angle [N]"};
  // The index is in range because PutRefusal lets only modes 1 to 7 through.
  c.Label(std::string(kWords[mode - 1]) + " from V" + IntStr(S->oznaka_tabele) + " in N", {});
  WriteSessionLog(PutCoordLog{c.Result(), S->oznaka_tabele, c.Source(), mode, copy ? 1 : 0,
                              S->dimen}
                      .Format());
  return c.End();
}

// The span points at the static table, so it stays valid for the whole run.
std::span<const CommandRecord> CoordinateCommands() { return kRecords; }

}  // namespace omrex
