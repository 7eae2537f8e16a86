/*
 * Tests the scrambling of names and content, then the bundle format that carries scenes and
 * assets. Both scramblers are based on XOR: names come out as hex digits, while content is changed
 * in place, fully over the key's length and sparsely after it. The file test depends on
 * Initialize() having set the key first. The bundle test damages serialized bytes in several ways
 * and checks which reason the parser gives.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/Encrypt.h"
#include "engine/AssetBundle.h"

namespace {

using TARN::UTILS::Encrypt;

// Builds a string from numbers, so zero bytes and values above 127 can be written plainly.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Traced for the first pair: 'a' is 0x61 and 'A' is 0x41, which gives 0x20, and 'c' with the
// repeated 'A' gives 0x22.
TEST(EncryptTest, NamesAreTwoHexDigitsPerUnitAndEmptyStaysEmpty) {
    EXPECT_EQ(Encrypt::EncryptName("KEY", ""), "");
    EXPECT_EQ(Encrypt::EncryptName("", "menuscene"), "");
    // The key repeats: a ^ A, b ^ B, c ^ A.
    EXPECT_EQ(Encrypt::EncryptName("AB", "abc"), "202022");
    // Nine ASCII units give two digits each, 18 in total. The rest of the longer key adds nothing.
    EXPECT_EQ(
        Encrypt::EncryptName("ABCDEFGHIJKLMNOPQRSTUVWXYZ_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789ABC",
                             "menuscene")
            .size(),
        18u);
    // Non-ASCII: U+00E9 is one unit, U+4E2D needs four digits, U+1F600 is two units.
    EXPECT_EQ(Encrypt::EncryptName("A", "\xC3\xA9"), "a8");
    EXPECT_EQ(Encrypt::EncryptName("A", "\xE4\xB8\xAD"), "4e6c");
    EXPECT_EQ(Encrypt::EncryptName("A", "\xF0\x9F\x98\x80"), "d87cde41");
}

TEST(EncryptTest, ContentScramblingIsItsOwnInverseAndSparseAfterTheHead) {
    const std::vector<std::uint8_t> key{0xFF, 0x0F};
    // Head [0, 2) whole; then b = 2 (c = 10 % 7 = 3) -> 6 (c = 4) -> 11: done.
    std::string data(10, '\0');
    // Zero bytes turn into the key bytes themselves, so the result shows which positions were
    // touched: 0, 1, 2 and 6.
    Encrypt::DecryptBytes(data, key);
    EXPECT_EQ(data, bytes({0xFF, 0x0F, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}));
    Encrypt::DecryptBytes(data, key);
    EXPECT_EQ(data, std::string(10, '\0'));

    // Shorter than the key: every byte is XORed, nothing past the end is touched.
    std::string shortData = bytes({1, 2, 3});
    Encrypt::DecryptBytes(shortData, {0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(shortData, bytes({0x11, 0x22, 0x33}));

    std::string empty;
    Encrypt::DecryptBytes(empty, key);
    EXPECT_TRUE(empty.empty());
}

TEST(EncryptTest, TheDataKeyIsUtf16LittleEndianAndFilesAreReadWhole) {
    Encrypt::Initialize("Ab", "");
    EXPECT_EQ(Encrypt::KeyDecryptFile, (std::vector<std::uint8_t>{'A', 0, 'b', 0}));
    EXPECT_TRUE(Encrypt::KeyDecryptMiniFile.empty());

    // The process id keeps test processes running at the same time from sharing the file.
    const auto file =
        std::filesystem::temp_directory_path() / ("encrypt_" + std::to_string(::getpid()));
    std::string clear(500, 'x');
    std::string scrambled = clear;
    // XOR undoes itself, so the decrypting call also produces the scrambled input. Without a key
    // argument it uses the stored one.
    Encrypt::DecryptBytes(scrambled);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(file, std::ios::binary) << scrambled;
    EXPECT_EQ(Encrypt::DecryptFile(file), clear);
    std::filesystem::remove(file);
    EXPECT_FALSE(Encrypt::DecryptFile(file).has_value());
}

TEST(AssetBundleTest, RoundTripAndRefusalOfDamagedBytes) {
    eng::AssetBundle bundle;
    bundle.scenePaths = {"screens/Menu.screen", "screens/Other.screen"};
    // The length is given because the bytes contain a zero, where a plain literal would end.
    bundle.assets.push_back(
        {eng::AssetStore::Kind::Picture, "dice/1", std::string("\x89PNG\0\1", 6)});
    bundle.assets.push_back({eng::AssetStore::Kind::Text, "English", "[]"});
    const std::string good = bundle.serialize();

    std::string error;
    const auto back = eng::AssetBundle::parse(good, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->firstSceneName(), "Menu");
    ASSERT_EQ(back->assets.size(), 2u);
    EXPECT_EQ(back->assets[0].bytes, std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(back->assets[1].kind, eng::AssetStore::Kind::Text);

    std::string flipped = good;
    // One changed bit in the middle leaves the head readable, so the checksum has to catch it. The
    // wrong key alters the first bytes, and parsing stops earlier.
    flipped[good.size() / 2] ^= 0x04;
    std::string wrongKey = good;
    Encrypt::DecryptBytes(wrongKey, {0x5A, 0x00});
    const std::pair<std::string, const char*> bad[] = {
        {good.substr(0, good.size() - 1), "checksum"},
        {good.substr(0, 10), "not a bundle"},
        {flipped, "checksum"},
        {wrongKey, "not a bundle"},
        {"", "not a bundle"},
    };
    for (const auto& [text, why] : bad) {
        // Cleared so that a message from the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(eng::AssetBundle::parse(text, error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

}  // namespace
