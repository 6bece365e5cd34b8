// What the Tools that hand objects to outside programs share: the folder their files go
// to, the objects a selection mode takes, the question before a dense matrix is written,
// and the banner date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

struct NetworkMatrixShape;

// The folder of the files handed over: NetDir when a file can be made in it, else WorkDir.
std::string ToolsOutputDirectory();
// dir + "/" + name (no second "/" when dir ends in one).
std::string JoinPath(const std::string& dir, const std::string& name);

// Which objects of a list a command takes: the given one, those whose numbers are in the
// current cluster, or all.
enum class ToolsSelection : uint8_t { Given = 0, ByCluster = 1, All = 2 };

std::vector<const net1*> SelectedNetworks(const net1* given, ToolsSelection which);
std::vector<const clu1*> SelectedPartitions(const clu1* given, ToolsSelection which);
std::vector<const vec*> SelectedVectors(const vec* given, ToolsSelection which);

// Matrices of more cells than this are written only after Yes (a batch run answers No).
inline constexpr int64_t kDenseMatrixCells = 25'000'000;
// Asks before a matrix of N with more than kDenseMatrixCells cells is written or built;
// true when it is small or the user answered Yes.
bool ConfirmDenseMatrix(const net1& N, const NetworkMatrixShape& shape);

// Today's date as YYYY-MM-DD (local time), for the banners of the files written.
std::string BannerDate();

}  // namespace omrex
