#include "macro/command_catalog.h"

#include <set>
#include <utility>

#include "analysis/analysis_commands.h"
#include "analysis/bicomponents.h"
#include "analysis/centralities.h"
#include "analysis/citation.h"
#include "analysis/cluster_indices.h"
#include "analysis/cluster_vectors.h"
#include "analysis/clustering_coefficients_commands.h"
#include "analysis/conversions.h"
#include "analysis/coordinates.h"
#include "analysis/cores_commands.h"
#include "analysis/degrees.h"
#include "analysis/distances.h"
#include "analysis/flow_assortativity.h"
#include "analysis/flow_reduction.h"
#include "analysis/flows.h"
#include "analysis/genetic.h"
#include "analysis/hits_commands.h"
#include "analysis/islands.h"
#include "analysis/layers.h"
#include "analysis/leader_partition.h"
#include "analysis/main_paths.h"
#include "analysis/neighbour_sums.h"
#include "analysis/network_vectors.h"
#include "analysis/numberings.h"
#include "analysis/paths.h"
#include "analysis/seriation.h"
#include "analysis/shrink_coordinates.h"
#include "analysis/structural_holes_commands.h"
#include "analysis/subnetworks.h"
#include "analysis/two_mode_cores_commands.h"
#include "analysis/vector_weights.h"
#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/signed_commands.h"
#include "clustering/bowtie_commands.h"
#include "clustering/cluster_partition_commands.h"
#include "clustering/communities.h"
#include "clustering/degree_random_commands.h"
#include "clustering/dissimilarities_commands.h"
#include "clustering/fragments_commands.h"
#include "clustering/hierarchical_commands.h"
#include "clustering/hierarchy_transforms_commands.h"
#include "clustering/relational_constraint_commands.h"
#include "clustering/partition_transforms_commands.h"
#include "clustering/petri_random_commands.h"
#include "clustering/property_partitions_commands.h"
#include "clustering/reductions_commands.h"
#include "draw/draw_commands.h"
#include "draw/layout_commands.h"
#include "draw/structural_layout_commands.h"
#include "draw/line_editor.h"
#include "draw/spin_fisheye.h"
#include "draw/stepping.h"
#include "draw/vos_programs.h"
#include "model/commands/object_commands.h"
#include "model/replay/replay_record.h"
#include "model/commands/partition_commands.h"
#include "model/commands/vector_commands.h"
#include "model/files/network_file_commands.h"
#include "netops/assortativity.h"
#include "netops/derived.h"
#include "netops/geodesics.h"
#include "netops/labels_from_files_commands.h"
#include "netops/line_order.h"
#include "netops/line_removal.h"
#include "netops/line_values.h"
#include "netops/netops_commands.h"
#include "netops/pathfinder.h"
#include "netops/products.h"
#include "netops/relations.h"
#include "netops/rings.h"
#include "netops/shrink.h"
#include "netops/simplify.h"
#include "export/export_commands.h"
#include "export/export3d_commands.h"
#include "export/matrix_picture.h"
#include "netops/triads.h"
#include "netops/two_mode_commands.h"
#include "netops/two_networks.h"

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

std::vector<RecordTable>& ShellTables() {
  static std::vector<RecordTable> tables;
  return tables;
}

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
  std::vector<const CommandRecord*> records;
  bool current = false;
};

Gathered& Catalog() {
  static Gathered catalog;
  return catalog;
}

}  // namespace

std::span<const CommandRecord* const> CommandRecords() {
  Gathered& c = Catalog();
  if (!c.current) {
    c.records = Gather();
    c.current = true;
  }
  return c.records;
}

void AddShellCommandTable(RecordTable table) {
  for (RecordTable t : ShellTables())
    if (t == table) return;
  ShellTables().push_back(table);
  Catalog().current = false;
}

const CommandRecord* FindReplayRecord(char letter, std::string_view keyword) {
  const CommandRecord* best = nullptr;
  for (const CommandRecord* r : CommandRecords()) {
    if (r->letter != letter || r->keyword.empty() || !r->replay) continue;
    if (r->keyword == keyword) return r;
    if (r->prefix && keyword.starts_with(r->keyword) &&
        (!best || r->keyword.size() > best->keyword.size()))
      best = r;
  }
  return best;
}

const CommandRecord* FindDrawWindowRecord(std::string_view item) {
  for (const CommandRecord* r : CommandRecords())
    for (std::string_view name : r->items)
      if (ItemWindow(name) == kDrawWindowItem && ItemComponent(name) == item) return r;
  return nullptr;
}

bool RunDrawWindowCommand(std::string_view item) {
  const CommandRecord* record = FindDrawWindowRecord(item);
  if (!record) return false;
  CommandRun run(item, NewNetworkMode::None);
  return record->ask(run);
}

std::vector<std::string> CommandCatalogProblems() {
  std::vector<std::string> problems;
  std::set<std::pair<char, std::string_view>> keywords;
  std::set<std::string_view> items;
  for (const CommandRecord* r : CommandRecords()) {
    if (!r->keyword.empty()) {
      if (!keywords.insert({r->letter, r->keyword}).second)
        problems.push_back(std::string(1, r->letter) + " " + std::string(r->keyword) +
                           ": keyword of two records");
      if (!r->replay)
        problems.push_back(std::string(r->keyword) + ": keyword without a replay");
    }
    for (std::string_view item : r->items) {
      if (!items.insert(item).second)
        problems.push_back(std::string(item) + ": menu item of two records");
    }
    if (!r->items.empty() && !r->ask)
      problems.push_back(std::string(r->items[0]) + ": menu item without a handler");
  }
  return problems;
}

bool ReplayWithRecord(const CommandRecord& record, const std::string& text,
                      const MacroSlotOffsets& offsets) {
  MacroLine line(text);
  return ReplayLineOfRecord(record, line, offsets);
}

void AddCommandMemoryStarts() {
  std::vector<MenuItemStart> missing;
  for (const CommandRecord* r : CommandRecords())
    for (const MenuItemStart& row : r->memory)
      if (!CommandMemory().HasRow(row.name)) missing.push_back(row);
  if (!missing.empty()) CommandMemory().AddStartRows(missing);
}

}  // namespace omrex
