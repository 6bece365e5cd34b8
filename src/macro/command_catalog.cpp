/*
 * Joins the command records of the subsystems into one list and finds records in it, by letter and
 * keyword for a replay or by item name for the Draw window. The list holds pointers to records
 * from a fixed array of table functions and from tables the shell adds; it is built on first use
 * and again after an addition. Searches run from front to back, so the order of the tables settles
 * ties. Further functions run a record found, report records that clash or lack a handler, and
 * give the command memory the start rows it lacks.
 */
#include "macro/command_catalog.h"

#include <set>
#include <utility>

#include "analysis/acyclic_commands.h"
#include "analysis/bicomponents_commands.h"
#include "analysis/centralities_commands.h"
#include "analysis/citation_commands.h"
#include "analysis/cluster_indices_commands.h"
#include "analysis/cluster_vectors_commands.h"
#include "analysis/clustering_coefficients_commands.h"
#include "analysis/components_commands.h"
#include "analysis/conversions_commands.h"
#include "analysis/coordinates_commands.h"
#include "analysis/cores_commands.h"
#include "analysis/degrees_commands.h"
#include "analysis/distances_commands.h"
#include "analysis/flow_assortativity_commands.h"
#include "analysis/flow_reduction_commands.h"
#include "analysis/flows_commands.h"
#include "analysis/genetic_commands.h"
#include "analysis/hits_commands.h"
#include "analysis/info_network_commands.h"
#include "analysis/islands_commands.h"
#include "analysis/layers_commands.h"
#include "analysis/leader_partition_commands.h"
#include "analysis/main_paths_commands.h"
#include "analysis/neighbour_sums_commands.h"
#include "analysis/network_vectors_commands.h"
#include "analysis/numberings_commands.h"
#include "analysis/paths_commands.h"
#include "analysis/seriation_commands.h"
#include "analysis/shrink_coordinates_commands.h"
#include "analysis/structural_holes_commands.h"
#include "analysis/subnetworks_commands.h"
#include "analysis/two_mode_cores_commands.h"
#include "analysis/vector_weights_commands.h"
#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/signed_commands.h"
#include "blockmodel/tsp_commands.h"
#include "clustering/bowtie_commands.h"
#include "clustering/cluster_partition_commands.h"
#include "clustering/communities_commands.h"
#include "clustering/degree_random_commands.h"
#include "clustering/dissimilarities_commands.h"
#include "clustering/fragments_commands.h"
#include "clustering/hierarchical_commands.h"
#include "clustering/hierarchy_transforms_commands.h"
#include "clustering/partition_transforms_commands.h"
#include "clustering/petri_random_commands.h"
#include "clustering/property_partitions_commands.h"
#include "clustering/reductions_commands.h"
#include "clustering/relational_constraint_commands.h"
#include "draw/draw_commands.h"
#include "draw/layout_commands.h"
#include "draw/line_editor_commands.h"
#include "draw/spin_fisheye_commands.h"
#include "draw/stepping_commands.h"
#include "draw/structural_layout_commands.h"
#include "draw/vos_programs_commands.h"
#include "export/export3d_commands.h"
#include "export/export_commands.h"
#include "export/matrix_picture_commands.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_commands.h"
#include "model/commands/vector_commands.h"
#include "model/commands/network_file_commands.h"
#include "model/replay/replay_record.h"
#include "netops/assortativity_commands.h"
#include "netops/copies_commands.h"
#include "netops/derived_commands.h"
#include "netops/generators_commands.h"
#include "netops/geodesics_commands.h"
#include "netops/labels_from_files_commands.h"
#include "netops/line_order_commands.h"
#include "netops/line_removal_commands.h"
#include "netops/line_values_commands.h"
#include "netops/line_values_info_commands.h"
#include "netops/pathfinder_commands.h"
#include "netops/products_commands.h"
#include "netops/relations_commands.h"
#include "netops/rings_commands.h"
#include "netops/shrink_commands.h"
#include "netops/simplify_commands.h"
#include "netops/temporal_commands.h"
#include "netops/triads_commands.h"
#include "netops/two_mode_commands.h"
#include "netops/two_networks_commands.h"

