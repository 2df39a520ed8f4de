/*
 * Writes and reads the diagram's drawn objects, the formatted report, the check boxes and the
 * radio groups as one counted list of records, some followed by a payload. On reading, the first
 * byte of a record chooses its decoder, and the results land in g_diagram and g_report. Groups
 * nest, so writer and reader both recurse and must agree on the order of members and payloads.
 * Plot and window numbers are checked against g_plots and g_diagram, so plots and diagram windows
 * have to be loaded first.
 */
#include <algorithm>

#include "engine/core/separators.h"
#include "engine/documents/drawing/diagram_item.h"
#include "engine/documents/drawing/plot_upgrade.h"
#include "engine/documents/drawing/sections.h"
#include "engine/documents/report.h"

namespace zor {
namespace {

// The DiagramWindow of the formatted text that holds the report.
constexpr int kReportWindow = -999;
constexpr int kDeepestGroup = 64;
constexpr int kLastLineStyle = 8;

// Check boxes and radio groups borrow the record of an object.
struct StoredControl : ChoiceControl {
  ObjectKind Kind = ObjectKind::CheckBox;
  int Width = 0;
  int Height = 0;
  bool Checked = false;
  int ChosenIndex = 0;
  int ColorVar = 0;
  int ButtonCount = 0;
  int Columns = 0;
};

// One function serves both directions, so the order of these calls is the record. The reserved
// runs line it up with the record of an object: WindowNo starts at byte 57, where an object has
// DiagramWindow, and HideVar at byte 80 in both. A new field has to come out of a reserved run,
// because ReadObjectList takes controls and objects at one size.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, StoredControl>& control) {
  stream.Byte(control.Kind);
  stream.Int16(control.FontSize);
  stream.Int16(control.ChosenIndex);
  stream.Int16(control.Bounds.Left);
  stream.Int16(control.Bounds.Top);
  stream.Int16(control.Width);
  stream.Int16(control.Height);
  stream.Int32(control.FontColor);
  stream.Int32(control.BackColor);
  stream.Reserved(2);
  stream.Int16(control.ColorVar);
  stream.Int16(control.ButtonCount);
  stream.Int16(control.Columns);
  stream.Reserved(24);
  stream.Byte(control.FontStyle);
  stream.Reserved(2);
  stream.Byte(control.ExecuteOnChange);
  stream.Int16(control.WindowNo);
  stream.Reserved(20);
  stream.Byte(control.Checked);
  stream.Int16(control.HideVar);
  stream.Byte(control.Hidden);
  for (auto& number : control.PositionVar) stream.Int16(number);
  stream.Reserved(24);
}

void WriteTerminatedText(ByteWriter& file, const std::string& text) { file.LongString(text + '\0'); }

std::string ReadTerminatedText(ByteReader& file) {
  std::string text;
  file.LongString(text);
  return text.substr(0, text.find('\0'));
}

StoredControl StoredFormOf(const ChoiceControl& control, ObjectKind kind) {
  return {control, kind, control.Bounds.Width(), control.Bounds.Height()};
}

void WriteCheckBox(ByteWriter& file, const CheckBoxRec& box) {
  StoredControl stored = StoredFormOf(box, ObjectKind::CheckBox);
  stored.Checked = box.Checked;
  Transfer(file, stored);
  for (const std::string* text : {&box.Caption, &box.UncheckedStatements, &box.CheckedStatements}) {
    WriteTerminatedText(file, *text);
  }
}

void WriteRadioGroup(ByteWriter& file, const RadioGroupRec& group) {
  StoredControl stored = StoredFormOf(group, ObjectKind::RadioGroup);
  stored.ChosenIndex = group.ChosenIndex;
  stored.ColorVar = group.ColorVar;
  stored.ButtonCount = static_cast<int>(group.Buttons.size());
  stored.Columns = group.Columns;
  Transfer(file, stored);
  WriteTerminatedText(file, group.Caption);
  file.Int32(stored.ButtonCount);
  for (const RadioButtonRec& button : group.Buttons) {
    WriteTerminatedText(file, button.Caption);
    WriteTerminatedText(file, button.Statements);
  }
}

void WriteObject(WriteContext& context, const DiagramObject& item);

void WriteMembers(WriteContext& context, const DiagramObject& group) {
  // Counts the members, the GroupEnd record and one for each text, however many records the text
  // fills. With 3 members and 2 texts this is 6; the reader has 2 left after GroupEnd and reads
  // that many texts.
  context.File.Int16(group.Members.size() + 1 + group.MemberTexts.size());
  for (const DiagramObject& member : group.Members) WriteObject(context, member);
  WriteObject(context, {{.Kind = ObjectKind::GroupEnd, .Bounds = group.GroupBounds}});
  for (const DiagramTextRec& text : group.MemberTexts) WriteTextItem(context.File, text);
}

void WriteObject(WriteContext& context, const DiagramObject& item) {
  StoredObject stored{.Object = item.Object, .HasMembers = item.IsGroup && !context.OlderFormat};
  // Plot numbers count from 1: with 3 plots, 3 is kept and 4 becomes 0.
  if (stored.Object.ShownPlotNo > std::ssize(g_plots.PlotList)) stored.Object.ShownPlotNo = 0;
  context.File.Raw(Encode(stored), kObjectSize.In(context.OlderFormat));
  if (stored.HasMembers) WriteMembers(context, item);
  if (item.Object.Kind == ObjectKind::Picture) context.File.LongString(item.Object.Picture);
  if (item.Object.Kind == ObjectKind::FormattedText) context.File.LongString(item.RichText);
}

class ObjectReader {
 public:
  explicit ObjectReader(ReadContext& context)
      : context_(context), file_(context.File), size_(kObjectSize.In(context.Before(kLongRecordsVersion))) {}

