// The format's preset file: the exact bytes written, the round trip, and
// every kind of broken file refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hosts/vst3/vst3_preset_file.h"

namespace {

// The four words must spell the 32 digits that the layout test expects in the header, and the
// lower-case string in the round-trip test.
constexpr vst3::Uid kClass = vst3::makeUid(0x6A0C51E2, 0x3F8B4D17, 0x9E2A77C4, 0x51B0D3A8);

// The two chunks differ in length, 5 and 2 bytes, so a swapped order, offset or size shows up. The
// byte positions used in the tests below all follow from these lengths.
Vst3Preset twoChunks() {
  return {kClass, {{kComponentStateChunk, {1, 2, 3, 4, 5}}, {kControllerStateChunk, {9, 8}}}};
}

// Writes value low byte first over eight existing bytes, so at + 8 must not pass the end of bytes.
// The cast to unsigned makes -1 come out as eight 0xFF bytes.
void putInt64(std::vector<uint8_t>& bytes, std::size_t at, int64_t value) {
  for (std::size_t i = 0; i < 8; ++i) {
    bytes[at + i] = static_cast<uint8_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
  }
}

TEST(Vst3PresetFile, WritesHeaderChunksAndListInTheirPlaces) {
  const std::vector<uint8_t> bytes = writeVst3Preset(twoChunks());
  // 48 header bytes, 7 of chunk data, 8 for the list's id and count, and two entries of 20 make
  // 103. The check is fatal because the lines below index up to byte 95.
  ASSERT_EQ(bytes.size(), 48u + 7u + 8u + 2u * 20u);
  // The length 8 is given because the literal contains zero bytes; without it the string would
  // stop after \x01.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("VST3\x01\0\0\0", 8));
  // The class id reads as its four words written out.
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 40), "6A0C51E23F8B4D179E2A77C451B0D3A8");
  // The list starts right after the data, at 48 + 5 + 2 = 55. Only the lowest byte of the offset
  // is looked at.
  EXPECT_EQ(bytes[40], 55);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 48, bytes.begin() + 55),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 9, 8}));
  EXPECT_EQ(std::string(bytes.begin() + 55, bytes.begin() + 59), "List");
  EXPECT_EQ(bytes[59], 2);
  EXPECT_EQ(std::string(bytes.begin() + 63, bytes.begin() + 67), "Comp");
  EXPECT_EQ(bytes[67], 48);
  EXPECT_EQ(bytes[75], 5);
  EXPECT_EQ(std::string(bytes.begin() + 83, bytes.begin() + 87), "Cont");
  // The second chunk follows the first without padding: 48 + 5 = 53.
  EXPECT_EQ(bytes[87], 53);
  EXPECT_EQ(bytes[95], 2);
}

TEST(Vst3PresetFile, ReadsBackWhatItWrote) {
  const Vst3Preset read = readVst3Preset(writeVst3Preset(twoChunks()));
  EXPECT_EQ(read.classId, kClass);
  // Fatal, since the next line dereferences the pointer.
  ASSERT_NE(read.find(kComponentStateChunk), nullptr);
  EXPECT_EQ(read.find(kComponentStateChunk)->data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  ASSERT_NE(read.find(kControllerStateChunk), nullptr);
  EXPECT_EQ(read.find(kControllerStateChunk)->data, (std::vector<uint8_t>{9, 8}));
  EXPECT_EQ(read.find(kMetaInfoChunk), nullptr);
  EXPECT_EQ(uidFromHex("6a0c51e23f8b4d179e2a77c451b0d3a8"), kClass);
}

TEST(Vst3PresetFile, BrokenFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = writeVst3Preset(twoChunks());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    const char* reason;
  };
  // Each case damages one spot of the 103-byte file. Three entries would need 63 + 60 = 123 bytes,
  // so a count of 3 is cut short; a first chunk of 8 bytes would end at 48 + 8 = 56, one past the
  // list's start at 55.
  const Case cases[] = {
      {"cut in the header", [](auto& b) { b.resize(20); }, "too short"},
      {"another magic", [](auto& b) { b[3] = '2'; }, "not a VST 3 preset"},
      {"version 0", [](auto& b) { b[4] = 0; }, "unknown preset version"},
      {"a non-hex digit", [](auto& b) { b[12] = 'G'; }, "32 hexadecimal digits"},
      {"list past the end", [](auto& b) { putInt64(b, 40, static_cast<int64_t>(b.size())); }, "outside the file"},
      {"list in the header", [](auto& b) { putInt64(b, 40, 20); }, "outside the file"},
      {"list id", [](auto& b) { b[55] = 'X'; }, "no chunk list"},
      {"too many entries", [](auto& b) { b[59] = 3; }, "cut short"},
      {"cut in the list", [](auto& b) { b.resize(b.size() - 1); }, "cut short"},
      {"chunk in the header", [](auto& b) { putInt64(b, 67, 10); }, "outside the data area"},
      {"chunk into the list", [](auto& b) { putInt64(b, 75, 8); }, "outside the data area"},
      {"negative size", [](auto& b) { putInt64(b, 95, -1); }, "outside the data area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.breakIt(bytes);
    try {
      readVst3Preset(bytes);
      // Reached only when the broken file was accepted. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "read";
    } catch (const Vst3PresetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
