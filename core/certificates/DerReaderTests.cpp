/*
 * Checks reading and definite-length rewriting together on literal byte strings. Each BerCase is
 * read as one element and passed to ReencodeDefinite; either the result must equal the expected
 * bytes or DerFormatError must be thrown on that path. A separate test covers implicitly tagged
 * strings, whose tag differs from that of an OCTET STRING.
 */
#include "core/certificates/DerReader.h"
#include "core/certificates/DerWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::span<const std::uint8_t> span) {
    return {span.begin(), span.end()};
}

// count indefinite SEQUENCEs inside each other around an empty one.
Bytes NestedIndefinite(int count) {
    // Adds count headers, the empty SEQUENCE 30 00, then count end markers; a count of 1 gives 30
    // 80 30 00 00 00. The outermost element is parsed at depth 0, so the innermost is parsed at
    // depth count.
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), {0x30, 0x80});
    }
    bytes.insert(bytes.end(), {0x30, 0x00});
    for (int i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), {0x00, 0x00});
    }
    return bytes;
}

struct BerCase {
    std::string Name;
    Bytes Ber;
    Bytes Definite; // empty: refused
};

class BerReading : public testing::TestWithParam<BerCase> {};

// What a BER writer produces reads as its DER form; what BER does not allow is refused.
TEST_P(BerReading, ReadsBerAsItsDefiniteFormOrRefusesIt) {
    const auto& c = GetParam();
    WipedBufferArena arena;
    if (c.Definite.empty()) {
        // Both calls sit inside the expectation because either can refuse: a missing end marker
        // fails in Read, while a segment of the wrong type passes Read and fails when the segments
        // are joined.
        EXPECT_THROW((void)ReencodeDefinite(DerReader(c.Ber).Read(), arena), DerFormatError);
        return;
    }
    DerReader reader(c.Ber);
    const DerElement element = reader.Read();
    reader.ExpectEnd();
    EXPECT_EQ(ToBytes(element.Encoding), c.Ber);
    EXPECT_EQ(ToBytes(ReencodeDefinite(element, arena).Span()), c.Definite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BerReading,
    testing::Values(
        BerCase{"DefiniteStaysAsItIs", {0x30, 0x03, 0x02, 0x01, 0x05}, {0x30, 0x03, 0x02, 0x01, 0x05}},
        BerCase{"IndefiniteSequence", {0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00}, {0x30, 0x03, 0x02, 0x01, 0x05}},
        BerCase{"IndefiniteInsideIndefinite",
                {0x30, 0x80, 0xA0, 0x80, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00},
                {0x30, 0x04, 0xA0, 0x02, 0x05, 0x00}},
        BerCase{"SegmentedOctetString",
                {0x24, 0x80, 0x04, 0x02, 0x01, 0x02, 0x24, 0x04, 0x04, 0x02, 0x03, 0x04, 0x04, 0x00, 0x00, 0x00},
                {0x04, 0x04, 0x01, 0x02, 0x03, 0x04}},
        BerCase{"NonMinimalLength", {0x04, 0x82, 0x00, 0x01, 0x07}, {0x04, 0x01, 0x07}},
        BerCase{"NestingAtTheBound", NestedIndefinite(DerReader::MaxDepth),
                [] {
                    // Builds the expected bytes from the inside out. Each wrap adds two bytes
                    // until the content reaches 128 after 63 wraps; the last wrap then needs the
                    // long form 30 81 80, for 131 bytes in all.
                    Bytes bytes = {0x30, 0x00};
                    for (int i = 0; i < DerReader::MaxDepth; ++i) {
                        Bytes outer = {0x30, static_cast<std::uint8_t>(bytes.size())};
                        if (bytes.size() >= 0x80) {
                            outer = {0x30, 0x81, static_cast<std::uint8_t>(bytes.size())};
                        }
                        outer.insert(outer.end(), bytes.begin(), bytes.end());
                        bytes = outer;
                    }
                    return bytes;
                }()},
        BerCase{"NestingBeyondTheBound", NestedIndefinite(DerReader::MaxDepth + 1), {}},
        BerCase{"IndefinitePrimitive", {0x04, 0x80, 0x01, 0x00, 0x00}, {}},
        BerCase{"MissingEndOfContents", {0x30, 0x80, 0x02, 0x01, 0x05}, {}},
        BerCase{"EndOfContentsAlone", {0x00, 0x00}, {}},
        BerCase{"SegmentThatIsNoOctetString", {0x24, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00}, {}},
        BerCase{"LengthBeyondTheData", {0x30, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00}, {}}),
    [](const testing::TestParamInfo<BerCase>& param) { return param.param.Name; });

TEST(DerReader, ReadsImplicitStringsInEitherForm) {
    WipedBufferArena arena;
    const Bytes primitive = {0x80, 0x02, 0x0A, 0x0B};
    EXPECT_EQ(ToBytes(DerReader(primitive).ReadString(DerTag::ContextPrimitive0, arena)), (Bytes{0x0A, 0x0B}));
    // 0xA0 is 0x80 with the constructed bit; its segments keep the plain OCTET STRING tag 04.
    const Bytes constructed = {0xA0, 0x80, 0x04, 0x01, 0x0A, 0x04, 0x01, 0x0B, 0x00, 0x00};
    EXPECT_EQ(ToBytes(DerReader(constructed).ReadString(DerTag::ContextPrimitive0, arena)), (Bytes{0x0A, 0x0B}));
    // 0x81 is another tag number, so neither form of 0x80 matches.
    const Bytes other = {0x81, 0x01, 0x0A};
    EXPECT_THROW((void)DerReader(other).ReadString(DerTag::ContextPrimitive0, arena), DerFormatError);
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
