// The program's constants: the missing-value code and the limits and tolerances the
// records and routines share, and the version texts.
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

inline constexpr int32_t MissingValue = 999999999;
inline constexpr int NumberWidth = 10;
inline constexpr int32_t MaxRelationNumber = 2147483646;
inline constexpr int16_t MaxLineCount = 32766;
inline constexpr double EpsilonE4 = 0.0001;
inline constexpr double EpsilonE7 = 1e-7;
inline constexpr double EpsilonE6 = 1e-6;
inline constexpr double EpsilonE13 = 1e-13;
inline constexpr double RealInfinity = 999999999999999.9;
inline constexpr double MaxReal = 1.7e308;
inline constexpr int AllocUnit = 1;
inline const std::string VersionDate = "December 2026";
inline const std::string VersionLabel = "0.1";
inline const std::string SignatureDirMarker = "OMREX.XE8";

// Dimension check shared by every constructor that takes a user-given size.
inline bool ValidDimension(int64_t n) { return n >= 1 && n <= MissingValue - 2; }

}  // namespace omrex