  // The diagram's own list reads as the members of a group.
  void ReadObjectList(DiagramObject& group, int depth) {
    int remaining = file_.ReadInt16();
    // The diagram's own list is depth 0 and each group adds one, so depth 65 is rejected, which
    // bounds the recursion on a damaged file.
    if (depth > kDeepestGroup) file_.Reject();
    // Kinds are compared by their order in the enumeration. A record past the last kind of its
    // version is passed over but still uses up one of the count.
    const ObjectKind last_kind = context_.Before(7126) ? ObjectKind::EmptyPicture : ObjectKind::RadioGroup;

    while (remaining-- > 0) {
      const std::string_view image = file_.ReadRaw(size_);
      if (!file_.Ok()) return;
      // Kind leads both record forms, so it can be looked at before a decoder is chosen.
      const auto kind = static_cast<ObjectKind>(image[0]);
      if (kind > last_kind) continue;
      if (kind == ObjectKind::CheckBox) {
        ReadCheckBox(DecodeControl(image));
      } else if (kind == ObjectKind::RadioGroup) {
        ReadRadioGroup(DecodeControl(image));
      } else if (kind != ObjectKind::GroupEnd) {
        ReadObject(DecodeObject(image), group.Members, depth);
      } else if (context_.From(6120)) {
        group.GroupBounds = DecodeObject(image).Object.Bounds;
        for (; remaining > 0 && file_.Ok(); --remaining)
          group.MemberTexts.push_back(ReadTextItem(context_, ReadItem(context_)));
      }
    }
  }

 private:
  // Takes what follows the record in the order WriteObject used: members, picture, rich text. The
  // payload is read even for an item that is then dropped, because the next record starts behind
  // it.
  void ReadObject(StoredObject stored, std::vector<DiagramObject>& list, int depth) {
    UpgradeDiagramObject(stored, context_.Version);
    DiagramObject item{.Object = std::move(stored.Object), .IsGroup = stored.HasMembers};
    PlotObjectRec& object = item.Object;
    if (object.ShownPlotNo > std::ssize(g_plots.PlotList)) object.ShownPlotNo = 0;
    if (item.IsGroup) ReadObjectList(item, depth + 1);
    if (object.Kind == ObjectKind::Picture) object.Picture = ReadPayload();
    if (object.Kind == ObjectKind::FormattedText) item.RichText = ReadPayload();
    if (!file_.Ok()) return;

    // The report is stored as a formatted text of window -999; it moves to g_report and does not
    // join the list.
    if (object.Kind == ObjectKind::FormattedText && object.DiagramWindow == kReportWindow) {
      g_report.RichText = std::move(item.RichText);
      CollectReportVariables();
    } else if (CanBeDrawn(item)) {
      list.push_back(std::move(item));
    }
  }

