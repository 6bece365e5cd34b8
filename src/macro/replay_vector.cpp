// Replay of the vector lines ("V"): files, names and values, the transforms of one vector,
// scalars, arithmetic on two vectors, regression and coordinate conversions, constant
// vectors and the Info reports. Keywords of commands not built yet are unknown commands.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/session/dialogs.h"
#include "model/commands/info_objects.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "model/files/vector_files.h"
#include "model/commands/vector_ops.h"
#include "model/commands/vector_pair_ops.h"
#include "model/windows/vector_window.h"

namespace omrex {
namespace {

bool ReadLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('V', line.FileField());
}

bool WriteLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'V', o.firstVector)) return false;
  std::string file = line.FileField();
  const int32_t rows = line.Int();
  if (!WriterFileName('V', file)) return false;
  WriteVectorFile(CurrentVector, file, rows);
  return true;
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, GiveBack giveBack) {
  if (!MapRecorded(line, 'V', o.firstVector)) return false;
  DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, giveBack);
  return true;
}

bool PutLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'V', o.firstVector)) return false;
  if (!ApplyVectorPut(CurrentVector, line.Text(), line.Position()))
    return FailLine("Error in line: " + EchoedLine(line.Text()));
  RelogLine(line);
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'V', o.firstVector)) return false;
  RenameFromLine('V', line);
  return true;
}

// The constant of a transform: a field, after one word ("by", "to") when the writer put
// one before it.
double ConstantAfterWord(MacroLine& line) {
  const std::string field = line.Field();
  double x = 0.0;
  if (TryValDouble(field, x)) return x;
  return line.FieldReal();
}

// A transform of the vector named first after the keyword, with a constant that
// interactive replay asks again; result is the worker's when workerDecides.
template <class F>
ReplayHandler WithConstant(bool skipWord, const char* caption, const char* prompt,
                           bool workerDecides, F worker) {
  return [=](MacroLine& line, const MacroSlotOffsets& o) {
    if (!MapNext(line, 'V', o.firstVector)) return false;
    double x = skipWord ? ConstantAfterWord(line) : line.FieldReal();
    if (!AskRealIfPlaying(caption, prompt, x, 6)) return false;
    const bool ok = worker(x);
    return workerDecides ? ok : true;
  };
}

template <class F>
ReplayHandler OnVector(bool workerDecides, F worker) {
  return [=](MacroLine& line, const MacroSlotOffsets& o) {
    if (!MapNext(line, 'V', o.firstVector)) return false;
    const bool ok = worker();
    return workerDecides ? ok : true;
  };
}

bool CellLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'V', o.firstVector)) return false;
  CellScalar(line.FieldInt());
  return true;
}

// INFOVEC1 V N k start boundaries / INFOVEC2 V k start boundaries.
bool InfoLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'V', o.firstVector)) return false;
  if (line.Keyword().size() > 7 && line.Keyword()[7] == '1' && !MapNext(line, 'N', o.firstNetwork)) {
    ShowMessage("Network of same dimension as vector must be selected!");
    return false;
  }
  const int32_t k = line.FieldInt();
  const int32_t start = line.FieldInt();
  const std::string boundaries = line.Rest(300);
  LineBuffer = boundaries.empty() ? std::string("#1") : boundaries;
  InfoVector(k, start);
  return true;
}

// The first vector (held) and the second (second-vector slot).
bool MapTwo(MacroLine& line, const MacroSlotOffsets& o, VectorPair& v) {
  if (!MapNext(line, 'V', o.firstVector) ||
      !MapFurther(line, FurtherObject::SecondVector, o.secondVector))
    return false;
  v = {CurrentVector, CurrentSecondVector};
  return true;
}

enum class DimensionTest { ScalarAllowed, None, Equal };

template <class F>
ReplayHandler TwoVectors(DimensionTest test, bool workerDecides, F worker) {
  return [=](MacroLine& line, const MacroSlotOffsets& o) {
    VectorPair v;
    if (!MapTwo(line, o, v)) return false;
    const int32_t a = v.first->dimen, b = v.second->dimen;
    if (test == DimensionTest::ScalarAllowed && a != b && a != 1 && b != 1)
      return FailLine("Vectors must be of same dimensions\n(or one Vector and one Scalar).");
    if (test == DimensionTest::Equal && a != b)
      return FailLine("Vectors must be of same dimensions!");
    const bool ok = worker(v);
    return workerDecides ? ok : true;
  };
}

bool ReorderLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'V', o.firstVector) || !MapNext(line, 'P', o.permutation)) return false;
  if (CurrentVector->dimen != CurrentPermutation->dimen) return FailLine("Cannot reorder vector!");
  ReorderVector();
  return true;
}

