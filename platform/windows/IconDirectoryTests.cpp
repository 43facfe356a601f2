#include "core/base/FormatException.h"
#include "platform/windows/IconDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::FormatException;
using Bytes = std::vector<std::uint8_t>;

// Width is the raw byte of the file, where 0 stands for 256.
struct Entry {
    std::uint8_t Width;
    std::uint32_t Length;
    std::uint32_t Offset;
};

// Low byte first, as the file format has it; PutU32 builds on the same order by writing the low
// half first.
void PutU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void PutU32(Bytes& bytes, std::uint32_t value) {
    PutU16(bytes, static_cast<std::uint16_t>(value));
    PutU16(bytes, static_cast<std::uint16_t>(value >> 16U));
}

// An icon directory with the given entries followed by fileSize - directory bytes of image data.
Bytes Ico(const std::vector<Entry>& entries, std::size_t fileSize) {
    Bytes bytes;
    PutU16(bytes, 0);
    PutU16(bytes, 1);
    PutU16(bytes, static_cast<std::uint16_t>(entries.size()));
    for (const Entry& entry : entries) {
        // Width, height, colour count and a reserved byte, then planes and bits per pixel. Only
        // the width matters to PickIconImage.
        bytes.insert(bytes.end(), {entry.Width, entry.Width, 0, 0});
        PutU16(bytes, 1);
        PutU16(bytes, 32);
        PutU32(bytes, entry.Length);
        PutU32(bytes, entry.Offset);
    }
    // The larger size is used so that a small fileSize never cuts the directory; tests that need a
    // short one cut it themselves.
    bytes.resize(std::max(fileSize, bytes.size()));
    return bytes;
}

Bytes BrandIconFile() {
    std::ifstream file(KORVANE_BRAND_ICON_FILE, std::ios::binary);
    Bytes bytes(std::istreambuf_iterator<char>(file), {});
    return bytes;
}

TEST(PickIconImage, BrandIconOffersSixteenThirtyTwoAndFortyEightPixelPngs) {
    const Bytes ico = BrandIconFile();
    ASSERT_GT(ico.size(), 6U);
    // Size 17 needs the 32 pixel image because 16 is too narrow; 64 exceeds them all and falls
    // back to the widest, 48.
    const std::vector<std::pair<std::int32_t, std::int32_t>> sizeToWidth{{1, 16},  {16, 16}, {17, 32}, {24, 32},
                                                                         {32, 32}, {40, 48}, {48, 48}, {64, 48}};
    for (const auto& [size, width] : sizeToWidth) {
        const IconImageChoice choice = IconDirectory::PickIconImage(ico, size);
        EXPECT_EQ(choice.Width, width) << "size " << size;
        // The PNG signature at the chosen offset shows that the offset really leads to the start
        // of an image.
        const Bytes signature(ico.begin() + choice.Offset, ico.begin() + choice.Offset + 4);
        EXPECT_EQ(signature, (Bytes{0x89, 'P', 'N', 'G'})) << "size " << size;
    }
}

TEST(PickIconImage, ReturnsOffsetLengthAndWidthOfTheChosenEntry) {
    const Bytes ico = Ico({{48, 10, 100}, {16, 20, 110}, {32, 30, 130}}, 160);
    // 48 fits first, 16 is too narrow, and 32 then replaces 48 as the closer fit. Its image ends
    // at 130 + 30 = 160, the file size.
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 20), (IconImageChoice{130, 30, 32}));
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 100), (IconImageChoice{100, 10, 48}));
}

TEST(PickIconImage, WidthByteZeroMeansTwoHundredFiftySix) {
    const Bytes ico = Ico({{0, 10, 38}, {200, 10, 48}}, 58);
    // 200 is one pixel short of 201, so only an entry read as 256 can satisfy the request.
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 201), (IconImageChoice{38, 10, 256}));
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 1000), (IconImageChoice{38, 10, 256}));
}

TEST(PickIconImage, FirstOfEqualWidthsWins) {
    const Bytes ico = Ico({{32, 10, 54}, {32, 10, 64}, {16, 10, 74}, {16, 10, 84}}, 94);
    // Size 20 has two fits of width 32, size 8 two of width 16, and size 64 none, so both the best
    // fit and the fallback are tested for ties.
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 20).Offset, 54U);
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 8).Offset, 74U);
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 64).Offset, 54U);
}

TEST(PickIconImage, ImageMayEndExactlyAtTheEndOfTheFile) {
    const Bytes ico = Ico({{16, 8, 22}}, 30);
    EXPECT_EQ(IconDirectory::PickIconImage(ico, 16), (IconImageChoice{22, 8, 16}));
}

