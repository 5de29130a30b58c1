/*
 * Reads bitmap files from memory, converts GDI bitmaps, and checks the results by drawing them and
 * looking for the coloured areas. One small file image, valid as built, is the base for both the
 * good and the damaged cases. Both ways of making a picture end in the same drawing check, so they
 * must agree on row order and colours. Failed reads are checked for their message box and for
 * leaving the earlier picture in place.
 */
#include "framework/ui/dib.h"

#include <gmock/gmock.h>

#include "support/ui.h"

namespace qv {
namespace {

using testing::ElementsAre;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Two by two pixels of four bits: a red row over a blue one.
#pragma pack(push, 1)
struct BitmapFile {
  // The whole file is 14 + 40 + 8 + 8 = 70 bytes, and the pixels start after the first 62. Without
  // the packing, padding after the 14-byte header would shift all that follows.
  BITMAPFILEHEADER file{MAKEWORD('B', 'M'), 70, 0, 0, 62};
  BITMAPINFOHEADER info{40, 2, 2, 1, 4, BI_RGB, 0, 0, 0, 2, 0};
  // RGBQUAD stores blue first, so entry 0 is red and entry 1 is blue.
  RGBQUAD colors[2]{{0, 0, 255, 0}, {255, 0, 0, 0}};
  // A positive height means the bottom row comes first: 0x11 is two pixels of entry 1, blue, and
  // 0x00 is the red row above. Each row is padded to four bytes.
  DWORD rows[2]{0x11, 0x00};
};
#pragma pack(pop)

bool Read(CQVDIB& dib, const BitmapFile& file) {
  return dib.Read(std::as_bytes(std::span(&file, 1)));
}

// Two rows stretched over 20 pixels give 10 each, so the colours meet at y = 15.
void ExpectRedOverBlue(const CQVDIB& dib) {
  const Picture drawn = Picture::Drawn({30, 30}, [&](HDC dc) {
    dib.DrawWithPalette(dc, {5, 5, 25, 25});
  });
  EXPECT_EQ(drawn.BoundsOf(kRed), (RECT{5, 5, 25, 15}));
  EXPECT_EQ(drawn.BoundsOf(kBlue), (RECT{5, 15, 25, 25}));
}

TEST(DibTest, AFileIsDrawnStretchedAndGivesItsPalette) {
  CQVDIB dib;
  ASSERT_TRUE(Read(dib, {}));
  ExpectRedOverBlue(dib);

  CQVDIBPal palette;
  ASSERT_TRUE(palette.Create(dib));
  PALETTEENTRY entries[3]{};
  // Asks for three entries to show that the palette has just the file's two.
  EXPECT_EQ(GetPaletteEntries(palette.Get(), 0, 3, entries), 2U);
  EXPECT_EQ(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue), kBlue);
}

// Each damage changes one field. For instance, 16 colours are legal for four bits but would need
// 64 bytes of table, a third row would need 12 bytes where 8 exist, and LONG_MIN has no positive
// counterpart.
TEST(DibTest, ADamagedFileIsRefusedAndTheOldPictureStays) {
  void (*const damages[])(BitmapFile&) = {[](BitmapFile& f) { f.file.bfType = 0; },
                                          [](BitmapFile& f) { f.info.biSize = 12; },
                                          [](BitmapFile& f) { f.info.biClrUsed = 1000; },
                                          [](BitmapFile& f) { f.info.biClrUsed = 16; },
                                          [](BitmapFile& f) { f.file.bfOffBits = 71; },
                                          [](BitmapFile& f) { f.file.bfSize = 71; },
                                          [](BitmapFile& f) { f.info.biHeight = 3; },
                                          [](BitmapFile& f) { f.info.biHeight = LONG_MIN; },
                                          [](BitmapFile& f) { f.info.biWidth = LONG_MAX; }};
  MessageBoxLog boxes;
  CQVDIB dib;
  ASSERT_TRUE(Read(dib, {}));
  for (const auto& damage : damages) {
    SCOPED_TRACE(&damage - damages);
    BitmapFile file;
    damage(file);
    EXPECT_FALSE(Read(dib, file));
    // Exactly one box per round, so Take has to empty the log.
    EXPECT_THAT(boxes.Take(), ElementsAre("Failed to read Bitmap File"));
  }
  ExpectRedOverBlue(dib);
}

TEST(DibTest, TheSelectedBitmapIsConvertedAndStaysSelected) {
  const OffscreenDc canvas(ClientDc(nullptr).Get(), {2, 2});
  FillSolid(canvas.Get(), {0, 0, 2, 1}, kRed);
  FillSolid(canvas.Get(), {0, 1, 2, 2}, kBlue);

  CQVDIB dib;
  // Without a bitmap argument the one selected in the canvas is converted. GetPixel afterwards
  // shows that it is selected there still.
  ASSERT_TRUE(dib.CreateFromBitmap(canvas.Get(), nullptr));

  ExpectRedOverBlue(dib);
  EXPECT_EQ(GetPixel(canvas.Get(), 1, 1), kBlue);
  EXPECT_FALSE(CQVDIBPal().Create(dib));
}

// A 16-bit bitmap is stored with 8 bits and a full table of 256 colours, while 32 bits need no
// table.
TEST(DibTest, TheColourTableFollowsTheBitmapsDepth) {
  const struct {
    UINT depth;
    WORD bits;
    std::size_t colors;
  } cases[] = {{1, 1, 2}, {16, 8, 256}, {32, 32, 0}};
  for (const auto& [depth, bits, colors] : cases) {
    CQVDIB dib;
    ASSERT_TRUE(
        dib.CreateFromBitmap(nullptr, Bitmap(CreateBitmap(10, 3, 1, depth, nullptr)).Get()));
    EXPECT_EQ(dib.Header().biBitCount, bits);
    EXPECT_EQ(dib.Colors().size(), colors);
  }
}

}  // namespace
}  // namespace qv
