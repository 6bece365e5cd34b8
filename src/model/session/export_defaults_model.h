// The export defaults: the default look of vertices and lines that the picture exporters
// and the complete GraphML writer read when they run, as a toolkit-free model named by the
// fields of the export defaults window ("EPS, SVG, X3D, and VRML Defaults"). The window binds
// to it, the settings file reads and writes it, tests set it directly.
//
// Number fields keep their text as the window shows it; readers convert them with
// ValDouble (a text that is not a number reads as 0). Colour fields hold a colour name or
// "No". Also here: what every export writes in its header (creator address and creation
// date).
//
// This header holds the model only, so that a writer can take the defaults as a parameter;
// export_defaults.h adds the program's instance.
#pragma once

#include <string>

namespace omrex {

struct ExportDefaultsModel {
  // ---- "EPS/SVG Vertex Default"
  std::string ic = "LightOrange";  // interior colour
  std::string bc = "Brown";        // border colour
  std::string lc = "Maroon";       // label colour
  std::string xy = "1";            // x/y ratio of the vertex shapes
  std::string bw = "1";            // border width
  std::string fos = "15";          // label font size
  std::string la = "0";            // label angle
  std::string lr = "20";           // label position: polar radius
  std::string lphi = "285";        // label position: polar angle
  std::string SymbolSize = "1";    // cluster symbol size (negative: absolute)
  std::string ShapeAngle = "0";    // rotation of the shapes
  // Radio group "Shape": 0 ellipse, 1 box, 2 diamond, 3 triangle, 4 house, 5 man, 6 woman.
  int Shape = 0;
  std::string Edit1 = "shapes.cfg";  // shapes file
  bool OverwriteShapes = true;

  // ---- "EPS/SVG Line Default" and "Bezier Curves"
  std::string linc = "MidnightBlue";  // edge colour
  std::string arcc = "Gray40";        // arc colour
  std::string linw = "2";             // edge width
  std::string arcw = "1";             // arc width
  std::string ars = "1";              // arrow size
  std::string ap = "0";               // arrow position
  int Pattern = 0;                    // 0 "Solid", 1 "Dots"
  std::string llc = "Black";          // line label colour
  std::string lla = "0";              // line label angle
  std::string lp = "0.5";             // line label position on the line
  std::string lfos = "15";            // line label font size
  std::string llr = "10";             // line label: polar radius
  std::string llphi = "90";           // line label: polar angle
  bool StraightLinesOnly1 = false;
  std::string a1 = "0";  // Bezier angle at the initial vertex
  std::string k1 = "1";  // Bezier velocity at the initial vertex
  std::string a2 = "0";  // Bezier angle at the terminal vertex
  std::string k2 = "1";  // Bezier velocity at the terminal vertex

  // ---- sizes, opacity, 3D effect, tooltips
  std::string Edit11 = "1";     // size of vertices (all picture exports)
  std::string Edit12 = "1";     // X3D, VRML width of lines
  std::string Edit13 = "1.00";  // SVG opacity of vertices
  std::string Edit10 = "1.00";  // SVG opacity of lines
  bool effect3d = false;
  bool effect3dlin = false;
  bool SVGTitlesVertices = false;
  bool SVGTitlesLines = false;
  bool SVGTitlesClusters = false;
  bool LinesFinishedatBorder = false;
  bool RGBColors = false;

  // ---- "Background Colors"
  std::string Edit6 = "No";
  std::string bck_col1 = "No";
  std::string bck_col2 = "No";
  int Gradients = 0;  // 0 "None", 1 "Linear", 2 "Radial"

  // ---- "EPS Border" (not kept in the settings file)
  std::string Edit3 = "15";  // left margin
  std::string Edit2 = "15";  // right margin
  std::string Edit4 = "15";  // top margin
  std::string Edit5 = "15";  // bottom margin
  std::string Edit7 = "No";  // border colour
  std::string Edit8 = "0";   // border radius
  std::string Edit9 = "1";   // border width

  void Reset() { *this = ExportDefaultsModel(); }
};

// The web address of the program's home page, written by the exports as their creator.
inline constexpr const char* ProductWebAddress = "https://omrex.example.org/";

// The creation stamp of exported files: the local date as mm-dd-yyyy, ", " and the time
// of day as HH:MM:SS.
std::string CreationDateText();

}  // namespace omrex
