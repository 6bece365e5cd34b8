// The frame every command runs in, from the menu, from replay or from Repeat: a command
// that fails leaves no object behind.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
#include <functional>
#include <string>

namespace omrex {

// The objects and current objects before a command, and the disposal of what the command
// made when it fails.
class CommandFrame {
 public:
  CommandFrame();
  // Disposes every object numbered at or above the counters noted at construction, newest
  // first, giving their numbers back and writing nothing to the log; the current objects
  // noted are current again where they still exist; an open report block is closed. Runs
  // when memory has run out: the disposal allocates nothing, and nothing escapes.
  void Undo() const noexcept;

 private:
  int32_t networks_, partitions_, permutations_, vectors_, clusters_, hierarchies_;
  void* current_[9];
};

// Runs body as one command. When body returns false or throws (std::bad_alloc,
// std::length_error: the warning outOfMemory; any other exception: its text), the frame
// undoes what the command made. Returns body's result, false after an exception.
bool InCommandFrame(const std::function<bool()>& body, const std::string& outOfMemory);

}  // namespace omrex
