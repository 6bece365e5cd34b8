
#include <algorithm>
#include <cmath>

#include "analysis/coordinates_commands.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class CoordinatesTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(CoordinateCommands(), line);
  }
  static vec* Vector(std::initializer_list<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  static void Place(kaz N, int32_t v, double x, double y) {
    N->vd[static_cast<size_t>(v)]->x = x;
    N->vd[static_cast<size_t>(v)]->y = y;
  }
  static void ExpectAt(const net1* N, int32_t v, double x, double y) {
    EXPECT_NEAR(N->vd[static_cast<size_t>(v)]->x, x, 1e-12) << v;
    EXPECT_NEAR(N->vd[static_cast<size_t>(v)]->y, y, 1e-12) << v;
  }
};

// Put x, y, z of a vector and get them back; a copy keeps the source's own places.
TEST_F(CoordinatesTest, PutAndGetBack) {
  kaz N = Build(3);
  vec* S = Vector({0.25, 0.5, 0.75});
  for (int32_t which = 1; which <= 3; ++which) {
    CurrentNetwork = N;
    CurrentVector = S;
    ASSERT_TRUE(PutCoordinates(S, which, true));
    ASSERT_NE(CurrentNetwork, N);
    ASSERT_TRUE(GetCoordinate(which));
    EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0.25, 0.5, 0.75}));
  }
  EXPECT_EQ(CurrentNetwork->vsebina, "4. z-coordinate from V1 in N1 (3)");
  EXPECT_EQ(CurrentVector->vsebina, "4. z-coordinate of N4 (3)");
  EXPECT_EQ(LastLogLine(), "V 4 GETCOORD 4 [3] (3)");
  EXPECT_NE(N->vd[1]->x, 0.25);
  CurrentNetwork = N;
  ASSERT_TRUE(Replay("N 1 PUTCOORD 1 1 [2,0] (3)"));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(N->vd[3]->y, 0.75);
  EXPECT_EQ(N->vsebina, "1. y-coordinate from V1 in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 PUTCOORD 1 1 [2,0] (3)");
}

// The radius keeps the angle around the centre; one zero goes to the centre, several zeros
// are shifted by 1; a vertex at the centre goes straight up.
TEST_F(CoordinatesTest, RadiusModes) {
  kaz N = Build(3);
  Place(N, 1, 0.9, 0.5);
  Place(N, 2, 0.5, 0.5);
  Place(N, 3, 0.1, 0.5);
  ASSERT_TRUE(PutCoordinates(Vector({0, 2, 1}), 4, true));
  ExpectAt(CurrentNetwork, 1, 0.5, 0.5);
  ExpectAt(CurrentNetwork, 2, 0.5, 0.1);
  ExpectAt(CurrentNetwork, 3, 0.3, 0.5);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Radius L-H from V1 in N1 (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(PutCoordinates(Vector({0, 0, 3}), 4, true));
  ExpectAt(CurrentNetwork, 1, 0.6, 0.5);
  CurrentNetwork = N;
  ASSERT_TRUE(PutCoordinates(Vector({0, 0, 0}), 5, true));
  ExpectAt(CurrentNetwork, 1, 0.9, 0.5);
  ExpectAt(CurrentNetwork, 3, 0.1, 0.5);
  CurrentNetwork = N;
  EXPECT_FALSE(PutCoordinates(Vector({1, -1, 0}), 5, true));
  EXPECT_EQ(ui.warnings.back(), "All values in vector must be positive.");
  EXPECT_TRUE(Replay("N 9 PUTCOORD 4 1 [4,1] (3)"));  // warned, the run goes on
  ExpectAt(N, 1, 0.9, 0.5);
}

// The angle keeps the distance: 90 degrees is straight above; resized values of one value
// all take the angle 0.
TEST_F(CoordinatesTest, AngleModes) {
  kaz N = Build(2);
  Place(N, 1, 0.9, 0.5);
  Place(N, 2, 0.5, 0.3);
  ASSERT_TRUE(PutCoordinates(Vector({90, 0}), 6, false));
  ExpectAt(N, 1, 0.5, 0.1);
  ExpectAt(N, 2, 0.7, 0.5);
  EXPECT_EQ(N->vsebina, "1. Angle from V1 in N1 (2)");
  ASSERT_TRUE(PutCoordinates(Vector({5, 5}), 7, false));
  ExpectAt(N, 1, 0.9, 0.5);
  EXPECT_EQ(N->vsebina, "1. Angle [N] from V2 in N1 (2)");
  EXPECT_EQ(LastLogLine(), "N 1 PUTCOORD 2 1 [7,0] (2)");
}

// Get All makes x, y, z and one vector per further coordinate of vertex 1; a vertex with
// fewer gives 0.
TEST_F(CoordinatesTest, GetAllCoordinates) {
  kaz N = Build(2);
  Place(N, 1, 0.1, 0.2);
  N->vd[1]->koord = {7, 8};
  N->vd[2]->koord = {9};
  ASSERT_TRUE(GetAllCoordinates());
  ASSERT_EQ(ListLength(VectorList), 5);
  EXPECT_EQ(Entries(VectorList), (std::vector<double>{0.1, N->vd[2]->x}));
  EXPECT_EQ(VectorList->vsebina, "1. 1. coordinate of N1 (2)");
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{8, 0}));
  EXPECT_EQ(CurrentVector->vsebina, "5. 5. coordinate of N1 (2)");
  EXPECT_EQ(LastLogLine(), "V 1 GETALLCOORD 1 (2)");
  Fresh();
  Build(2);
  ASSERT_TRUE(Replay("V 1 GETALLCOORD 1 (2)"));
  EXPECT_EQ(ListLength(VectorList), 3);
}

}  // namespace
}  // namespace omrex::test