  // Drops a line whose style lies outside 1 to 8 and a picture without bytes, unless that picture
  // is a group. Other kinds pass.
  static bool CanBeDrawn(const DiagramObject& item) {
    const PlotObjectRec& object = item.Object;
    if (object.Kind == ObjectKind::Line) return object.LineStyle >= 1 && object.LineStyle <= kLastLineStyle;
    return object.Kind != ObjectKind::Picture || !object.Picture.empty() || item.IsGroup;
  }

  // A negative length counts as 0; as an unsigned size it would be huge.
  std::string_view ReadPayload() { return file_.ReadRaw(std::max(file_.ReadInt32(), 0)); }

  std::string ReadStatements() {
    return ConvertSeparators(ReadTerminatedText(file_), context_.DocumentDecimalSeparator);
  }

  // Builds a control from two places: the fixed record in image and the caption behind it in the
  // file. The caption comes first there, so this has to run before statements or buttons are read.
  StoredControl DecodeControl(std::string_view image) {
    StoredControl control;
    ByteReader reader(image);
    Transfer(reader, control);
    control.Bounds.Right = control.Bounds.Left + control.Width;
    control.Bounds.Bottom = control.Bounds.Top + control.Height;
    control.WindowNo = ExistingWindowNo(g_diagram, control.WindowNo);
    control.Caption = ReadTerminatedText(file_);
    return control;
  }

  void ReadCheckBox(const StoredControl& stored) {
    CheckBoxRec box{stored, stored.Checked && context_.From(7809)};
    box.UncheckedStatements = ReadStatements();
    box.CheckedStatements = ReadStatements();
    if (file_.Ok()) g_diagram.CheckBoxList.push_back(std::move(box));
  }

  void ReadRadioGroup(const StoredControl& stored) {
    RadioGroupRec group{stored, {}, stored.ChosenIndex, stored.Columns, stored.ColorVar};
    const int count = file_.ReadInt32();
    // Each button needs at least two length fields of 4 bytes, so a count of 1000 asks for 8000
    // bytes. The test comes before the resize, which would otherwise trust a damaged count.
    if (!file_.CanHold(count, 2 * sizeof(int32_t))) return;
    group.Buttons.resize(count);
    for (RadioButtonRec& button : group.Buttons) {
      button.Caption = ReadTerminatedText(file_);
      button.Statements = ReadStatements();
    }
    if (group.ChosenIndex < 0 || group.ChosenIndex >= count) group.ChosenIndex = 0;
    if (file_.Ok()) g_diagram.RadioGroupList.push_back(std::move(group));
  }

  ReadContext& context_;
  ByteReader& file_;
  const size_t size_;
};

}  // namespace

void WriteDiagramObjectsSection(WriteContext& context) {
  // The report takes one record even when it is empty. With 5 objects, 2 check boxes and 1 radio
  // group the count is 5 + 1 + 2 + 1 = 9.
  const size_t extras = 1 + g_diagram.CheckBoxList.size() + g_diagram.RadioGroupList.size();
  context.File.Int16(g_diagram.ObjectList.size() + (context.OlderFormat ? 0 : extras));
  for (const DiagramObject& object : g_diagram.ObjectList) WriteObject(context, object);
  if (context.OlderFormat) return;

  const PlotObjectRec report{
      .Kind = ObjectKind::FormattedText, .DiagramWindow = kReportWindow, .LineStyle = 0, .FillColor = 0};
  WriteObject(context, {report, g_report.RichText});
  for (const CheckBoxRec& box : g_diagram.CheckBoxList) WriteCheckBox(context.File, box);
  for (const RadioGroupRec& group : g_diagram.RadioGroupList) WriteRadioGroup(context.File, group);
}

void ReadDiagramObjectsSection(ReadContext& context) {
  g_diagram.CheckBoxList.clear();
  g_diagram.RadioGroupList.clear();
  // A temporary group collects the top level, and only its members are kept. Before version 4430
  // nothing is read and the list ends up empty.
  DiagramObject all;
  if (context.From(4430)) ObjectReader(context).ReadObjectList(all, 0);
  g_diagram.ObjectList = std::move(all.Members);
}

}  // namespace zor
