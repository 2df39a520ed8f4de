#include "desktop/toolkit/metafile_svg.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/platform/bytes.h"
#include "engine/platform/shared_library.h"

// Both converters trust the records that they walk, so the walk is made here first: every record must lie
// inside the bytes and the list must end as its format says. The records of an enhanced metafile are also
// checked, counts and offsets inside them, by the safety test of the library that the converter reads them
// with, which the converter itself does not call.

extern "C" int U_emf_record_safe(const char* record);

namespace zor {
namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kHundredthsOfMmPerInch = 2540;
constexpr size_t kLargestMetafile = 64 << 20;

// The converters are loaded when a metafile is first converted. Linked to the program, they and the libraries
// that they need in turn were loaded and resolved at every start, for pictures that most runs never paste.
template <typename Function>
Function* Find(const SharedLibrary& library, const char* name) {
  return library.FindFunction<Function>(name);
}

struct EnhancedConverter {
  // Its record checks come from the library that it reads the records with.
  SharedLibrary Library = SharedLibrary::OfTheSystem("libemf2svg.so.1");
  decltype(&emf2svg) Convert = Find<decltype(emf2svg)>(Library, "emf2svg");
  decltype(&U_emf_record_safe) RecordIsSafe = Find<decltype(U_emf_record_safe)>(Library, "U_emf_record_safe");

  bool IsComplete() const { return Convert && RecordIsSafe; }
};

// Null when the library is missing.
const EnhancedConverter* LoadedEnhancedConverter() {
  static const EnhancedConverter converter;
  return converter.IsComplete() ? &converter : nullptr;
}

// The player and its SVG device; the player's own half lies in a library that this one loads.
struct WmfConverter {
  SharedLibrary Library = SharedLibrary::OfTheSystem("libwmf-0.2.so.7");
  decltype(&wmf_api_create) ApiCreate = Find<decltype(wmf_api_create)>(Library, "wmf_api_create");
  decltype(&wmf_api_destroy) ApiDestroy = Find<decltype(wmf_api_destroy)>(Library, "wmf_api_destroy");
  decltype(&wmf_mem_open) MemOpen = Find<decltype(wmf_mem_open)>(Library, "wmf_mem_open");
  decltype(&wmf_mem_close) MemClose = Find<decltype(wmf_mem_close)>(Library, "wmf_mem_close");
  decltype(&wmf_scan) Scan = Find<decltype(wmf_scan)>(Library, "wmf_scan");
  decltype(&wmf_display_size) DisplaySize = Find<decltype(wmf_display_size)>(Library, "wmf_display_size");
  decltype(&wmf_play) Play = Find<decltype(wmf_play)>(Library, "wmf_play");
  decltype(&wmf_stream_create) StreamCreate = Find<decltype(wmf_stream_create)>(Library, "wmf_stream_create");
  decltype(&wmf_stream_destroy) StreamDestroy =
      Find<decltype(wmf_stream_destroy)>(Library, "wmf_stream_destroy");
  decltype(&wmf_svg_function) SvgFunction = Find<decltype(wmf_svg_function)>(Library, "wmf_svg_function");

