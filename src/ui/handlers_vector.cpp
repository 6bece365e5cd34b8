// Handlers of the Vector and Vectors menus and of the vector rows of Operations (Vector +
// Permutation).
#include "model/commands/cluster_ops.h"
#include "model/session/dialogs.h"
#include "model/commands/info_objects.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_ops.h"
#include "model/commands/vector_pair_ops.h"
#include "ui/handlers_common.h"
#include "ui/menu_table.h"
#include "ui/shell_services.h"

namespace omrex {
namespace {

// The parent of Vector > Make Cluster > lower than / higher than: its Hint holds the last
// threshold.
constexpr const char* kMakeClusterItem = "MakeCluster2";

std::string VectorConstantText(double x) { return FormatReal(0, 6, 8, x, 0.000001); }

bool CreateConstantVector(MenuRun&) {
  const char* item = "CreateNullVector1";
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(memory.Tag(item))),
                                     VectorConstantText(memory.HintReal(item))};
  int32_t n = 0;
  double constant = 0.0;
  if (!AskCheckedFields("Create Constant Vector", {"Dimension", "Constant"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return "Input Dimension of Partition [1.." +
                                   MaxDimensionText() + "].";
                          if (!TryValDouble(v[1], constant)) return "Input Constant.";
                          return {};
                        }))
    return false;
  if (!ConstantVector(n, constant)) return false;
  memory.SetHint(item, VectorConstantText(constant));
  memory.SetTag(item, n);
  return true;
}

bool SelectCell(MenuRun&) {
  const int32_t n = CurrentVector->dimen;
  int32_t i = 0;
  if (!AskTagIntegerInRange("Selectithvalue1", "Select Cell",
                            "Cell Number [1.." + IntStr(n) + "]", {1, n}, i))
    return false;
  return CellScalar(i);
}

MenuHandler ClusterFromVectorValues(VectorSide side) {
  return [side](MenuRun&) {
    double x = CommandMemory().HintReal(kMakeClusterItem);
    const std::string word = side == VectorSide::Lower ? "lower" : "higher";
    if (!InputReal("Select Vertices from Vector to Cluster",
                   "Select Vertices with Values " + word + " than:", x, 6))
      return false;
    if (!ClusterFromVector(side, x)) return false;
    CommandMemory().SetHint(kMakeClusterItem, FormatReal(0, 4, 8, x, 0.0001));
    return true;
  };
}

// A transform asking one real, proposed start each time.
template <class Worker>
MenuHandler AskedTransform(const char* caption, const char* prompt, double start, Worker worker) {
  return [=](MenuRun&) {
    double x = start;
    if (!InputReal(caption, prompt, x, 6)) return false;
    return worker(x);
  };
}

// Vector > Missing Values and Vectors > Missing Values: the Options window in its read/save
// view, where the missing-value settings are edited.
bool ShowMissingValueOptions(MenuRun&) {
  if (!Shell().showOptionsPanel) return false;
  Shell().showOptionsPanel("GroupBox1", "Options");
  return true;
}

std::string SecondVectorText() { return ShownText(MainSelectors().Drugivekt); }
SelectorModel& VectorSelector() { return MainSelectors().Vector; }

MenuHandler Arithmetic(VectorArithmetic op) {
  return [op](MenuRun&) { return AskVectorArithmetic(SecondVectorText(), VectorSelector(), op); };
}

}  // namespace

void BindVectorHandlers(MenuTable& menu) {
  // Vector
  menu.Bind("CreateNullVector1", CreateConstantVector);
  menu.Bind("Min9", [](MenuRun&) { return MinScalar(); });
  menu.Bind("Max10", [](MenuRun&) { return MaxScalar(); });
  menu.Bind("Number1", [](MenuRun&) { return CountScalar(); });
  menu.Bind("Sum4", [](MenuRun&) { return SumScalar(); });
  menu.Bind("Average1", [](MenuRun&) { return MeanScalar(); });
  menu.Bind("Standarddeviation1", [](MenuRun&) { return StdDevScalar(); });
  menu.Bind("Selectithvalue1", SelectCell);
  menu.Bind("lowerthan2", ClusterFromVectorValues(VectorSide::Lower));
  menu.Bind("higherthan2", ClusterFromVectorValues(VectorSide::Higher));
  menu.Bind("Multiplyby1", AskedTransform("Multiply by", "Multiply vector by", 1.0, MultiplyVector));
  menu.Bind("AddConstant2", AskedTransform("Add Constant", "Constant to add to vector values", 0.0,
                                           AddConstantToVector));
  menu.Bind("Abs1", [](MenuRun&) { return AbsVector(); });
  menu.Bind("Sqrt1", [](MenuRun&) { return SqrtVector(); });
  menu.Bind("Truncate1", [](MenuRun&) { return TruncateVector(); });
  menu.Bind("Exp1", [](MenuRun&) { return ExpVector(); });
  menu.Bind("Ln1", [](MenuRun&) { return LnVector(); });
  menu.Bind("Power1", AskedTransform("Power", "Exponent ", 1.0, PowerVector));
  menu.Bind("Sum1", [](MenuRun&) { return NormalizeVector(NormalizeKind::Sum); });
  menu.Bind("Max1", [](MenuRun&) { return NormalizeVector(NormalizeKind::Max); });
  menu.Bind("Standardize1", [](MenuRun&) { return StandardizeVector(); });
  menu.Bind("Invert1", [](MenuRun&) { return InverseVector(); });
  menu.Bind("Cumulatives1", [](MenuRun&) { return CumulativeVector(); });
  menu.Bind("MissingValues1", ShowMissingValueOptions);
  menu.Bind("Vector3", [](MenuRun&) {
    LineBuffer.clear();
    return InfoVector(0, AskHighLow);
  });

  // Vectors
  menu.Bind("AddVectors1", Arithmetic(VectorArithmetic::Add));
  menu.Bind("Subtract1", Arithmetic(VectorArithmetic::Subtract));
  menu.Bind("MultiplyVectors1", Arithmetic(VectorArithmetic::Multiply));
  menu.Bind("DivideFirstbySecond1", Arithmetic(VectorArithmetic::Divide));
  menu.Bind("MinV1V21", Arithmetic(VectorArithmetic::Min));
  menu.Bind("MaxV1V21", Arithmetic(VectorArithmetic::Max));
  menu.Bind("FuseVectors1", Arithmetic(VectorArithmetic::Fuse));
  menu.Bind("LinearRegression1",
            [](MenuRun&) { return AskLinearRegression(SecondVectorText(), VectorSelector()); });
  menu.Bind("CartesianPolar2", [](MenuRun&) {
    const bool denormalize = AskYesNo("Denormalize from Omrex Draw window size?");
    return CartesianToPolar({CurrentVector, SecondVectorObject()}, denormalize);
  });
  menu.Bind("PolarCartesian1", [](MenuRun&) {
    const bool normalize = AskYesNo("Normalize for Omrex Draw window size?");
    return PolarToCartesian({CurrentVector, SecondVectorObject()}, normalize);
  });
  menu.Bind("MissingValues2", ShowMissingValueOptions);
  menu.Bind("Info2", [](MenuRun&) { return AskPearsonCorrelation(SecondVectorText()); });

  // Operations > Vector + Permutation
  menu.Bind("Vector4", [](MenuRun&) { return ReorderVector(); });
}

}  // namespace omrex
