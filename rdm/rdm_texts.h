// The lines the RDM page and the patch window add to the log when a request is refused, a device
// stays silent or a list file cannot be used: kept together, in English, so that each can be routed
// through the language files in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivane::rdm_texts {

// The start address of the RDM page, when Write will not send it.
std::string WriteAddressRefused(std::string_view text);
// No DEVICE_INFO came from the device Read asked; `uid_hex` as the device list shows it.
std::string NoAnswerFrom(std::string_view uid_hex);
// Write after a Read that no answer filled.
std::string WriteWithoutAnswer(std::string_view uid_hex);
// A row of the patch window's Write that has no address to send.
std::string PatchRowSkipped(std::size_t row, unsigned address);
// Why a patch list file was refused, after the generic line.
std::string PatchFileCannotOpen(std::string_view name);
std::string PatchFileNoCount(std::size_t bytes);
std::string PatchFileBadCount(std::int32_t count);
std::string PatchFileShort(std::int32_t count, std::size_t bytes);
std::string PatchFileSaved(std::string_view name);

}  // namespace lumivane::rdm_texts
