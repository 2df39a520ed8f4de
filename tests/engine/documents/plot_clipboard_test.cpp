#include "engine/documents/drawing/plot_clipboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/bytes.h"

namespace zor {
namespace {

// A placeable metafile of its two headers and the end record: its size says 12 words after the first
// header, so that a stream read by its length leaves what follows it alone.
std::string SmallWindowsMetafile() {
  ByteWriter file;
  file.Int32(static_cast<int32_t>(0x9AC6CDD7));
  file.Reserved(18);
  file.Int16(1);
  file.Int16(9);
  file.Int16(0x300);
  file.Int32(12);
  file.Reserved(8);
  file.Int32(3);
  file.Int16(0);
  return file.TakeBytes();
}

TEST(PlotClipboardTest, TextsAndObjectsRoundTripWithTheirPictures) {
  const PlotTextRec text{.Text = std::string(120, 'a'),
                         .Bounds = {10, 20, 60, 40},
                         .FontSize = 14,
                         .Literal = true,
                         .Selected = true};
  const PlotObjectRec picture{
      .Kind = ObjectKind::Picture, .Bounds = {0, 0, 40, 30}, .Picture = SmallWindowsMetafile()};
  const PlotObjectRec line{
      .Kind = ObjectKind::Line, .Bounds = {5, 5, 50, 9}, .PenColor = 0xFF, .ArrowKind = ArrowHead::Open};
  const PlotClipStreams streams = WritePlotItems({&text}, {&picture, &line});
  EXPECT_EQ(streams.Texts.size(), kPlotClipHeaderSize + kPlotClipTextSize);
  EXPECT_EQ(streams.All.size(), kPlotClipHeaderSize + kPlotClipTextSize + 2 * 115 + 46);

  const auto texts = ReadPlotTexts(streams.Texts);
  ASSERT_TRUE(texts && texts->size() == 1);
  EXPECT_EQ(texts->front().Text, text.Text);  // the whole text, not the stored chunk
  EXPECT_EQ(texts->front().Bounds, text.Bounds);
  EXPECT_EQ(texts->front().FontSize, 14);
  EXPECT_TRUE(texts->front().Literal);

  const auto objects = ReadPlotObjects(streams.All);
  ASSERT_TRUE(objects && objects->size() == 2);
  EXPECT_EQ(objects->at(0).Picture, SmallWindowsMetafile());
  EXPECT_EQ(objects->at(1).Bounds, line.Bounds);
  EXPECT_EQ(objects->at(1).ArrowKind, ArrowHead::Open);
  EXPECT_TRUE(objects->at(1).Picture.empty());

  EXPECT_TRUE(WritePlotItems({}, {}).All.empty());
  EXPECT_TRUE(WritePlotItems({&text}, {}).All.empty());
}

TEST(PlotClipboardTest, ADamagedStreamGivesNothing) {
  const PlotTextRec text{.Text = "t"};
  const PlotObjectRec picture{.Kind = ObjectKind::Picture, .Picture = SmallWindowsMetafile()};
  const std::string all = WritePlotItems({&text}, {&picture}).All;
  ByteWriter huge;
  huge.Int32(1'000'000);
  huge.Int32(0);
  // An enhanced metafile whose size field says 4 bytes: shorter than the header that holds the field.
  ByteWriter short_header;
  short_header.Int32(1);
  short_header.Reserved(44);
  short_header.Int32(4);
  short_header.Reserved(36);
  const PlotObjectRec short_picture{.Kind = ObjectKind::Picture, .Picture = short_header.TakeBytes()};
  const std::string cases[] = {
      all.substr(0, all.size() - 1),             // the picture cut short
      WritePlotItems({}, {&short_picture}).All,  // a picture shorter than its own header
      all.substr(0, 20),                         // a text cut short
      huge.TakeBytes(),                          // more texts than bytes
      std::string(8, '\xFF'),                    // negative counts
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(ReadPlotObjects(bytes)) << bytes.size();
  }
  EXPECT_FALSE(ReadPlotTexts(all.substr(0, 20)));
}

}  // namespace
}  // namespace zor
