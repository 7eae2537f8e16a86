#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "server/ads/HouseAds.h"
#include "tools/ludo-assets/pictures/AdPictures.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"
#include "tools/ludo-assets/pictures/PictureRenderer.h"

namespace {

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Every creative the server hands out has its picture in the catalog, drawn for the size
// the game shows its kind at (a card at one pixel a unit, the banners at two), and the
// drawings differ from one another.
TEST(AdPictures, EveryServedCreativeHasAPictureForItsKindsSize) {
    ludo_assets::PictureCatalog catalog;
    ludo_assets::addAdPictures(catalog);
    const auto rendered = ludo_assets::PictureRenderer::render(catalog);
    ludo_assets::PictureRenderer::releaseCaches();
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> pixels;
    std::set<std::string> distinct;
    for (const auto& picture : rendered) {
        pixels[picture.name] = {bigEndian32(picture.png, 16), bigEndian32(picture.png, 20)};
        distinct.insert(picture.png);
    }
    EXPECT_EQ(distinct.size(), rendered.size());

    const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> shownAt = {
        {"banner", {1440, 224}}, {"interstitial", {600, 1000}}, {"rewarded", {600, 1000}}};
    for (const auto& creative : ludo::server::HouseAds::DefaultCreatives()) {
        SCOPED_TRACE(creative.picture);
        ASSERT_TRUE(pixels.count(creative.picture));
        EXPECT_EQ(pixels[creative.picture], shownAt.at(creative.kind));
    }
}

}  // namespace
