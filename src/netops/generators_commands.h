// The network generators as the menu, replay and Repeat Last Command run them
// (generators.h and growth.h have the algorithms).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/replay/command_record.h"
#include "netops/generators.h"
#include "netops/growth.h"

namespace omrex {

// Generators: a new current network made from nothing, labelled and logged; false (nothing
// made) when a parameter is refused, with its message. The random ones reseed the
// program-wide generator from the clock first.
bool GenerateRandomOutDegreeNetwork(int32_t n, int32_t min, bool simple, int32_t max);
bool GenerateErdosRenyiNetwork(int32_t n, int32_t m, bool simple);
bool GenerateEmptyNetwork(int32_t n);
bool GenerateCompleteNetwork(int32_t n, bool directed);
bool GenerateBernoulliPoissonNetwork(const BernoulliParams& p);
bool GenerateSmallWorldNetwork(int32_t n, int32_t k, double p);
// Up to 100 tries of the scale-free growth; "Generation not successful!" after the last.
bool RunScaleFreeGenerator(const ScaleFreeParams& p);
// Extended Model: grows the network and writes its development to NetDir/random.tim.
bool GenerateExtendedRandomNetwork(const GrowthParams& p);
// Their dialogs, pre-filled with the current objects' dimension (else defaultN) and the
// remembered values, which accepted answers replace. A replayed line passes its simple
// flag as the answer offered by "Network without multiple lines?", and keeps it when no
// arc is asked for (the question is not asked then).
bool AskRandomOutDegreeNetwork(int32_t defaultN, int32_t& min, int32_t& max,
                               std::optional<bool> simpleShown = std::nullopt);
bool AskErdosRenyiNetwork(int32_t& n, int32_t& m, std::optional<bool> simpleShown = std::nullopt);
bool AskBernoulliPoissonNetwork(int32_t defaultN, double& average, int32_t& firstMode,
                                int32_t code);
bool AskSmallWorldNetwork(int32_t defaultN, int32_t& k, double& p);
// The scale-free dialog of kind 1 directed, 2 undirected, 3 acyclic, with its remembered
// values in the menu items ScaleFree1, Undirected3, Directed2 and Acyclic3.
bool AskScaleFreeNetwork(int32_t kind);
// The Extended Model dialog, with its remembered values in Random1 and ExtendedModel1.
bool AskExtendedRandomNetwork();
bool AskEmptyNetwork(int32_t defaultN);
bool AskCompleteNetwork(int32_t defaultN, bool directed);

std::span<const CommandRecord> GeneratorCommands();

}  // namespace omrex
