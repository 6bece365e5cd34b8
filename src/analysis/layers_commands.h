// The layer commands as the menu, replay and Repeat Last Command run them (layers.h has
// the algorithms).
#pragma once

#include <span>
#include <string>

#include "model/replay/command_record.h"

namespace omrex {

// Depth Partition > Genealogical without the option GEDCOM - Pgraph: a new current
// partition of the breadth-first layers; GENLAYER.
bool GenealogyLayers();
// Depth Partition > Genealogical with the option: the depth partition; GENLAYER. False
// (with "Network is not acyclic!", nothing made) when the network is not acyclic.
bool GenealogicalDepthPartition();
// Depth Partition > Generational: the depth partition adjusted; GENERATION.
bool GenerationalDepthPartition();
// Refine Partition > Layers: a new current partition refining CurrentPartition by
// CurrentNetwork; REFLAY. True when some vertex moved; false also after a refusal (a layer
// holding a cycle, sizes that differ), when nothing is made.
bool RefineLayers();

// Extract > to GEDCOM: copies the GEDCOM file source to target, keeping the individuals
// whose class in CurrentPartition lies in the bracketed cluster list, the families they
// name and every other record. False (with a message) when a file cannot be read or
// written, the source does not begin with "0 HEAD" or a family number is too big.
bool ExtractGedcomByPartition(const std::string& source, const std::string& target,
                              const std::string& list);

std::span<const CommandRecord> LayerCommands();

}  // namespace omrex
