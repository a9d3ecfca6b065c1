#pragma once
// PNG files made by hand for the readers' tests: header fields as given,
// rows already filtered, extra chunks before the image data.
#include <cstdint>
#include <utility>
#include <vector>

std::vector<uint8_t> makePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour,
                             const std::vector<uint8_t>& rows,
                             const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra = {},
                             uint8_t interlace = 0);
