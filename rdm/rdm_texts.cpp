/*
 * Builds each log line from the values the caller passes and keeps no state. The functions check
 * nothing themselves: the ranges they quote, such as 1..512, are fixed text and have to stay in
 * step with the checks that lead to them.
 */
#include "rdm/rdm_texts.h"

#include "rdm/patch_file.h"

namespace lumivane::rdm_texts {

// The text is quoted as it was given, so an empty field shows as "" in the log.
std::string WriteAddressRefused(std::string_view text) {
  return "Write not sent: the start address \"" + std::string(text) + "\" is not within 1..512";
}

std::string NoAnswerFrom(std::string_view uid_hex) { return "No answer from UID:0x" + std::string(uid_hex); }

std::string WriteWithoutAnswer(std::string_view uid_hex) {
  return "Write not sent: UID:0x" + std::string(uid_hex) +
         " has not answered Read; read it again or enter its start address and label";
}

std::string PatchRowSkipped(std::size_t row, unsigned address) {
  return "No." + std::to_string(row) + " not written: start address " + std::to_string(address) +
         " is beyond 512";
}

std::string PatchFileCannotOpen(std::string_view name) {
  return "Patch list refused: cannot open " + std::string(name);
}

std::string PatchFileNoCount(std::size_t bytes) {
  return "Patch list refused: the file ends before its 4-byte count (" + std::to_string(bytes) +
         " of 4 bytes)";
}

std::string PatchFileBadCount(std::int32_t count) {
  return "Patch list refused: count " + std::to_string(count) + " is not within 0..512";
}

// The expected size is the count field plus one entry size per entry. The count must not be
// negative here: the cast to size_t would turn -1 into a huge number.
std::string PatchFileShort(std::int32_t count, std::size_t bytes) {
  return "Patch list refused: " + std::to_string(bytes) + " bytes, too short for its " +
         std::to_string(count) + " entries (" +
         std::to_string(patch_file::kCountBytes + patch_file::kEntryBytes * static_cast<std::size_t>(count)) +
         " bytes)";
}

std::string PatchFileSaved(std::string_view name) { return "Saved " + std::string(name); }

}  // namespace lumivane::rdm_texts
