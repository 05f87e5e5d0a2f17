// The grey of a colour by the Rec. 601 weights, in integers so that every machine gives the same
// bytes: the atlas's grey entries and a grey pass's vertex colours take the same grey.
#pragma once
#include <cstdint>

namespace engine {

inline uint8_t Luma(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}

}  // namespace engine
