/*
 * Packs copied plot texts and objects into byte streams and unpacks them again, using the stored
 * images of plot_layout. Both streams open with the same header, so the one for texts alone still
 * states how many objects were copied. Reading is all or nothing: the first item that fails gives
 * up the whole result. A picture goes out without a length, and the reader works it out from the
 * metafile.
 */
#include "engine/documents/drawing/plot_clipboard.h"

#include "engine/documents/drawing/plot_layout.h"
#include "engine/platform/bytes.h"

namespace zor {
namespace {

constexpr size_t kWholeTextCapacity = 255;
// This is the last reference in the Transfer of StoredObject and has to move with it.
constexpr size_t kPictureOffset = 111;  // of the object's image: whether a picture follows

struct Header {
  int Texts = 0;
  int Objects = 0;
};

std::optional<Header> ReadHeader(ByteReader& stream) {
  Header header{stream.ReadInt32(), stream.ReadInt32()};
  if (!stream.Ok() || header.Texts < 0 || header.Objects < 0) return std::nullopt;
  // Ten texts need 4080 bytes; a damaged count fails here, before any text is read.
  if (!stream.CanHold(header.Texts, kPlotClipTextSize)) return std::nullopt;
  return header;
}

std::optional<PlotTextRec> ReadText(ByteReader& stream) {
  const std::string_view image = stream.ReadRaw(kPlotTextSize.Current);
  std::string text;
  stream.ShortString(text, kWholeTextCapacity);
  if (!stream.Ok()) return std::nullopt;
  PlotTextRec item = DecodePlotText(image).Item;
  item.Text = std::move(text);
  return item;
}

}  // namespace

PlotClipStreams WritePlotItems(const std::vector<const PlotTextRec*>& texts,
                               const std::vector<const PlotObjectRec*>& objects) {
  PlotClipStreams streams;
  if (texts.empty() && objects.empty()) return streams;
  ByteWriter stream;
  stream.Int32(texts.size());
  stream.Int32(objects.size());
  for (const PlotTextRec* text : texts) {
    stream.Raw(Encode(StoredPlotText{*text}));
    stream.ShortString(text->Text, kWholeTextCapacity);
  }
  std::string bytes = stream.TakeBytes();
  if (!texts.empty()) streams.Texts = bytes;
  if (objects.empty()) return streams;
  ByteWriter rest;
  for (const PlotObjectRec* object : objects) {
    std::string image = Encode(StoredObject{*object});
    const bool picture = object->Kind == ObjectKind::Picture && !object->Picture.empty();
    // Encode marks every object of kind Picture, so the mark is zeroed for an empty one; the
    // reader would otherwise look for a metafile in the bytes of the next object.
    if (!picture) image.replace(kPictureOffset, 4, 4, '\0');
    rest.Raw(image);
    if (picture) rest.Raw(object->Picture);
  }
  streams.All = bytes + rest.TakeBytes();
  return streams;
}

std::optional<std::vector<PlotTextRec>> ReadPlotTexts(std::string_view bytes) {
  ByteReader stream(bytes);
  const std::optional<Header> header = ReadHeader(stream);
  if (!header) return std::nullopt;
  std::vector<PlotTextRec> texts;
  for (int i = 0; i < header->Texts; ++i) {
    std::optional<PlotTextRec> text = ReadText(stream);
    if (!text) return std::nullopt;
    texts.push_back(std::move(*text));
  }
  return texts;
}

std::optional<std::vector<PlotObjectRec>> ReadPlotObjects(std::string_view bytes) {
  ByteReader stream(bytes);
  const std::optional<Header> header = ReadHeader(stream);
  if (!header) return std::nullopt;
  // The texts are read and dropped, which is how the stream gets to the objects.
  for (int i = 0; i < header->Texts; ++i)
    if (!ReadText(stream)) return std::nullopt;
  if (!stream.CanHold(header->Objects, kObjectSize.Current)) return std::nullopt;
  std::vector<PlotObjectRec> objects;
  for (int i = 0; i < header->Objects; ++i) {
    const std::string_view image = stream.ReadRaw(kObjectSize.Current);
    if (!stream.Ok()) return std::nullopt;
    PlotObjectRec object = DecodeObject(image).Object;
    if (object.Kind > ObjectKind::Picture) return std::nullopt;
    if (ByteReader(image.substr(kPictureOffset)).ReadInt32() != 0) {
      // MetafileLength reports the length the metafile claims, so it is compared with what remains
      // before the bytes are taken.
      const size_t length = MetafileLength(bytes.substr(stream.Position()));
      if (length == 0 || length > stream.Remaining()) return std::nullopt;
      object.Picture = stream.ReadRaw(length);
    }
    objects.push_back(std::move(object));
  }
  return objects;
}

}  // namespace zor
