#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "server/ads/HouseAds.h"
#include "tools/ludo-assets/AdPictures.h"

namespace {

namespace fs = std::filesystem;

// Every creative the server hands out has its picture drawn, at the size the game shows
// its kind at (in the pixels of its scale), and the pictures are not empty.
TEST(AdPictures, EveryServedCreativeHasAPictureOfItsKindsSize) {
    const fs::path folder = fs::temp_directory_path() / "ad_pictures_test";
    fs::remove_all(folder);
    const auto written = ludo_assets::drawAdPictures(folder);
    EXPECT_EQ(written.size(), ludo_assets::AdPictures().size());

    const std::map<std::string, std::pair<int, int>> sizeOfKind = {
        {"banner", {720, 112}}, {"interstitial", {600, 1000}}, {"rewarded", {600, 1000}}};
    for (const auto& creative : ludo::server::HouseAds::DefaultCreatives()) {
        SCOPED_TRACE(creative.picture);
        const fs::path file = folder / (creative.picture + ".png");
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(png);
        const int height = cairo_image_surface_get_height(png);
        const auto [w, h] = sizeOfKind.at(creative.kind);
        int k = 0;
        for (const auto& drawn : ludo_assets::AdPictures())
            if (drawn.name == creative.picture) k = drawn.scale;
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(w * k, h * k));
        // Background, emblem, text and the action: many colours, not a flat fill.
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < height; y += 4) {
            for (int x = 0; x < width; x += 4) {
                colours.insert(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4));
            }
        }
        EXPECT_GT(colours.size(), 50u);
        cairo_surface_destroy(png);
    }
    fs::remove_all(folder);
}

}  // namespace