  bool IsComplete() const {
    return ApiCreate && ApiDestroy && MemOpen && MemClose && Scan && DisplaySize && Play && StreamCreate &&
           StreamDestroy && SvgFunction;
  }
};

const WmfConverter* LoadedWmfConverter() {
  static const WmfConverter converter;
  return converter.IsComplete() ? &converter : nullptr;
}

// Enhanced metafiles.
constexpr uint32_t kEmfHeaderRecord = 1;
constexpr uint32_t kEmfEndRecord = 14;
constexpr uint32_t kEmfSignature = 0x464D4520;
constexpr size_t kEmfLeastHeader = 88;
constexpr size_t kEmfSignatureOffset = 40;
constexpr size_t kEmfBoundsOffset = 8;
constexpr size_t kEmfFrameOffset = 24;

// Windows metafiles behind the header that places them.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeader = 22;
constexpr size_t kWmfHeader = 18;
constexpr size_t kWmfLeastRecordWords = 3;

struct Rect32 {
  int32_t Left, Top, Right, Bottom;
};

Rect32 ReadRect32(ByteReader& file) {
  Rect32 rect{};
  rect.Left = file.ReadInt32();
  rect.Top = file.ReadInt32();
  rect.Right = file.ReadInt32();
  rect.Bottom = file.ReadInt32();
  return rect;
}

int Scaled(int64_t extent, int64_t units_per_inch) {
  if (units_per_inch <= 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(std::llabs(extent)) * kPixelsPerInch /
                                       static_cast<double>(units_per_inch)));
}

bool EmfRecordsHoldTogether(const EnhancedConverter& converter, std::string_view bytes) {
  ByteReader file(bytes);
  while (file.Remaining() >= 8) {
    const size_t start = file.Position();
    const auto type = static_cast<uint32_t>(file.ReadInt32());
    const auto size = static_cast<uint32_t>(file.ReadInt32());
    if (size < 8 || size % 4 != 0 || size > bytes.size() - start) return false;
    if (start == 0 && (type != kEmfHeaderRecord || size < kEmfLeastHeader)) return false;
    if (!converter.RecordIsSafe(bytes.data() + start)) return false;
    if (type == kEmfEndRecord) return true;
    file.Seek(start + size);
  }
  return false;
}

// The converter sizes its drawing by the frame and the units per inch of the header, and a frame of no size
// or far beyond any screen would make it ask for all memory.
bool WmfFrameIsSane(std::string_view bytes) {
  constexpr int kLargestSide = 32767;
  const std::optional<MetafileExtent> extent = NaturalExtentOfMetafile(bytes);
  return extent && extent->Width > 0 && extent->Height > 0 && extent->Width <= kLargestSide &&
         extent->Height <= kLargestSide;
}

bool WmfRecordsHoldTogether(std::string_view bytes) {
  if (!WmfFrameIsSane(bytes)) return false;
  ByteReader file(bytes.substr(kPlaceableHeader));
  const int type = file.ReadInt16();
  const int header_words = file.ReadInt16();
  if ((type != 1 && type != 2) || header_words != kWmfHeader / 2) return false;
  // The converter sets aside room for the largest record that the header announces.
  file.Seek(12);
  const auto largest_record = static_cast<uint32_t>(file.ReadInt32());
  if (largest_record > (bytes.size() - kPlaceableHeader) / 2) return false;
  file.Seek(kWmfHeader);
  while (file.Remaining() >= 6) {
    const size_t start = file.Position();
    const auto words = static_cast<uint32_t>(file.ReadInt32());
    // A record holds at least its size and its function; a smaller size would never move on.
    if (words < 3) {
      file.Seek(start);
      break;
    }
    const int function = static_cast<uint16_t>(file.ReadInt16());
    if (words < kWmfLeastRecordWords || words > file.Remaining() / 2 + 3) return false;
    if (function == 0) return true;
    file.Seek(start + size_t{words} * 2);
  }
  return false;
}

// How many device units one logical unit of the records is, from the mapping that they set up; 1 when they
// set up none. The records' own coordinates are mapped by the converter, but their pen widths are not.
double EmfDeviceUnitsPerLogicalUnit(std::string_view bytes) {
  constexpr uint32_t kSetWindowExtent = 9;
  constexpr uint32_t kSetViewportExtent = 11;
  double window = 0;
  double viewport = 0;
  ByteReader file(bytes);
  while (file.Remaining() >= 8) {
    const size_t start = file.Position();
    const auto type = static_cast<uint32_t>(file.ReadInt32());
    const auto size = static_cast<uint32_t>(file.ReadInt32());
    if (type == kEmfEndRecord || size < 8) break;
    if (type == kSetWindowExtent) window = file.ReadInt32();
    if (type == kSetViewportExtent) viewport = file.ReadInt32();
    file.Seek(start + size);
  }
  return window > 0 && viewport > 0 ? viewport / window : 1;
}

