/*
 * Writes the R script and the SPSS syntax file that carry networks, partitions and vectors to the
 * statistics programs, then starts the located program on them. SendToR and SendToSpss follow the
 * same course: they ask about large matrices before touching a file, open it, begin a report,
 * write banner and data, close the file and check the result, and only then start the program and
 * log it. The close has to come before the start, because the program reads the finished file. A
 * file that fails to open or close ends the run with a warning and no start.
 */
#include "ui/tools_statistics.h"

#include "model/core/program_state.h"
#include "model/files/vector_files.h"
#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/network_matrices.h"
#include "ui/tools_logs.h"
#include "ui/tools_runner.h"

namespace omrex {
namespace {

// Limits vertex labels and variable labels alike. The cut is made before escaping, so a doubled
// quote or an escaped NUL is never split, though the written text can be longer than 120.
constexpr size_t kSpssTitleLength = 120;

// A banner line of the R script: cat("T",sep="\n") with T cut or padded to 40 characters.
std::string RBannerLine(std::string_view text) {
  // The text goes into the R string unescaped, so callers must pass none that holds a double quote
  // or a backslash.
  return "cat(\"" + PadRight(CodePointPrefix(text, 40), 40) + "\",sep=\"\\n\")";
}

// A framed line of the SPSS banner: 38 characters between "COMMENT   #" and "#".
std::string SpssBannerLine(std::string_view text) {
  // The two "#" and the 38 characters make 40, the width of the frame lines in SpssHeaderLines.
  return "COMMENT   #" + PadRight(CodePointPrefix(text, 38), 38) + "#";
}

// A text in SPSS double quotes: '"' doubled, a NUL as "&#0;".
std::string SpssQuoted(std::string_view s) {
  std::string out = "\"";
  // NULs are replaced first and quotes doubled after, so a"b comes out as "a""b" with its
  // enclosing quotes.
  for (char c : NulEscaped(s)) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// Returns a std::string so that the banners can join it to a literal with +.
std::string Version() { return OMREX_VERSION; }

RVectorSelection RVectorMode(ToolsSelection mode) {
  switch (mode) {
    case ToolsSelection::Given:
      return RVectorSelection::Given;
    case ToolsSelection::ByCluster:
      return RVectorSelection::ByCluster;
    default:
      return RVectorSelection::All;
  }
}

// The label of vertex i in the data of the partitions and vectors: from the current network
// when it has n vertices and vertex data, else "Vertex" + i.
std::string SpssVertexLabel(int32_t n, int32_t i) {
  // Vertex numbers index vd directly, so its size must exceed i. A network of another size, a
  // short vd or a null entry falls back to the number, as in "Vertex7".
  const net1* N = CurrentNetwork;
  if (N && N->dimen == n && static_cast<size_t>(i) < N->vd.size() &&
      N->vd[static_cast<size_t>(i)])
    return NulEscaped(CodePointPrefix(N->vd[static_cast<size_t>(i)]->id, kSpssTitleLength));
  return "Vertex" + IntStr(i);
}

// An outside-program file that could not be written: the file counted as not written, and
// the words of its warning, the system's reason on a line of its own where there is one,
// with the file that keeps its new text where there is one.
std::string CountedNotWritten(const std::string& name, const WriteResult& failed) {
  return CountNotWritten(WithReason("Cannot write to file " + name, failed), failed);
}

// Writes one of the two outside-program files; false (with "Cannot write to file " + name)
// when it cannot be created.
bool OpenToolsFile(TextFileWriter& out, const std::string& name) {
  const WriteResult opened = out.open(name, WriteEncoding::Utf8);
  // WarnAndFail runs only when the open failed, and its false becomes the result.
  return opened || WarnAndFail(CountedNotWritten(name, opened));
}

}  // namespace

// The last line is put together by hand, because RBannerLine would cut its 71 dashes to 40.
std::vector<std::string> RHeaderLines() {
  return {RBannerLine(std::string(40, '#')),
          RBannerLine(" R called from Omrex"),
          RBannerLine(" Written by Omrex " + Version()),
          RBannerLine(" on " + BannerDate()),
          RBannerLine(" Networks as n<k>, vectors as v<k>"),
          "cat(\"" + Dashes(71) + "\",sep=\"\\n\")"};
}

// R code, one script line per entry, so the order of entries matters. R stores matrices by column,
// hence t(n) to write them by row. In a 2-mode file the columns are numbered after the rows: for a
// 3 by 2 matrix the header is "*Vertices 5 3", the columns are vertices 4 and 5, and cell (1,2) is
// saved as edge 1 5. loadmatrix tells the modes apart by the length of that header and skips the
// vertex count plus 2 lines to reach the numbers: 5 labels, the header and the "*Matrix" line make
// 7.
const std::vector<std::string>& RHelperLines() {
  static const std::vector<std::string> lines = {
    R"R(cat(" Use objects() to get list of available objects           ",sep="\n"))R",
    R"R(cat(" Use comment(?) to get information about selected object  ",sep="\n"))R",
    R"R(savevector<-function(v,direct){write(c(paste("*Vertices",length(v)), v), file = direct, ncolumns=1)})R",
    R"R(cat(" Use savevector(v?,'???.vec') to save vector to Omrex input file  ",sep="\n"))R",
    R"R(comment(savevector)<-"Save vector to file that can be read by Omrex")R",
    R"R(savematrix <- function(n,direct,twomode=1){)R",
    R"R(if ((dim(n)[1] == dim(n)[2]) & (twomode!=2)))R",
    R"R({ write(paste("*Vertices",dim(n)[1]), file = direct);)R",
    R"R(  write(paste(seq(1,length=dim(n)[1]),' "',rownames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write("*Matrix", file = direct,append=TRUE);)R",
    R"R(  write(t(n),file = direct,ncolumns=dim(n)[1],append=TRUE) })R",
    R"R(else)R",
    R"R({ write(paste("*Vertices",sum(dim(n)),dim(n)[1]), file = direct);)R",
    R"R(  write(paste(1:dim(n)[1],' "',rownames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write(paste(seq(dim(n)[1]+1,length=dim(n)[2]),' "',colnames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write("*Matrix", file = direct, append=TRUE);)R",
    R"R(  write(t(n),file = direct, ncolumns=dim(n)[2],append=TRUE)} })R",
    R"R(cat(" Use savematrix(n?,'???.net') to save matrix to Omrex input file (.MAT) ",sep="\n"))R",
    R"R(cat("     savematrix(n?,'???.net',2) to request a 2-mode matrix (.MAT) ",sep="\n"))R",
    R"R(comment(savematrix)<-"Save matrix to file that can be read by Omrex (as *Matrix)")R",
    R"R(savenetwork <- function(n,direct,twomode=1){)R",
    R"R(if ((dim(n)[1] == dim(n)[2]) & (twomode!=2)))R",
    R"R({ write(paste("*Vertices",dim(n)[1]), file = direct);)R",
    R"R(  write(paste(seq(1,length=dim(n)[1]),' "',rownames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write("*Arcs", file = direct,append=TRUE);)R",
    R"R(   for (i in 1:dim(n)[1]) {)R",
    R"R(     for (j in 1:dim(n)[2]) {)R",
    R"R(       if (n[i,j]!=0) {write(paste(i,j,n[i,j]),file = direct,append=TRUE)})R",
    R"R(     })R",
    R"R(   } })R",
    R"R(else)R",
    R"R({ write(paste("*Vertices",sum(dim(n)),dim(n)[1]), file = direct);)R",
    R"R(  write(paste(1:dim(n)[1],' "',rownames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write(paste(seq(dim(n)[1]+1,length=dim(n)[2]),' "',colnames(n),'"',sep=""), file = direct,append=TRUE);)R",
    R"R(  write("*Edges", file = direct,append=TRUE);)R",
    R"R(   for (i in 1:dim(n)[1]) {)R",
    R"R(     for (j in 1:dim(n)[2]) {)R",
    R"R(       if (n[i,j]!=0) {write(paste(i,j+dim(n)[1],n[i,j]),file = direct,append=TRUE)})R",
    R"R(     })R",
    R"R(   } } })R",
    R"R(cat(" Use savenetwork(n?,'???.net') to save matrix to Omrex input file (.NET) ",sep="\n"))R",
    R"R(cat("     savenetwork(n?,'???.net',2) to request a 2-mode network (.NET) ",sep="\n"))R",
    R"R(comment(savenetwork)<-"Save matrix to file that can be read by Omrex (as *Arcs)")R",
    R"R(loadvector <- function(direct){)R",
    R"R(  vv<-read.table(file=direct,skip=1))R",
    R"R(  if (dim(vv)[2]==1))R",
    R"R(    vv<-vv[[1]])R",
    R"R(  vv)R",
    R"R(})R",
    R"R(cat(" Use v?<-loadvector('???.vec') to load vector(s) from Omrex input file  ",sep="\n"))R",
    R"R(comment(loadvector)<-"Load vector(s) from file that was produced by Omrex")R",
    R"R(loadmatrix <- function(direct){)R",
    R"R(nn<-read.table(file=direct,nrows=1))R",
    R"R(if (length(nn) == 2))R",
    R"R(  { xx<-read.table(file=direct,skip=1,nrows=nn[[2]],fill=TRUE))R",
    R"R(    n<-read.table(file=direct,skip=nn[[2]]+2))R",
    R"R(    rownames(n)<-xx[[2]])R",
    R"R(    colnames(n)<-xx[[2]] })R",
    R"R( else)R",
    R"R(   {xxrow<-read.table(file=direct,skip=1,nrows=nn[[3]],fill=TRUE))R",
    R"R(    xxcol<-read.table(file=direct,skip=nn[[3]]+1,nrows=nn[[2]]-nn[[3]],fill=TRUE))R",
    R"R(    n<-read.table(file=direct,skip=nn[[2]]+2))R",
    R"R(    rownames(n)<-xxrow[[2]])R",
    R"R(    colnames(n)<-xxcol[[2]] })R",
    R"R(  as.matrix(n))R",
    R"R(  })R",
    R"R(cat(" Use n?<-loadmatrix('???.mat') to load matrix from Omrex input file  ",sep="\n"))R",
    R"R(comment(loadmatrix)<-"Load matrix from file that was produced by Omrex")R",
    R"R(cat("-----------------------------------------------------------------------",sep="\n"))R",
    R"R(cat("",sep="\n"))R",
  };
  return lines;
}

// None of the COMMENT lines ends in a period, so the empty line at the end closes the comment
// before the first real command.
std::vector<std::string> SpssHeaderLines() {
  const std::string frame = "COMMENT   " + std::string(40, '#');
  return {frame,
          SpssBannerLine("   SPSS called from Omrex"),
          SpssBannerLine("   Written by Omrex " + Version()),
          SpssBannerLine("   on " + BannerDate()),
          SpssBannerLine("   Networks, partitions and vectors"),
          frame,
          ""};
}

bool SendToR(const net1* network, const vec* vector, ToolsSelection mode,
             const std::string& programPath) {
  const std::vector<const net1*> networks =
      network ? SelectedNetworks(network, mode) : std::vector<const net1*>();
  // One No cancels the whole export, and since no file is open yet, the files of an earlier run
  // stay as they were.
  for (const net1* N : networks)
    if (!ConfirmDenseMatrix(*N, MatrixShapeOf(*N))) return false;

  const std::string dir = ToolsOutputDirectory();
  const std::string source = JoinPath(dir, kRSourceFile);
  const std::string script = JoinPath(dir, kRScriptFile);
  {
    TextFileWriter out;
    if (!OpenToolsFile(out, source)) return false;
    // A backslash starts an escape in an R string, so the folder is written with forward slashes;
    // RStringText escapes what else needs it.
    out.writeLine("source(\"" + RStringText(JoinPath(ReplaceChar(dir, '\\', '/'), kRScriptFile)) +
                  "\")");
    // The close has a result of its own, so a failure that shows only when the file is finished
    // still stops the run.
    if (const WriteResult closed = out.close(); !closed)
      return WarnAndFail(CountedNotWritten(source, closed));
  }
  TextFileWriter out;
  if (!OpenToolsFile(out, script)) return false;
  BeginReport("Program R called with Omrex objects");
  ReportLine(" Source R code file " + script + " generated.");
  for (const std::string& line : RHeaderLines()) out.writeLine(line);
  if (network) WriteNetworksForR(out, networks);
  if (vector) WriteVectorsForR(out, vector, RVectorMode(mode));
  // The helpers follow the data, so their usage hints are printed after R has read the networks
  // and vectors.
  for (const std::string& line : RHelperLines()) out.writeLine(line);
  if (const WriteResult closed = out.close(); !closed)
    return FailWithWarning(CountedNotWritten(script, closed));

  bool started = false;
  // R runs the file named by R_PROFILE at startup, which sources the script without any typing by
  // the user. "-q" drops R's own greeting, and "--no-restore" keeps a saved workspace from mixing
  // its objects with the ones sent.
  if (!programPath.empty())
    started = Programs().Start(
        {programPath, {"-q", "--no-restore"}, "", {{"R_PROFILE", source}}});
  if (started)
    WriteSessionLog(WriterLog{programPath}.Format());
  else
    ShowMessage("Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                script + " in R manually.");
  EndReport();
  return started;
}

bool WriteSpssPartitionsVectors(TextFileWriter& out, const clu1* partition, const vec* vector,
                                ToolsSelection mode) {
  std::vector<const clu1*> partitions;
  std::vector<const vec*> vectors;
  if (partition) partitions = SelectedPartitions(partition, mode);
  if (vector) vectors = SelectedVectors(vector, mode);
  // A negative n means that no object has been seen yet. The first object sets n and the others
  // are compared with it: partitions of 10 and 10 and a vector of 12 give n = 10 and same false.
  // The check is complete before the first line is written.
  int32_t n = -1;
  bool same = true;
  for (const clu1* p : partitions) {
    if (n < 0) n = p->dimen;
    same = same && p->dimen == n;
  }
  for (const vec* v : vectors) {
    if (n < 0) n = v->dimen;
    same = same && v->dimen == n;
  }
  if (!same) {
    // The wording follows the kinds of object passed in, not the one that differed.
    return WarnAndFail(partition && vector
                           ? "All exported partitions and vectors must be of the same dimension!"
                       : partition ? "All exported partitions must be of the same dimension!"
                                   : "All exported vectors must be of the same dimension!");
  }
  // Nothing was selected: the section is left out, and the true result lets SendToSpss go on to
  // start the program.
  if (n < 0) return true;

  // Each variable has a record of its own, and the label and the number of the vertex add two: 2
  // partitions and 1 vector give m = 3 and RECORDS=5, so each vertex takes 5 lines of data.
  const size_t m = partitions.size() + vectors.size();
  out.writeLine("DATA LIST RECORDS=" + IntStr(static_cast<int32_t>(m + 2)) +
                " / vertxlab (A25) / vertexID (F8.0)");
  // The names made here, C or V with the object's number, must be the same in VARIABLE LABELS
  // below.
  for (const clu1* p : partitions) out.writeLine(" /C" + IntStr(p->oznaka_tabele) + " (F8.0)");
  for (const vec* v : vectors) out.writeLine(" /V" + IntStr(v->oznaka_tabele) + " (F30.4)");
  // A period alone on its line ends the SPSS command.
  out.writeLine(".");
  out.writeLine("VARIABLE LABELS");
  out.writeLine(" vertxlab \"Vertex label\"");
  out.writeLine(" vertexID \"Vertex number\"");
  for (const clu1* p : partitions)
    out.writeLine(" C" + IntStr(p->oznaka_tabele) + " " +
                  SpssQuoted(CodePointPrefix(p->vsebina, kSpssTitleLength)));
  for (const vec* v : vectors)
    out.writeLine(" V" + IntStr(v->oznaka_tabele) + " " +
                  SpssQuoted(CodePointPrefix(v->vsebina, kSpssTitleLength)));
  out.writeLine(".");
  out.writeLine("BEGIN DATA");
  // The lines of a vertex must come in the order of DATA LIST: label, number, partitions, vectors.
  // SPSS assigns them to variables by position alone.
  for (int32_t i = 1; i <= n; ++i) {
    out.writeLine(SpssVertexLabel(n, i));
    out.writeLine(IntStr(i));
    // An object whose array is too short still gets a line, with 0. Leaving it out would shift
    // every later value to the wrong variable.
    for (const clu1* p : partitions)
      out.writeLine(static_cast<size_t>(i) < p->p.size() ? IntStr(p->p[static_cast<size_t>(i)])
                                                          : std::string("0"));
    for (const vec* v : vectors)
      out.writeLine(NumberTextSep(static_cast<size_t>(i) < v->p.size()
                                      ? v->p[static_cast<size_t>(i)]
                                      : 0.0));
  }
  out.writeLine("END DATA.");
  return true;
}

bool SendToSpss(const net1* network, const clu1* partition, const vec* vector,
                const std::string& programPath, ToolsSelection mode) {
  // Asked before the file is opened, so a No keeps the syntax file of an earlier run.
  if (network && !ConfirmDenseMatrix(*network, MatrixShapeOf(*network))) return false;
  const std::string file = JoinPath(ToolsOutputDirectory(), kSpssSyntaxFile);
  TextFileWriter out;
  if (!OpenToolsFile(out, file)) return false;
  BeginReport("SPSS called with Omrex objects");
  ReportLine(" SPSS syntax file " + file + " generated.");
  for (const std::string& line : SpssHeaderLines()) out.writeLine(line);
  if (network) WriteNetworkForSpss(out, *network);
  // Stays true when only a network is sent, so that the program is started for it. A network and
  // data objects passed together go into the same file, the network first.
  bool data = true;
  if (partition || vector) data = WriteSpssPartitionsVectors(out, partition, vector, mode);
  // Reached even when the dimensions differed, so the file is finished with its banner and any
  // network, but without data.
  if (const WriteResult closed = out.close(); !closed)
    return FailWithWarning(CountedNotWritten(file, closed));

  bool started = false;
  // After a dimension mismatch the user has already been warned, so neither a start nor the
  // message about locating the program follows; the report is still ended.
  if (data) {
    if (!programPath.empty()) started = Programs().Start(SpssStart(programPath, file));
    // One start gives one log line, and a network takes precedence over partitions and vectors
    // sent with it.
    if (started && network)
      WriteSessionLog(SpssNetworkLog{network->oznaka_tabele, programPath}.Format());
    else if (started)
      WriteSessionLog(SpssDataLog{programPath}.Format());
    else
      ShowMessage("Cannot run program RUNSYNTX/SPSS. Locate the program first.\nOr, you can run " +
                  file + " in SPSS manually.");
  }
  EndReport();
  return started;
}

}  // namespace omrex
