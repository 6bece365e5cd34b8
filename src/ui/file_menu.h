// The File menu's handlers, toolkit-free: reading, saving, viewing, relabelling and
// disposing the objects of each kind, project and settings files, the recent files and
// Exit. Each handler returns true when its command ran (false after Cancel, a refusal or a
// failure). The read, save and view/edit buttons of the object panels run the same
// handlers. Every read and save dialog starts in NetDir (settings files: ExportDir) and
// moves it to the directory of the chosen file.
//
// Handlers of the project file are in project_file.h (Read7Click, Save9Click), Exit in
// program_exit.h (Exit1Click). The time-events save, network View/Edit and the EPS matrix and
// dendrogram exports are command records of their own subsystems.
#pragma once

#include <span>
#include <string>

namespace omrex {

// ---- Network
// The network open dialog (File > Network > Read and its button): the network formats'
// filter at the entry NetReadFilter, starting in NetDir; the file read with ReadNetwork.
// On success NetReadFilter := the entry chosen; one new network's label is added to the
// network selector, several refill it; after a GEDCOM file the vector selector is refilled,
// and the partition selector too unless GedcomPgraph. NetDir := the file's directory.
bool OpenNetworkFileDialog();
bool Read1Click();
// File > Network > Save: the save dialog at the entry NetWriteFilter; the entry chosen
// minus 1 is the save format. NetWriteFilter and NetDir follow the choice.
bool Save2Click();

// ---- Change Label (all six kinds): the title cut from the current label, asked with
// "Change name" / "Enter new name" (Cancel keeps it), the label rebuilt around it, the
// selector refilled keeping its row, and the log line NETNAME, CLUNAME, PERNAME, CLSNAME,
// HIENAME or VECNAME with the title escaped.
bool ChangeName1Click();  // network
bool ChangeName2Click();  // partition
bool ChangeName3Click();  // permutation
bool ChangeName4Click();  // cluster
bool ChangeName5Click();  // hierarchy
bool ChangeName6Click();  // vector
// The main window's SetVectorLabel: the current vector's label := number ". " text " ("
// dimension ")", or for fewer than two values number ". " text " (Scalar, " value ")" with
// the value in six decimals; then the vector selector refilled and VECNAME logged.
// InstallShellHooks installs it as SetVectorLabel (vector_window.h), which the vector
// window calls.
bool RelabelCurrentVector(const std::string& text);

// ---- Dispose (all six kinds): the disposer's question; on Yes the old label leaves the
// kind's selector, which then shows the first object left (empty when none).
bool Dispose1Click();  // network
bool Dispose2Click();  // partition
bool Dispose3Click();  // permutation
bool Dispose4Click();  // cluster
bool Dispose5Click();  // hierarchy
bool Dispose6Click();  // vector

// ---- Partition, vector, permutation, cluster, hierarchy: read, save, view/edit
bool Read2Click();
bool Save3Click();
bool Edit2Click();
bool Read6Click();
// The vector save dialog; then, when a cluster with members exists, "Do you want to save
// all Vectors determined by Cluster?": Yes writes the vectors whose numbers the cluster
// holds, side by side (they must have one dimension).
bool Save6Click();
bool Edit3Click();
bool Read3Click();
bool Save1Click();
bool Edit5Click();
bool Read4Click();
bool Save4Click();
bool Edit6Click();
bool Read5Click();
bool Save5Click();
bool Edit4Click();

// ---- Export as Matrix to EPS > Options: the Options window's panel of the matrix pictures.
bool Options6Click();

// ---- Ini File
// Load: "Omrex ini files (*.ini)|*.ini" in ExportDir (".ini" appended when the fourth
// character from the end is not "."); a file that opens is loaded (LoadIniFile) and
// ExportDir moves to its directory; one that does not changes nothing.
bool Load1Click();
// Save: the same dialog as a save dialog; the file written with report, SAVEINI logged,
// ExportDir moved to its directory.
bool Save8Click();

// ---- Recent files: File > 1 ... 0
bool Prog1Click();
bool Prog2Click();
bool Prog3Click();
bool Prog4Click();
bool Prog5Click();
bool Prog6Click();
bool Prog7Click();
bool Prog8Click();
bool Prog9Click();
bool Prog10Click();

// Every handler of the File menu by its item's component name (the item "Read1" runs
// Read1Click), which the File menu's record serves (handlers_file.cpp).
struct FileMenuHandler {
  const char* name;
  bool (*run)();
};
std::span<const FileMenuHandler> FileMenuHandlers();

}  // namespace omrex
