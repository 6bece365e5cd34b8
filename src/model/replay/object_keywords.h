// The keywords of the lines that every object kind writes alike: reading and writing its
// file, disposing of it (with its number given back) and renaming it, and the values
// typed into its window.
#pragma once

#include <string_view>

namespace omrex {

struct ObjectKeywords {
  std::string_view read;
  std::string_view write;
  std::string_view dispose;
  std::string_view disposeGiveBack;  // the number was given back
  std::string_view name;

  std::string_view Dispose(bool giveBack) const { return giveBack ? disposeGiveBack : dispose; }
};

inline constexpr ObjectKeywords kNetworkKeywords{"RDN", "WN", "DN", "DN1", "NETNAME"};
inline constexpr ObjectKeywords kPartitionKeywords{"RDC", "WC", "DC", "DC1", "CLUNAME"};
inline constexpr ObjectKeywords kPermutationKeywords{"RDP", "WP", "DP", "DP1", "PERNAME"};
inline constexpr ObjectKeywords kVectorKeywords{"RDV", "WV", "DV", "DV1", "VECNAME"};
inline constexpr ObjectKeywords kClusterKeywords{"RDS", "WS", "DS", "DS1", "CLSNAME"};
inline constexpr ObjectKeywords kHierarchyKeywords{"RDH", "WH", "DH", "DH1", "HIENAME"};

// A value typed into the partition, permutation or vector window.
inline constexpr std::string_view kPutKeyword = "PUT";

}  // namespace omrex
