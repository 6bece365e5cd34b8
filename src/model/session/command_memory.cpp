/*
 * Keeps the remembered state of menu items in a map by name, filled from the fixed start table and
 * from rows registered later. Getters go through Find and fall back to neutral values without
 * creating anything, while setters go through Item, which creates a missing entry. Reset rebuilds
 * the map from both row sources.
 */
#include "model/session/command_memory.h"

#include <cmath>

#include "model/text/text_routines.h"

namespace omrex {
namespace {

MenuItemMemory FromRow(const MenuItemStart& row) {
  MenuItemMemory m;
  m.Tag = row.Tag;
  // A std::string must not be built from a null pointer, so a null text becomes an empty one.
  m.Hint = row.Hint ? row.Hint : "";
  m.Caption = row.Caption ? row.Caption : "";
  m.Checked = row.Checked;
  m.Visible = row.Visible;
  return m;
}

const MenuItemStart* FindRow(std::string_view name) {
  for (const MenuItemStart& row : MenuItemStartRows())
    if (name == row.name) return &row;
  return nullptr;
}

const std::string& EmptyText() {
  // Static, because Hint and Caption return references that must outlive the call when the item
  // does not exist.
  static const std::string empty;
  return empty;
}

}  // namespace

void CommandMemoryModel::Reset() {
  // References from Item and pointers from Find become invalid here.
  items_.clear();
  for (const MenuItemStart& row : MenuItemStartRows()) items_[row.name] = FromRow(row);
  // The added rows come last so that they overwrite table rows of the same name; Start looks them
  // up first for the same reason.
  for (const auto& [name, row] : extraRows_) items_[name] = FromRow(row);
}

void CommandMemoryModel::AddStartRows(std::span<const MenuItemStart> rows) {
  for (const MenuItemStart& row : rows) {
    // The copied row still holds the caller's Hint and Caption pointers, which a later Reset reads
    // again, so those texts must live as long as the model.
    extraRows_[row.name] = row;
    items_[row.name] = FromRow(row);
  }
}

MenuItemMemory& CommandMemoryModel::Item(std::string_view name) {
  auto it = items_.find(std::string(name));
  if (it != items_.end()) return it->second;
  // Inserting into an unordered_map leaves references to other entries valid, so callers may hold
  // one item while touching another.
  return items_.emplace(std::string(name), MenuItemMemory{}).first->second;
}

const MenuItemMemory* CommandMemoryModel::Find(std::string_view name) const {
  auto it = items_.find(std::string(name));
  return it == items_.end() ? nullptr : &it->second;
}

MenuItemMemory CommandMemoryModel::Start(std::string_view name) const {
  auto extra = extraRows_.find(std::string(name));
  if (extra != extraRows_.end()) return FromRow(extra->second);
  const MenuItemStart* row = FindRow(name);
  return row ? FromRow(*row) : MenuItemMemory{};
}

bool CommandMemoryModel::HasRow(std::string_view name) const {
  return extraRows_.count(std::string(name)) > 0 || FindRow(name) != nullptr;
}

int32_t CommandMemoryModel::Tag(std::string_view name) const {
  const MenuItemMemory* m = Find(name);
  return m ? m->Tag : 0;
}

const std::string& CommandMemoryModel::Hint(std::string_view name) const {
  const MenuItemMemory* m = Find(name);
  return m ? m->Hint : EmptyText();
}

double CommandMemoryModel::HintReal(std::string_view name) const {
  double x = 0.0;
  if (!TryValDouble(Hint(name), x)) return 0.0;
  return x;
}

void CommandMemoryModel::SetHintReal(std::string_view name, double x, int decimals) {
  Item(name).Hint = RealStr(x, 0, decimals);
}

const std::string& CommandMemoryModel::Caption(std::string_view name) const {
  const MenuItemMemory* m = Find(name);
  return m ? m->Caption : EmptyText();
}

std::string CommandMemoryModel::CaptionValue(std::string_view name) const {
  const std::string& caption = Caption(name);
  // For "Diagonal Value: 10000" the last ": " is at index 14, so 16 characters go and "10000"
  // remains.
  const size_t colon = caption.rfind(": ");
  std::string_view value = caption;
  if (colon != std::string::npos) value.remove_prefix(colon + 2);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return std::string(value);
}

void CommandMemoryModel::SetCaptionValue(std::string_view name, std::string_view value) {
  MenuItemMemory& m = Item(name);
  const size_t colon = m.Caption.rfind(": ");
  // Without a ": " the prefix is empty and value replaces the whole caption.
  std::string prefix = colon == std::string::npos ? std::string() : m.Caption.substr(0, colon + 2);
  m.Caption = prefix + std::string(value);
}

bool CommandMemoryModel::Checked(std::string_view name) const {
  const MenuItemMemory* m = Find(name);
  return m && m->Checked;
}

bool CommandMemoryModel::Toggle(std::string_view name) {
  MenuItemMemory& m = Item(name);
  m.Checked = !m.Checked;
  return m.Checked;
}

void CommandMemoryModel::CheckRadio(std::string_view name, std::span<const char* const> group) {
  // All are cleared before the chosen one is set; in the other order an item that belongs to its
  // own group would end up unchecked.
  for (const char* member : group) Item(member).Checked = false;
  Item(name).Checked = true;
}

bool CommandMemoryModel::Visible(std::string_view name) const {
  const MenuItemMemory* m = Find(name);
  // An unknown item counts as shown, like the default of MenuItemMemory.
  return !m || m->Visible;
}

CommandMemoryModel& CommandMemory() {
  static CommandMemoryModel model;
  return model;
}

}  // namespace omrex