namespace omrex {
namespace {

// The record tables of the subsystems, in the order their menus come.
std::span<const CommandRecord> (*const kTables[])() = {
    NetworkFileCommands,
    ComponentCommands,
    AcyclicCommands,
    CitationCommands,
    MainPathCommands,
    GeneticCommands,
    FlowAssortativityCommands,
    NeighbourSumCommands,
    VectorWeightCommands,
    NetworkVectorCommands,
    CoordinateCommands,
    LayerCommands,
    LeaderPartitionCommands,
    NetworkInfoCommands,
    CoreCommands,
    TwoModeCoreCommands,
    NumberingCommands,
    SeriationCommands,
    TspCommands,
    BicomponentCommands,
    FlowCommands,
    IslandCommands,
    FlowReductionCommands,
    DegreeCommands,
    DistanceCommands,
    PathCommands,
    SubnetworkCommands,
    ConversionCommands,
    ClusterVectorCommands,
    ClusterIndexCommands,
    CentralityCommands,
    ClusteringCoefficientCommands,
    HitsCommands,
    StructuralHolesCommands,
    CommunityCommands,
    DissimilarityCommands,
    BowTieCommands,
    PropertyPartitionCommands,
    PartitionTransformCommands,
    ReductionCommands,
    DegreeRandomCommands,
    PetriRandomCommands,
    HierarchicalCommands,
    RelationalConstraintCommands,
    ClusterPartitionCommands,
    HierarchyTransformCommands,
    FragmentCommands,
    PartitionCommands,
    VectorCommands,
    PermutationCommands,
    ClusterCommands,
    HierarchyCommands,
    LineEditorCommands,
    CopyCommands,
    LineOrderCommands,
    TwoNetworkCommands,
    SimplifyCommands,
    LineRemovalCommands,
    LineValueCommands,
    LineValueInfoCommands,
    DerivedNetworkCommands,
    RelationCommands,
    GeneratorCommands,
    TemporalCommands,
    SignedCommands,
    BlockmodelCommands,
    TriadCommands,
    AssortativityCommands,
    GeodesicCommands,
    PathfinderCommands,
    RingCommands,
    TwoModeCommands,
    ShrinkCommands,
    ShrinkCoordinatesCommands,
    ProductCommands,
    LabelsFromFileCommands,
    DrawCommands,
    LayoutCommands,
    StructuralLayoutCommands,
    SteppingCommands,
    SpinFisheyeCommands,
    VosCommands,
    ExportCommands,
    Export3dCommands,
    MatrixPictureCommands,
};

using RecordTable = std::span<const CommandRecord> (*)();

// A static inside a function is made at the first call, so a table can be added even while other
// static objects are still being set up. The reference lets AddShellCommandTable append to the one
// list.
std::vector<RecordTable>& ShellTables() {
  static std::vector<RecordTable> tables;
  return tables;
}

// Takes the address of each record, not a copy, so a table function must return a span over
// records that stay in place for as long as the catalog is used. Shell tables come last, so in a
// tie a built-in record is found first.
std::vector<const CommandRecord*> Gather() {
  std::vector<const CommandRecord*> all;
  for (auto table : kTables)
    for (const CommandRecord& r : table()) all.push_back(&r);
  for (auto table : ShellTables())
    for (const CommandRecord& r : table()) all.push_back(&r);
  return all;
}

// Gathered on first use, and again after the shell added a table.
struct Gathered {
  // Not owned: these point into the tables of the subsystems and the shell.
  std::vector<const CommandRecord*> records;
  // False before the first gathering and after each added table; CommandRecords then gathers anew.
  bool current = false;
};

Gathered& Catalog() {
  static Gathered catalog;
  return catalog;
}

}  // namespace

std::span<const CommandRecord* const> CommandRecords() {
  Gathered& c = Catalog();
  // The result is a view of this vector. Gathering again replaces the contents, so a span kept
  // from before a table was added must not be used afterwards; ask for a new one.
  if (!c.current) {
    c.records = Gather();
    c.current = true;
  }
  return c.records;
}

void AddShellCommandTable(RecordTable table) {
  // A table given twice is taken once. Otherwise its records would stand in the list twice, and
  // CommandCatalogProblems would report their keywords and items as doubled. The comparison is by
  // function, not by content, and covers the shell's tables alone.
  for (RecordTable t : ShellTables())
    if (t == table) return;
  ShellTables().push_back(table);
  // Just marks the list as out of date; the gathering waits for the next CommandRecords call, so
  // adding several tables in a row costs one pass.
  Catalog().current = false;
}

const CommandRecord* FindReplayRecord(char letter, std::string_view keyword) {
  // The longest prefix record so far, returned only when no record ends the search earlier. For
  // the keyword ABCD and prefix records AB and ABC, AB is kept first and then replaced by ABC; a
  // later record with the full keyword ABCD still wins.
  const CommandRecord* best = nullptr;
  for (const CommandRecord* r : CommandRecords()) {
    if (r->letter != letter || !r->replay || !ReplaysKeyword(*r, keyword)) continue;
    // A keyword matched in full wins over the longest prefix that matches it.
    if (!r->prefix || keyword == r->keyword || !keyword.starts_with(r->keyword)) return r;
    // Strictly longer, so of two prefixes of equal length the one earlier in the table order
    // stays.
    if (!best || r->keyword.size() > best->keyword.size()) best = r;
  }
  return best;
}

const CommandRecord* FindDrawWindowRecord(std::string_view item) {
  // A record can carry several items, of this and other windows, so both parts of the name are
  // compared. The first match in table order is returned, null if there is none.
  for (const CommandRecord* r : CommandRecords())
    for (std::string_view name : r->items)
      if (ItemWindow(name) == kDrawWindowItem && ItemComponent(name) == item) return r;
  return nullptr;
}

bool RunDrawWindowCommand(std::string_view item) {
  const CommandRecord* record = FindDrawWindowRecord(item);
  // False thus has two meanings for the caller: no record has this item, or the handler itself
  // returned false.
  if (!record) return false;
  CommandRun run(item, NewNetworkMode::None);
  // Called without a test: a record found by its item is expected to have a handler, and
  // CommandCatalogProblems lists those that have none.
  return record->ask(run);
}

// Changes nothing and goes through the whole list without stopping at the first problem. An empty
// result means that none of the checks below found anything.
std::vector<std::string> CommandCatalogProblems() {
  std::vector<std::string> problems;
  // The letter is part of the key, so the same keyword may stand under two letters. The views
  // point into the records, which outlast this call.
  std::set<std::pair<char, std::string_view>> keywords;
  std::set<std::string_view> items;
  for (const CommandRecord* r : CommandRecords()) {
    if (!r->keyword.empty()) {
      // The other names share one set with the main keywords, so a clash is found whichever way
      // round it occurs. An insert that adds nothing means the pair was there already. Records
      // without a keyword of their own skip these checks.
      for (std::string_view keyword : r->also)
        if (!keywords.insert({r->letter, keyword}).second)
          problems.push_back(std::string(1, r->letter) + " " + std::string(keyword) +
                             ": keyword of two records");
      if (!keywords.insert({r->letter, r->keyword}).second)
        problems.push_back(std::string(1, r->letter) + " " + std::string(r->keyword) +
                           ": keyword of two records");
      if (!r->replay)
        problems.push_back(std::string(r->keyword) + ": keyword without a replay");
    }
    // Compared by the full name, window included, so two windows may each have an item with the
    // same component name.
    for (std::string_view item : r->items) {
      if (!items.insert(item).second)
        problems.push_back(std::string(item) + ": menu item of two records");
    }
    // The test for an empty item list comes first because the message names the first item.
    if (!r->items.empty() && !r->ask)
      problems.push_back(std::string(r->items[0]) + ": menu item without a handler");
  }
  return problems;
}

bool ReplayWithRecord(const CommandRecord& record, const std::string& text,
                      const MacroSlotOffsets& offsets) {
  // The record is taken as given and not looked up from the text, so the caller must pass the one
  // that fits the line, such as a result of FindReplayRecord.
  MacroLine line(text);
  return ReplayLineOfRecord(record, line, offsets);
}

// Works on the records present at the call, so tables of the shell have to be added before it for
// their rows to be included.
void AddCommandMemoryStarts() {
  std::vector<MenuItemStart> missing;
  // Rows whose name the memory already has are left out, so existing ones are not handed over
  // again. The others are collected first and added in one call, and with nothing missing the
  // memory is not touched.
  for (const CommandRecord* r : CommandRecords())
    for (const MenuItemStart& row : r->memory)
      if (!CommandMemory().HasRow(row.name)) missing.push_back(row);
  if (!missing.empty()) CommandMemory().AddStartRows(missing);
}

}  // namespace omrex
