// The gallery: until the game has screens of its own, the launch opens a few pages that show the
// engine's widgets, the art kit's sprites and icons, particle effects, text in every language and
// tweens. Each page is a screen root named after its template, so the driver can reach it.
#pragma once
#include <array>
#include <string_view>

namespace coilbreak {

inline constexpr std::string_view kGalleryScene = "GalleryScene";
// The tab bar along the bottom, with a tab for each page.
inline constexpr std::string_view kGalleryTabs = "GalleryTabs";

}  // namespace coilbreak