std::string ScaledStrokeWidths(const std::string& svg, double factor) {
  constexpr std::string_view kAttribute = "stroke-width=\"";
  std::string scaled;
  size_t done = 0;
  for (size_t found = svg.find(kAttribute); found != std::string::npos; found = svg.find(kAttribute, done)) {
    const size_t value = found + kAttribute.size();
    const size_t end = svg.find('"', value);
    if (end == std::string::npos) break;
    scaled.append(svg, done, value - done);
    const std::string_view number = std::string_view(svg).substr(value, end - value);
    double width = 0;
    const bool read = std::from_chars(number.data(), number.data() + number.size(), width).ec == std::errc();
    scaled += read ? fmt::format("{}", width * factor) : std::string(number);
    done = end;
  }
  return scaled.append(svg, done);
}

// The header may name a description, which the converter reads wherever its offset points. One that does not
// lie inside the header is dropped; the picture does not need it.
void DropUnsoundDescription(std::string& emf) {
  constexpr size_t kDescriptionCount = 60;
  ByteReader header(emf);
  header.Seek(4);
  const auto header_size = static_cast<uint32_t>(header.ReadInt32());
  header.Seek(kDescriptionCount);
  const uint64_t count = static_cast<uint32_t>(header.ReadInt32());
  const uint64_t offset = static_cast<uint32_t>(header.ReadInt32());
  const bool sound = count > 0 && offset >= kEmfLeastHeader && offset + 2 * count <= header_size;
  if (sound || (count == 0 && offset == 0)) return;
  std::fill_n(emf.begin() + kDescriptionCount, 8, '\0');
}

std::string EnhancedToSvg(const EnhancedConverter& converter, std::string_view bytes) {
  generatorOptions options{};
  options.nameSpace = nullptr;
  options.svgDelimiter = true;
  options.emfplus = true;
  char* out = nullptr;
  size_t length = 0;
  std::string copy(bytes);  // the converter wants to write through its argument's type
  DropUnsoundDescription(copy);
  const int done = converter.Convert(copy.data(), copy.size(), &out, &length, &options);
  std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  if (!done || !out) return {};
  const double factor = EmfDeviceUnitsPerLogicalUnit(bytes);
  const std::string svg(out, length);
  return factor == 1 ? svg : ScaledStrokeWidths(svg, factor);
}

// The converter fits what the records draw to the picture's size, which stretches a drawing that leaves
// some of its frame empty. The frame that the header gives is taken instead; its place in the converter's
// points depends on where the records put their origin, so either placing that holds the drawing serves.
wmfD_Rect PlacedFrame(std::string_view bytes, const wmfD_Rect& drawn) {
  constexpr float kPointsPerInch = 72;
  constexpr float kTolerance = 1;
  ByteReader file(bytes);
  file.Seek(6);
  const float left = file.ReadInt16();
  const float top = file.ReadInt16();
  const float right = file.ReadInt16();
  const float bottom = file.ReadInt16();
  const float scale = kPointsPerInch / static_cast<uint16_t>(file.ReadInt16());
  const auto holds = [&](const wmfD_Rect& frame) {
    return frame.TL.x <= drawn.TL.x + kTolerance && frame.TL.y <= drawn.TL.y + kTolerance &&
           drawn.BR.x <= frame.BR.x + kTolerance && drawn.BR.y <= frame.BR.y + kTolerance;
  };
  const wmfD_Rect at_origin = {{0, 0}, {(right - left) * scale, (bottom - top) * scale}};
  const wmfD_Rect in_place = {{left * scale, top * scale}, {right * scale, bottom * scale}};
  if (holds(at_origin)) return at_origin;
  if (holds(in_place)) return in_place;
  return drawn;
}

