/*
 * Fixes the byte layout of the stored curve, plot text, object and plot settings, and turns each
 * into an image and back. One Transfer template for each record runs on a ByteWriter or a
 * ByteReader, so the order of its calls is the layout in both directions. Encode and the Decode
 * functions reach it through EncodeRecord and DecodeRecord. The older format is the front part of
 * each record, which is why a short image can be decoded too. DecodeReal48 and MetafileLength
 * stand apart and read a 6-byte real and the length of a metafile.
 */
#include "engine/documents/drawing/plot_layout.h"

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

constexpr size_t kColumnNameLength = 30;
constexpr size_t kDescriptionLength = 255;
constexpr size_t kReferenceSize = 4;

// An exponent byte, then 39 bits of mantissa behind a hidden 1, then the sign.
constexpr int kReal48Bias = 128;
constexpr int kReal48MantissaBits = 40;
constexpr uint64_t kReal48TopBit = uint64_t{1} << (kReal48MantissaBits - 1);

// frexp gives a fraction from 0.5 up to 1, so the top bit of the scaled mantissa is set and its
// place can take the sign. For -2.5 the fraction is 0.625 and the exponent 2: the first byte is
// 130, and of the mantissa 2^39 + 2^37 the 2^37 stays while 2^39 now stands for minus. Zero,
// infinity, NaN and values too small for the exponent byte become zero bytes.
std::string EncodeReal48(Real value) {
  int exponent = 0;
  const Real fraction = std::isfinite(value) ? std::frexp(std::fabs(value), &exponent) : 0;
  ByteWriter bytes;
  if (fraction != 0 && exponent + kReal48Bias > 0) {
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kReal48MantissaBits));
    bytes.Byte(std::min(exponent + kReal48Bias, 255));
    bytes.Int64((mantissa & ~kReal48TopBit) | (value < 0 ? kReal48TopBit : 0));
  }
  std::string image = bytes.TakeBytes();
  // Cuts the 9 bytes written to 6; the three that go are the top of the Int64 and zero. It also
  // pads the empty image of a zero.
  image.resize(kReal48Size);
  return image;
}

void TransferReal48(ByteReader& stream, Real& value) { value = DecodeReal48(stream.ReadRaw(kReal48Size)); }
void TransferReal48(ByteWriter& stream, Real value) { stream.Raw(EncodeReal48(value)); }

// A reference that a reader has no use for.
void TransferReference(ByteReader& stream, bool) { stream.Reserved(kReferenceSize); }
void TransferReference(ByteWriter& stream, bool present) { stream.Int32(present); }

