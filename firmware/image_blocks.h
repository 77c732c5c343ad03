// An image as the two upgrades send it after their header: its bytes and its CRC in blocks of a fixed
// size (512 over the network, 256 on the serial line), the last block filled out with what the image
// buffer holds behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "firmware/firmware_image.h"

namespace lumivane::firmware {

// The block that starts at `offset`; none once the image and its CRC have gone, when there is no image,
// or when the block would reach past the image buffer.
std::optional<std::span<const std::uint8_t>> ImageBlockAt(const FirmwareImage& image, std::uint32_t offset,
                                                          std::size_t block_bytes);

// How many blocks the image and its CRC take.
std::uint32_t ImageBlockCount(const FirmwareImage& image, std::size_t block_bytes);

// The progress bar's position once `sent` bytes of an image of `length` went: at most 100.
int SentPercent(std::uint32_t sent, std::uint32_t length);

}  // namespace lumivane::firmware