// A placeable metafile is always drawn into the frame of its header, whatever map mode its records choose.
// The converter, though, drops that frame at an anisotropic map mode and maps the window extent to a square
// of its own, so such records are left out of the copy that it reads.
std::string WithoutAnisotropicMapping(std::string_view bytes) {
  constexpr int kSetMapMode = 0x0103;
  constexpr int kAnisotropic = 8;
  constexpr size_t kSizeInHeader = kPlaceableHeader + 6;
  std::string kept(bytes.substr(0, kPlaceableHeader + kWmfHeader));
  ByteReader file(bytes);
  file.Seek(kPlaceableHeader + kWmfHeader);
  while (file.Remaining() >= 6) {
    const size_t start = file.Position();
    const auto words = static_cast<uint32_t>(file.ReadInt32());
    // A record holds at least its size and its function; a smaller size would never move on.
    if (words < 3) {
      file.Seek(start);
      break;
    }
    const int function = static_cast<uint16_t>(file.ReadInt16());
    const int mode = words >= 4 ? file.ReadInt16() : 0;
    const size_t end = std::min(start + size_t{words} * 2, bytes.size());
    if (function != kSetMapMode || mode != kAnisotropic) kept.append(bytes.substr(start, end - start));
    file.Seek(end);
  }
  kept.append(bytes.substr(file.Position()));
  const auto total_words = static_cast<uint32_t>((kept.size() - kPlaceableHeader) / 2);
  for (size_t i = 0; i < 4; ++i) kept[kSizeInHeader + i] = static_cast<char>(total_words >> (8 * i) & 0xFF);
  return kept;
}

// The converter's styles differ from what the records mean in two ways: a fill comes out half transparent
// when the background mode is transparent, which in a metafile only concerns hatches and text, and an open
// line gets no fill of its own, so that SVG fills it black.
std::string WithMetafileFills(std::string svg) {
  constexpr std::string_view kHalfOpacity = "fill-opacity:0.5;";
  constexpr std::string_view kFullOpacity = "fill-opacity:1.0;";
  for (size_t found = svg.find(kHalfOpacity); found != std::string::npos;
       found = svg.find(kHalfOpacity, found))
    svg.replace(found, kHalfOpacity.size(), kFullOpacity);
  constexpr std::string_view kOpenLine = "<polyline ";
  constexpr std::string_view kStyle = "style=\"";
  for (size_t line = svg.find(kOpenLine); line != std::string::npos; line = svg.find(kOpenLine, line + 1)) {
    const size_t style = svg.find(kStyle, line);
    const size_t element_end = svg.find('>', line);
    if (style == std::string::npos || style > element_end) continue;
    svg.insert(style + kStyle.size(), "fill:none; ");
  }
  return svg;
}

class WmfSession {
 public:
  explicit WmfSession(const WmfConverter& wmf) : wmf_(wmf) {
    wmfAPI_Options options{};
    options.function = wmf_.SvgFunction;
    constexpr unsigned long kFlags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_.ApiCreate(&api_, kFlags, &options) != wmf_E_None) Close();
  }
  ~WmfSession() { Close(); }
  WmfSession(const WmfSession&) = delete;
  WmfSession& operator=(const WmfSession&) = delete;

  std::string Convert(std::string_view bytes) {
    if (!api_) return {};
    std::string copy = WithoutAnisotropicMapping(bytes);
    auto* data = reinterpret_cast<unsigned char*>(copy.data());
    if (wmf_.MemOpen(api_, data, static_cast<long>(copy.size())) != wmf_E_None) return {};
    wmfD_Rect box{};
    if (wmf_.Scan(api_, 0, &box) != wmf_E_None) return {};
    box = PlacedFrame(bytes, box);
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_.DisplaySize(api_, &width, &height, kPixelsPerInch, kPixelsPerInch) != wmf_E_None) return {};

    wmf_svg_t* svg = WMF_SVG_GetData(api_);
    svg->out = wmf_.StreamCreate(api_, nullptr);
    svg->Description = nullptr;
    svg->bbox = box;
    svg->width = width;
    svg->height = height;
    const bool played = wmf_.Play(api_, 0, &box) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_.StreamDestroy(api_, svg->out, &text, &length);
    svg->out = nullptr;
    wmf_.MemClose(api_);
    if (!played || !text) return {};
    return WithMetafileFills(std::string(text, length));  // the session frees what it allocated
  }

 private:
  void Close() {
    if (api_) wmf_.ApiDestroy(api_);
    api_ = nullptr;
  }

  const WmfConverter& wmf_;
  wmfAPI* api_ = nullptr;
};

}  // namespace