// The axes are stored property by property, not one after the other: each loop handles X and then
// Y. NPoints and the error flags belong to StoredCurve and not to the curve, so the caller has to
// fill them before encoding.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, StoredCurve>& stored) {
  auto& curve = stored.Curve;
  const std::array axes = {&curve.X, &curve.Y};

  stream.Int16(stored.NPoints);
  for (int array = 0; array < 2; ++array) TransferReference(stream, true);
  stream.Byte(curve.Kind);
  stream.Byte(curve.Smoothing);
  for (auto* axis : axes) stream.Byte(axis->Log);
  for (auto* axis : axes) stream.Byte(axis->Grid);
  for (auto* axis : axes) stream.Extended(axis->Min);
  for (auto* axis : axes) stream.Extended(axis->Max);
  stream.Int16(curve.FirstRow);
  stream.Int16(curve.LastRow);
  for (auto* axis : axes) stream.Int16(axis->Column);
  for (auto* axis : axes) stream.Int16(axis->Intervals);
  for (auto* axis : axes) stream.ShortString(axis->ColumnName, kColumnNameLength);
  TransferReal48(stream, curve.IsolineValue);
  stream.Byte(curve.SmoothingAvailable);
  for (auto* axis : axes) stream.Byte(axis->LogMinor);
  for (auto* axis : axes) stream.Byte(axis->ErrorBars);
  for (auto& present : stored.HasUpperErrors) stream.Int32(present);
  stream.Int16(curve.Source);
  stream.Int16(curve.Y.Side);
  stream.Int16(curve.LineNo);
  for (auto* axis : axes) stream.Int16(axis->LabelFormat.Digits);
  for (auto* axis : axes) stream.Byte(axis->LabelFormat.Style);
  for (auto* axis : axes) stream.Int16(axis->MinorTicks);
  stream.Int16(curve.SymbolSize);
  stream.Int16(curve.SymbolStep);
  stream.Int16(curve.LineStyle);
  stream.Int16(curve.SymbolKind);
  stream.Int16(curve.ColorIndex);
  stream.Byte(curve.TableTied);
  for (auto* axis : axes) stream.Int16(axis->ZeroLine);

  // The older format ends here.
  TransferReference(stream, false);
  stream.Int32(curve.TableNo);
  stream.Byte(curve.CompleteRowsOnly);
  stream.Byte(curve.SymmetricErrors);
  // A new field has to take its bytes from a reserved run: an Int16 put here would leave 12.
  // Otherwise the fields behind it shift and existing images decode wrongly.
  KeepReserved(stream, curve.Reserved, 14);
  TransferReference(stream, curve.TableNo > 0);
  stream.Int16(curve.X.Side);
  stream.Int16(curve.ZColumn);
  for (auto* axis : axes) stream.Extended(axis->Step);
  stream.Int16(curve.ContourColor);
  stream.Int16(curve.AnimationFrame);
  for (auto* axis : axes) stream.Int16(axis->Upper.Kind);
  for (auto* axis : axes) stream.Int16(axis->Lower.Kind);
  for (auto& present : stored.HasLowerErrors) stream.Int32(present);
  for (auto* axis : axes) stream.Int16(axis->Upper.TableKind);
  for (auto* axis : axes) stream.Int16(axis->Upper.Column);
  for (auto* axis : axes) stream.Int16(axis->Lower.TableKind);
  for (auto* axis : axes) stream.Int16(axis->Lower.Column);
  stream.ShortString(curve.ZColumnName, kColumnNameLength);
  stream.ShortString(curve.ColorColumnName, kColumnNameLength);
  for (auto* axis : axes) stream.Extended(axis->Upper.Value);
  for (auto* axis : axes) stream.Extended(axis->Lower.Value);
  for (auto* axis : axes) stream.Int16(axis->Upper.TableNo);
  for (auto* axis : axes) stream.Int16(axis->Lower.TableNo);
  KeepReserved(stream, curve.Reserved, 146);
}

// The record has room for kTextChunkLength characters, so a longer text needs storage beyond it;
// the clipboard writes the whole text behind the image. Continued lies in the newer part, so an
// older image decodes with its default.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, StoredPlotText>& stored) {
  auto& text = stored.Item;
  stream.ShortString(text.Text, kTextChunkLength);
  TransferRect(stream, text.Bounds);
  TransferReference(stream, false);
  TransferRect(stream, text.SavedBounds);
  stream.Int16(text.LegendLine);
  stream.Int16(text.ColorIndex);
  stream.Int16(text.FontSize);
  stream.Int16(text.FontIndex);
  stream.Single(text.Visibility);
  stream.Int16(text.FontStyle);
  stream.Byte(text.Opaque);
  stream.Byte(text.Boxed);
  stream.Byte(text.Orientation);
  stream.Int16(text.Angle);
  stream.Reserved(1);  // the selection, which does not outlive the window
  stream.Byte(text.Literal);

  // The older format ends here.
  stream.Byte(stored.Continued);
  KeepReserved(stream, text.Reserved, 4);
  stream.Byte(text.ShowName);
  stream.Byte(text.ShowUnits);
  stream.Byte(text.AutoUpdate);
  stream.Int16(text.VariableNo);
  stream.Int16(text.AxisLabelKind);
  stream.Int16(text.StoredExtent);
  stream.Int16(text.AnimationFrame);
  stream.Int16(text.PointIndex);
  KeepReserved(stream, text.Reserved, 8);
  stream.Int16(text.PinOffsetX);
  stream.Int16(text.PinOffsetY);
}

