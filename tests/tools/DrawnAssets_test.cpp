/*
 * Checks the generated sounds and pictures by looking at the finished bytes: WAV and PNG header
 * fields are read at fixed offsets through two small integer readers. Sounds and pictures are each
 * produced twice and compared, so that the same input must give the same bytes. The last test
 * looks only at the names in the standard catalog and renders nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "core/EnumNames.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"
#include "tools/ludo-assets/pictures/PictureRenderer.h"
#include "tools/ludo-assets/sounds/SoundSynth.h"

namespace {

// Goes from the last byte down to the first, so the byte at the highest offset ends up most
// significant: 44 AC 00 00 gives 0xAC44, which is 44100. The cast to unsigned char keeps a byte
// above 0x7F from being sign-extended into the bits above it. The caller must make sure that at +
// width lies inside the string.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

TEST(DrawnSounds, EveryCueAndTheMusicArePlayableDistinctWavAt44100) {
    const auto sounds = ludo_assets::synthesiseSounds();
    std::set<std::string> names, contents;
    for (const auto& [name, wav] : sounds) {
        SCOPED_TRACE(name);
        names.insert(name);
        contents.insert(wav);
        // Stops here on a short file, because the header reads and the unsigned subtractions of 44
        // below need that many bytes.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // The RIFF size leaves out the tag and the size field itself, hence 8 less than the file.
        EXPECT_EQ(littleEndian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(littleEndian(wav, 22, 2), 1u);  // mono
        EXPECT_EQ(littleEndian(wav, 24, 4), 44100u);
        EXPECT_EQ(littleEndian(wav, 34, 2), 16u);
        EXPECT_EQ(littleEndian(wav, 40, 4), wav.size() - 44);
        // Two bytes a sample on one channel: 88200 bytes after the header last one second.
        const double seconds = (wav.size() - 44) / 2.0 / 44100;
        EXPECT_GT(seconds, 0.04);
        EXPECT_LT(seconds, name == "MUSIC" ? 30 : 2);
        int peak = 0;
        // The 16-bit cast brings the sign back: 0xFFFF counts as -1, not 65535.
        for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
            peak = std::max(peak, std::abs(static_cast<std::int16_t>(littleEndian(wav, at, 2))));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        EXPECT_LE(peak, 32767 * 0.91) << "louder than the limiter allows";
    }
    std::set<std::string> expected{"MUSIC"};
    for (const auto& [member, name] : TARN::LUDO::EnumMembers<TARN::LUDO::LDSoundEnum>::list)
        expected.emplace(name);
    EXPECT_EQ(names, expected);
    // The set merges equal byte strings, so a smaller count means that two names share one sound.
    EXPECT_EQ(contents.size(), sounds.size()) << "two cues sound the same";
    EXPECT_EQ(ludo_assets::synthesiseSounds(), sounds) << "the same score must give the same bytes";
}

TEST(DrawnPictures, AreTwiceTheirLogicalSizeAndTheSameOnEveryRun) {
    // The dice and the faces: plain drawing, gradients and the colour emoji font.
    ludo_assets::PictureCatalog catalog;
    ludo_assets::addDicePictures(catalog);
    ludo_assets::addFacePictures(catalog);
    const auto first = ludo_assets::PictureRenderer::render(catalog);
    ASSERT_EQ(first.size(), catalog.pictures().size());
    for (const auto& picture : first) {
        SCOPED_TRACE(picture.name);
        // Width and height are the four-byte fields at 16 and 20, so the reads end at byte 24.
        ASSERT_GT(picture.png.size(), 24u);
        EXPECT_EQ(picture.png.substr(1, 3), "PNG");
        EXPECT_EQ(bigEndian32(picture.png, 16), static_cast<std::uint32_t>(picture.width * 2));
        EXPECT_EQ(bigEndian32(picture.png, 20), static_cast<std::uint32_t>(picture.height * 2));
    }
    const auto second = ludo_assets::PictureRenderer::render(catalog);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].png, second[i].png) << first[i].name;
    ludo_assets::PictureRenderer::releaseCaches();
}

TEST(DrawnPictures, TheCatalogCoversEveryTokenFaceAvatarAndEmoji) {
    std::map<std::string, int> count;
    const ludo_assets::PictureCatalog catalog = ludo_assets::PictureCatalog::standard();
    for (const auto& picture : catalog.pictures()) ++count[picture.name];
    for (const char* rule : {"india", "china", "germany", "finished"})
        for (int colour = 0; colour < 6; ++colour)
            EXPECT_TRUE(count.count(std::string("token/") + rule + "/" + std::to_string(colour)))
                << rule << colour;
    for (int face = 1; face <= 6; ++face) EXPECT_TRUE(count.count("dice/" + std::to_string(face)));
    int avatars = 0, emoji = 0;
    for (const auto& [name, n] : count) {
        // With position 0, rfind matches only a prefix; the comparison then adds 1 or 0.
        avatars += name.rfind("avatar/", 0) == 0;
        emoji += name.rfind("emoji/", 0) == 0;
    }
    EXPECT_GE(avatars, 12);
    EXPECT_GE(emoji, 22);
}

}  // namespace