MetafileKind KindOfMetafile(std::string_view bytes) {
  ByteReader file(bytes);
  const auto first = static_cast<uint32_t>(file.ReadInt32());
  if (first == kPlaceableKey && bytes.size() >= kPlaceableHeader + kWmfHeader) return MetafileKind::Placeable;
  if (first != kEmfHeaderRecord || bytes.size() < kEmfLeastHeader) return MetafileKind::Unknown;
  file.Seek(kEmfSignatureOffset);
  return static_cast<uint32_t>(file.ReadInt32()) == kEmfSignature ? MetafileKind::Enhanced
                                                                  : MetafileKind::Unknown;
}

std::optional<MetafileExtent> NaturalExtentOfMetafile(std::string_view bytes) {
  ByteReader file(bytes);
  switch (KindOfMetafile(bytes)) {
    case MetafileKind::Placeable: {
      file.Seek(6);
      const int left = file.ReadInt16();
      const int top = file.ReadInt16();
      const int right = file.ReadInt16();
      const int bottom = file.ReadInt16();
      const int units_per_inch = static_cast<uint16_t>(file.ReadInt16());
      return MetafileExtent{Scaled(right - left, units_per_inch), Scaled(bottom - top, units_per_inch)};
    }
    case MetafileKind::Enhanced: {
      file.Seek(kEmfFrameOffset);
      const Rect32 frame = ReadRect32(file);
      const int64_t width = int64_t{frame.Right} - frame.Left;
      const int64_t height = int64_t{frame.Bottom} - frame.Top;
      if (width != 0 && height != 0)
        return MetafileExtent{Scaled(width, kHundredthsOfMmPerInch), Scaled(height, kHundredthsOfMmPerInch)};
      // Without a frame the device bounds, which include their last pixel, give the size.
      file.Seek(kEmfBoundsOffset);
      const Rect32 bounds = ReadRect32(file);
      const auto pixels = [](int64_t extent) {
        return static_cast<int>(std::min<int64_t>(std::llabs(extent) + 1, INT32_MAX));
      };
      return MetafileExtent{pixels(int64_t{bounds.Right} - bounds.Left),
                            pixels(int64_t{bounds.Bottom} - bounds.Top)};
    }
    case MetafileKind::Unknown:
      break;
  }
  return std::nullopt;
}

std::string MetafileToSvg(std::string_view bytes) {
  if (bytes.size() > kLargestMetafile) return {};
  switch (KindOfMetafile(bytes)) {
    case MetafileKind::Enhanced: {
      const EnhancedConverter* converter = LoadedEnhancedConverter();
      if (!converter || !EmfRecordsHoldTogether(*converter, bytes)) return {};
      return EnhancedToSvg(*converter, bytes);
    }
    case MetafileKind::Placeable: {
      const WmfConverter* converter = LoadedWmfConverter();
      if (!converter || !WmfRecordsHoldTogether(bytes)) return {};
      return WmfSession(*converter).Convert(bytes);
    }
    case MetafileKind::Unknown:
      break;
  }
  return {};
}

}  // namespace zor