// Kind has to stay the first byte, because ReadObjectList looks at it before decoding.
// StoredControl lays its own fields over the same record, so DiagramWindow, HideVar, Hidden and
// PositionVar cannot move here alone.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, StoredObject>& stored) {
  auto& object = stored.Object;
  stream.Byte(object.Kind);
  stream.Int16(object.LineStyle);
  KeepReserved(stream, object.Reserved, 2);
  TransferRect(stream, object.Bounds);
  stream.Int32(object.PenColor);
  stream.Int32(object.FillColor);
  stream.Int16(object.LineColorVar);
  stream.Int16(object.FillColorVar);
  stream.Int16(object.Angle);
  stream.Int16(object.AngleVar);
  KeepReserved(stream, object.Reserved, 22);
  stream.Int16(object.ShownPlotNo);
  stream.Byte(object.ArrowKind);
  stream.Byte(object.Selected);
  stream.Byte(object.Locked);
  stream.Byte(object.OneArrow);
  stream.Int16(object.DiagramWindow);
  stream.Int16(object.ArrowSize);
  stream.Int16(object.Mark);
  KeepReserved(stream, object.Reserved, 2);
  stream.Int16(object.FillPattern);

  // The older format ends here.
  TransferRect(stream, object.SavedBounds);
  stream.Byte(object.FlippedX);
  stream.Byte(object.FlippedY);
  stream.Byte(object.InvertPen);
  stream.Byte(object.FillWindow);
  stream.Byte(object.HiddenInFrame);
  stream.Int16(object.HideVar);
  stream.Byte(object.Hidden);
  for (auto& number : object.PositionVar) stream.Int16(number);
  stream.Int16(object.AnimationFrame);
  stream.Byte(object.ClipToFrame);
  KeepReserved(stream, object.Reserved, 1);
  stream.Single(object.PictureScale);
  TransferReference(stream, object.Kind == ObjectKind::FormattedText);
  stream.Int32(stored.HasMembers);
  TransferReference(stream, false);
  // Starts at byte 111, which the plot clipboard tests and clears as kPictureOffset. It goes by
  // Kind alone, so an empty picture is marked too.
  TransferReference(stream, object.Kind == ObjectKind::Picture);
}

// Each loop runs through settings.Axes for one property, so the size and order of that array are
// part of the layout.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, PlotSettingsRec>& settings) {
  TransferRect(stream, settings.Frame);
  stream.Int16(settings.ScreenPpiX);
  stream.Int16(settings.ScreenPpiY);
  stream.Int16(settings.PropertyFluid);
  for (auto& axis : settings.Axes) stream.Byte(axis.AutoScale);
  stream.Int16(settings.WhiteBackground);
  for (auto& axis : settings.Axes) stream.Int16(axis.AxisColor);
  for (auto& axis : settings.Axes) stream.Int16(axis.AxisFontStyle);
  for (auto& axis : settings.Axes) stream.Int16(axis.AxisFontIndex);
  for (auto& axis : settings.Axes) stream.Int16(axis.AxisFontSize);
  stream.Int16(settings.FrameColor);
  stream.Byte(settings.ThickFrame);
  KeepReserved(stream, settings.Reserved, 1, 1);
  KeepReserved(stream, settings.Reserved, 1);
  stream.Int16(settings.TickLength);
  stream.Int16(settings.MinorTickLength);
  stream.Int16(settings.GridStyle);
  stream.Int16(settings.GridColor);
  stream.Int16(settings.ToolbarLeft);
  stream.Int16(settings.ToolbarTop);
  stream.Byte(settings.PropertyPlotFlags);
  KeepReserved(stream, settings.Reserved, 1, 1);
  stream.Byte(settings.PrintDescription);
  KeepReserved(stream, settings.Reserved, 1);
  TransferReference(stream, true);
  stream.Byte(settings.ColorScale);
  stream.Byte(settings.ToolbarVisible);

  // The older format ends here.
  auto& surface = settings.Surface;
  KeepReserved(stream, settings.Reserved, 2);
  stream.ShortString(settings.Description, kDescriptionLength);
  KeepReserved(stream, settings.Reserved, 4);
  for (auto& shown : surface.GridShown) stream.Byte(shown);
  stream.Byte(surface.LightingOn);
  stream.Byte(surface.PerspectiveOn);
  stream.Byte(surface.AxesState);
  stream.Byte(surface.SurfaceLines);
  stream.Byte(surface.ColorState);
  KeepReserved(stream, settings.Reserved, 3);
  for (auto& axis : settings.Axes) stream.Byte(axis.AxisReversed);
  stream.Byte(settings.AnimationMode);
  stream.Int16(settings.WindowHeight);
  stream.Int16(settings.WindowWidth);
  stream.Int16(settings.X2LabelOffset);
  KeepReserved(stream, settings.Reserved, 4);
  stream.Int16(settings.Y2LabelOffset);
  for (auto& position : surface.GridPos) stream.Int32(position);
  stream.Int32(surface.FocalPos);
  stream.Int32(surface.ResolutionPos);
  stream.Int32(surface.ColorBarPos);
  KeepReserved(stream, settings.Reserved, 12);
  for (auto& axis : settings.Axes) stream.Int16(axis.AxisLabelAngle);
  stream.Int16(settings.AnimationSpeed);
  stream.Int16(settings.AnimationPanelLeft);
  stream.Int16(settings.AnimationPanelTop);
  stream.Int32(settings.TabColor);
}