TEST(PickIconImage, MalformedFilesAreFormatErrors) {
    Bytes reserved = Ico({{16, 8, 22}}, 30);
    reserved[0] = 1;
    Bytes cursor = Ico({{16, 8, 22}}, 30);
    cursor[2] = 2;
    Bytes truncatedDirectory = Ico({{16, 8, 22}, {32, 8, 22}}, 38);
    // Two entries need 6 + 32 = 38 bytes, so 37 is one too few.
    truncatedDirectory.resize(37);
    const struct {
        const char* Name;
        Bytes Ico;
        const char* Message;
    } cases[] = {
        {"empty", {}, "Not an .ico file."},
        {"five bytes", {0, 0, 1, 0, 1}, "Not an .ico file."},
        {"reserved word set", reserved, "Not an .ico file."},
        {"cursor type", cursor, "Not an .ico file."},
        {"no entries", Ico({}, 6), "Truncated .ico directory."},
        {"directory cut short", truncatedDirectory, "Truncated .ico directory."},
        {"empty image", Ico({{16, 0, 22}}, 30), "Icon image outside the file."},
        {"image one byte past the end", Ico({{16, 9, 22}}, 30), "Icon image outside the file."},
        {"image longer than the file", Ico({{16, 40, 0}}, 30), "Icon image outside the file."},
        {"bad entry after a good one", Ico({{16, 8, 38}, {32, 8, 100}}, 46), "Icon image outside the file."},
    };
    // The message tells which check refused the file. In the last case the first entry fits size
    // 16 exactly, yet the second is still read and refused because 100 + 8 lies beyond 46.
    for (const auto& c : cases) {
        try {
            (void)IconDirectory::PickIconImage(c.Ico, 16);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const FormatException& error) {
            EXPECT_STREQ(error.what(), c.Message) << c.Name;
        }
    }
}

TEST(PickIconImage, ValuesOfThirtyOneBitsOrMoreOverflow) {
    // 0x80000000 is the first value above the signed 32-bit range. 0x7FFFFFFF still passes that
    // check and fails the later one, as it is far longer than the 30-byte file.
    EXPECT_THROW((void)IconDirectory::PickIconImage(Ico({{16, 0x80000000U, 22}}, 30), 16), std::overflow_error);
    EXPECT_THROW((void)IconDirectory::PickIconImage(Ico({{16, 8, 0x80000000U}}, 30), 16), std::overflow_error);
    EXPECT_THROW((void)IconDirectory::PickIconImage(Ico({{16, 0x7FFFFFFFU, 22}}, 30), 16), FormatException);
}

bool WordAligned(const std::uint8_t* data) {
    return reinterpret_cast<std::uintptr_t>(data) % 4 == 0;
}

TEST(CopyImage, GivesEachBrandIconPngAWordAlignedBufferOfItsOwn) {
    const Bytes ico = BrandIconFile();
    ASSERT_GT(ico.size(), 6U);
    const Bytes pngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The IEND chunk's type and its fixed CRC close every PNG.
    const Bytes pngEnd{'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    for (const std::int32_t size : {16, 32, 48}) {
        const IconImageChoice choice = IconDirectory::PickIconImage(ico, size);
        IconImageBytes image = IconDirectory::CopyImage(ico, choice);
        ASSERT_EQ(image.Size(), choice.Length) << size;
        EXPECT_TRUE(WordAligned(image.Data())) << size;
        EXPECT_NE(image.Data(), ico.data() + choice.Offset) << size;
        const Bytes copied(image.Data(), image.Data() + image.Size());
        EXPECT_EQ(Bytes(copied.begin(), copied.begin() + 8), pngSignature) << size;
        EXPECT_EQ(Bytes(copied.end() - 8, copied.end()), pngEnd) << size;
    }
}

TEST(CopyImage, CopiesExactlyTheImageFromAnOddOffset) {
    Bytes ico = Ico({{16, 5, 23}}, 29);
    const Bytes image{0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(image.begin(), image.end(), ico.begin() + 23);
    ico[28] = 0x66;

    IconImageBytes copy = IconDirectory::CopyImage(ico, IconDirectory::PickIconImage(ico, 16));

    EXPECT_TRUE(WordAligned(copy.Data()));
    EXPECT_EQ(Bytes(copy.Data(), copy.Data() + copy.Size()), image);
}

TEST(CopyImage, AChoiceOutsideTheFileIsAFormatError) {
    const Bytes ico = Ico({{16, 8, 22}}, 30);
    for (const IconImageChoice choice : {IconImageChoice{23, 8, 16}, IconImageChoice{31, 0, 16},
                                         IconImageChoice{0xFFFFFFFFU, 2, 16}, IconImageChoice{22, 0xFFFFFFFFU, 16}}) {
        EXPECT_THROW((void)IconDirectory::CopyImage(ico, choice), FormatException) << choice.Offset;
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