bool ConstantLine(MacroLine& line, const MacroSlotOffsets&, bool identity) {
  const double c = identity ? 1.0 : line.FieldReal();
  int32_t n = 0;
  if (!ReadDimension(line, "NCV", identity ? "Create Identity Vector" : "Create Constant Vector",
                     "Dimension of Vector", n))
    return false;
  ConstantVector(n, c);
  return true;
}

const std::vector<ReplayRow>& Rows() {
  using L = MacroLine;
  using O = MacroSlotOffsets;
  using T = DimensionTest;
  static const std::vector<ReplayRow> rows = {
      {"RDV", false, ReadLine},
      {"WV", false, WriteLine},
      {"DV", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::No); }},
      {"DV1", false, [](L& l, const O& o) { return DisposeLine(l, o, GiveBack::Yes); }},
      {"PUT", false, PutLine},
      {"VECNAME", false, RenameLine},
      {"MUL1VEC", false,
       WithConstant(true, "Multiply by", "Multiply vector by", false, MultiplyVector)},
      {"ADDCONSTVEC", false,
       WithConstant(false, "Add Constant", "Constant to add to vector values", false,
                    AddConstantToVector)},
      {"POWER1VEC", false, WithConstant(true, "Power", "Exponent", true, PowerVector)},
      {"ABS1VEC", false, OnVector(false, AbsVector)},
      {"CUMULVEC", false, OnVector(false, CumulativeVector)},
      {"INV1VEC", false, OnVector(false, InverseVector)},
      {"EXP1VEC", false, OnVector(true, ExpVector)},
      {"LN1VEC", false, OnVector(true, LnVector)},
      {"SQRT1VEC", false, OnVector(false, SqrtVector)},
      {"TRUNC1VEC", false, OnVector(false, TruncateVector)},
      {"NORSUM1VEC", false, OnVector(false, [] { return NormalizeVector(NormalizeKind::Sum); })},
      {"NORMAX1VEC", false, OnVector(false, [] { return NormalizeVector(NormalizeKind::Max); })},
      {"STAND1VEC", false, OnVector(false, StandardizeVector)},
      {"MINSCALAR", false, OnVector(false, MinScalar)},
      {"MAXSCALAR", false, OnVector(false, MaxScalar)},
      {"NUMBERSCALAR", false, OnVector(false, CountScalar)},
      {"SUMSCALAR", false, OnVector(false, SumScalar)},
      {"AVERAGESCALAR", false, OnVector(false, MeanScalar)},
      {"MEDIANSCALAR", false, OnVector(false, MedianScalar)},
      {"STDEVSCALAR", false, OnVector(false, StdDevScalar)},
      {"ITHSCALAR", false, CellLine},
      {"INFOVEC", true, InfoLine},
      {"ADDV", false, TwoVectors(T::ScalarAllowed, false, AddVectors)},
      {"SUBV", false, TwoVectors(T::ScalarAllowed, false, SubtractVectors)},
      {"MULV", false, TwoVectors(T::ScalarAllowed, false, MultiplyVectors)},
      {"DIVV", false, TwoVectors(T::ScalarAllowed, false, DivideVectors)},
      {"MINV", false,
       TwoVectors(T::ScalarAllowed, false, [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Min); })},
      {"MAXV", false,
       TwoVectors(T::ScalarAllowed, false, [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Max); })},
      {"FUSEV", false, TwoVectors(T::None, false, FuseVectors)},
      {"LINREG", false, TwoVectors(T::Equal, true, LinearRegression)},
      {"INFO2VEC", false, TwoVectors(T::Equal, false, PearsonCorrelation)},
      {"CARTPOL", true,
       [](L& l, const O& o) {
         const bool flag = l.Keyword().size() > 7 && l.Keyword()[7] == 'N';
         return TwoVectors(T::Equal, false, [flag](VectorPair v) {
           return CartesianToPolar({v.first, v.second}, flag);
         })(l, o);
       }},
      {"POLCART", true,
       [](L& l, const O& o) {
         const bool flag = l.Keyword().size() > 7 && l.Keyword()[7] == 'N';
         return TwoVectors(T::Equal, false, [flag](VectorPair v) {
           return PolarToCartesian({v.first, v.second}, flag);
         })(l, o);
       }},
      {"REORVECT", false, ReorderLine},
      {"IDVEC", false, [](L& l, const O& o) { return ConstantLine(l, o, true); }},
      {"CONSTANTVEC", false, [](L& l, const O& o) { return ConstantLine(l, o, false); }},
  };
  return rows;
}

}  // namespace

bool RunVectorMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex
