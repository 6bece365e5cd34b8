// The signed panel of the Options window without the toolkit: the size and headers of its
// prespecification grid (OptionsModel::StringGrid1) for the current network and partition,
// the editing of its cells, and the signed-model files (.sml) it saves and loads. The Qt
// panel shows these and forwards its clicks here.
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

// The data cells of the grid: rows 1..rows, columns 1..columns.
struct SignedGridShape {
  int32_t rows = 99;
  int32_t columns = 99;
  int32_t firstColumn = 1;  // the cluster number of column 1 (2-mode: row clusters + 1)
};

// Recomputes the grid's size from the current network and partition and writes its headers
// (row 0 and column 0 of the grid's cells); returns and keeps the shape.
SignedGridShape LayoutSignedGrid();
// The shape computed last.
const SignedGridShape& SignedGrid();

// A cell typed by the user: its first character upper-cased when that is "0", "P" or "N",
// else the cell is emptied. col and row from 1.
void SetSignedCell(int32_t col, int32_t row, const std::string& text);

// "Fill with P, N, 0, or Space": asks the character and fills every data cell.
bool FillSignedGrid();

// The .sml file: one line per grid row of one character per column ("." for an empty
// cell). A name whose fourth character from the end is not "." gets ".sml". Loading puts
// each character into its cell as it stands (a "p" stays "p", a free block); saving writes
// a grid of ASCII as it is and any other in UTF-8 with the mark. A file that cannot be
// read, or whose read fails midway, leaves the grid as it was ("Cannot open file " + name,
// with the reason when a read failed).
std::string SignedModelFileName(const std::string& name);
bool LoadSignedModel(const std::string& name);
bool SaveSignedModel(const std::string& name);
// The panel's buttons: the open and save dialogs, then the file.
bool LoadSignedModelDialog();
bool SaveSignedModelDialog();

}  // namespace omrex