template <class Record>
std::string EncodeRecord(const Record& record) {
  ByteWriter image;
  Transfer(image, record);
  return image.TakeBytes();
}

// Lays the given bytes over the image of a default record and decodes the result. The copy stops
// at the shorter of the two: 67 bytes over an image of 115 leave the last 48 at their defaults,
// and a longer input loses its tail. The default of a field in the newer part is therefore what an
// older document gets.
template <class Record>
Record DecodeRecord(std::string_view front) {
  Record record;
  std::string image = Encode(record);
  front.copy(image.data(), image.size());
  ByteReader reader(image);
  Transfer(reader, record);
  return record;
}

}  // namespace

std::string Encode(const StoredCurve& curve) { return EncodeRecord(curve); }
std::string Encode(const StoredPlotText& text) { return EncodeRecord(text); }
std::string Encode(const StoredObject& object) { return EncodeRecord(object); }
std::string Encode(const PlotSettingsRec& settings) { return EncodeRecord(settings); }

StoredCurve DecodeCurve(std::string_view image) { return DecodeRecord<StoredCurve>(image); }
StoredPlotText DecodePlotText(std::string_view image) { return DecodeRecord<StoredPlotText>(image); }
StoredObject DecodeObject(std::string_view image) { return DecodeRecord<StoredObject>(image); }
PlotSettingsRec DecodePlotSettings(std::string_view image) { return DecodeRecord<PlotSettingsRec>(image); }

// Undoes EncodeReal48. The five mantissa bytes come low byte first, and the hidden 1 goes back
// into the place of the sign before scaling. An exponent byte of 129 with a zero mantissa gives
// 2^39 scaled by 129 - 128 - 40 = -39, which is 1.
Real DecodeReal48(std::string_view bytes) {
  ByteReader reader(bytes);
  const int exponent = reader.ReadByte();
  // Zero has to be caught here, since the hidden 1 would turn it into a tiny number.
  if (exponent == 0) return 0;
  uint64_t bits = 0;
  for (int shift = 0; shift < kReal48MantissaBits; shift += 8) bits |= uint64_t{reader.ReadByte()} << shift;
  const Real magnitude =
      std::ldexp(static_cast<Real>(bits | kReal48TopBit), exponent - kReal48Bias - kReal48MantissaBits);
  return bits & kReal48TopBit ? -magnitude : magnitude;
}

// Finds the length of the metafile at the front of bytes, which may run on past it. Returns 0 for
// an unknown first value, a stated length below the header size, or input too short for the fields
// read. The result is only what the header states, so the caller has to compare it with the bytes
// at hand.
size_t MetafileLength(std::string_view bytes) {
  ByteReader header(bytes);
  const auto first = static_cast<uint32_t>(header.ReadInt32());
  constexpr uint32_t kEnhancedHeader = 1;
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr size_t kPlaceableHeader = 22;
  // A length shorter than the header that states it is damage: the header would reach into what follows.
  constexpr size_t kEnhancedHeaderSize = 88;
  constexpr size_t kWindowsHeaderSize = 18;
  size_t length = 0;
  if (first == kEnhancedHeader) {
    // An enhanced metafile states its whole length in bytes at offset 48. The cast keeps a length
    // from 2^31 up from being taken as negative.
    header.Seek(48);
    length = static_cast<uint32_t>(header.ReadInt32());
    if (length < kEnhancedHeaderSize) return 0;
  } else if (first == kPlaceableKey) {
    // The size stands behind the 22-byte front header, counts 16-bit words and leaves that header
    // out: 500 words give 22 + 1000 = 1022. The value is widened to size_t before it is doubled.
    header.Seek(kPlaceableHeader + 6);
    length = kPlaceableHeader + size_t{static_cast<uint32_t>(header.ReadInt32())} * 2;
    if (length < kPlaceableHeader + kWindowsHeaderSize) return 0;
  }
  return header.Ok() ? length : 0;
}

}  // namespace zor
