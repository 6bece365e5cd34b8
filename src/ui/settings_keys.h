// The settings blocks and readers of the program shell (main window, Options window,
// Report window), registered by the settings registry when it is first used, and the
// builders of common key kinds for the blocks of other windows.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/settings.h"

namespace omrex {

std::vector<SettingsBlock> ShellSettingsBlocks();
std::vector<SettingsReader> ShellSettingsReaders();

// A flag: the key alone, written while get() equals marker (the state the key names);
// reading it sets that state; the reader's reset sets the other state first, so after a
// load the flag is in the state the file names.
SettingsKey FlagKey(std::string key, std::function<bool()> get, std::function<void(bool)> set,
                    bool marker);
// An integer value. A value that does not read, or lies outside [lo, hi], sets fallback.
SettingsKey IntKey(std::string key, std::function<int64_t()> get,
                   std::function<void(int32_t)> set, int32_t lo, int32_t hi, int32_t fallback);
// A value that is the rest of the line (it may hold blanks); an empty value sets fallback.
SettingsKey RestKey(std::string key, std::function<std::string()> get,
                    std::function<void(std::string)> set, std::string fallback);
// A colour (0x00BBGGRR); anything else sets fallback.
SettingsKey ColourKey(std::string key, int32_t* colour, int32_t fallback);
// The six geometry keys <form>.Left, .Top, .Height, .Width, .ClientHeight, .ClientWidth of
// Geometry(form); positions outside +-100000 and sizes outside 0..100000 take the
// default placement's value.
std::vector<SettingsKey> GeometryKeys(const std::string& form);

}  // namespace omrex
