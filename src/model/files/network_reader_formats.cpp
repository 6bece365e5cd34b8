// The table of network format readers: one NetworkFormatReader per NetworkInputKind.
#include <array>
#include <mutex>
#include <optional>

#include "model/files/network_reader.h"

namespace omrex {

namespace {

using Registry = std::array<std::optional<NetworkFormatReader>, 8>;

Registry& Table() {
  static Registry table;
  return table;
}

size_t Slot(NetworkInputKind kind) { return static_cast<size_t>(kind); }

// The foreign-format readers and writers built into the program (network_reader.h). The
// readers are assigned directly: RegisterNetworkFormat would enter this installation again.
void InstallNetworkFormats() {
  for (auto& [kind, reader] : ForeignNetworkReaders()) Table()[Slot(kind)] = std::move(reader);
  InstallForeignNetworkWriters();
}

Registry& InstalledTable() {
  static std::once_flag once;
  std::call_once(once, InstallNetworkFormats);
  return Table();
}

// The built-in formats are in place before main() runs, so that a save finds its writer
// before any file has been read.
[[maybe_unused]] const bool kFormatsInstalled = (InstalledTable(), true);

}  // namespace

void RegisterNetworkFormat(NetworkInputKind kind, NetworkFormatReader reader) {
  if (kind == NetworkInputKind::None || kind == NetworkInputKind::Own || Slot(kind) >= Table().size())
    return;
  InstalledTable()[Slot(kind)] = std::move(reader);
}

const NetworkFormatReader* FindNetworkFormat(NetworkInputKind kind) {
  if (Slot(kind) >= Table().size()) return nullptr;
  const auto& entry = InstalledTable()[Slot(kind)];
  return entry ? &*entry : nullptr;
}

void UnregisterNetworkFormat(NetworkInputKind kind) {
  if (Slot(kind) < Table().size()) InstalledTable()[Slot(kind)].reset();
}

}  // namespace omrex
