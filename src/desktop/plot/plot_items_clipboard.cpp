// The Plot window's Edit commands: its items copied, cut and pasted in the window's own forms, the plot
// copied as a picture, a picture pasted as an object, Undo and Select All.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/documents/drawing/plot_clipboard.h"

namespace zor {
namespace {

// Added to all four edges, and only when LastCopiedPlot names the shown plot. In any other plot
// the items keep the place they had.
constexpr int kPasteOffset = 10;   // into the plot it came from, so that the copy shows beside it
constexpr int kPicturePlace = 20;  // a pasted picture's left and top

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Missing clipboard data, a missing type and empty data all give an empty string, so callers need
// only one test.
std::string ClipboardBytes(const QMimeData* data, const char* type) {
  if (!data || !data->hasFormat(type)) return {};
  const QByteArray bytes = data->data(type);
  return std::string(bytes.constData(), bytes.size());
}

// The enhanced metafile that the clipboard holds under any of its names.
std::string ClipboardMetafile(const QMimeData* data) {
  // The names are tried in the order of the list. One that is announced but yields no bytes is
  // passed over for the next.
  for (const char* type : kMetafileMimeTypes)
    if (std::string bytes = ClipboardBytes(data, type); !bytes.empty()) return bytes;
  return {};
}

bool HasMetafile(const QMimeData* data) {
  // Asks only which formats are announced and fetches no bytes, so true does not promise that
  // ClipboardMetafile will find any.
  return data &&
         std::ranges::any_of(kMetafileMimeTypes, [&](const char* type) { return data->hasFormat(type); });
}

// Puts the items on the clipboard in place of what it held; nothing when there are none.
void WriteItems(const std::vector<const PlotTextRec*>& texts,
                const std::vector<const PlotObjectRec*>& objects) {
  const PlotClipStreams streams = WritePlotItems(texts, objects);
  if (streams.Texts.empty() && streams.All.empty()) return;
  // Both forms go into one object because each setMimeData replaces the whole contents. The
  // clipboard takes ownership of it, so it is not deleted here.
  auto* data = new QMimeData;
  if (!streams.Texts.empty()) data->setData(kPlotTextsMimeType, Bytes(streams.Texts));
  if (!streams.All.empty()) data->setData(kPlotObjectsMimeType, Bytes(streams.All));
  QGuiApplication::clipboard()->setMimeData(data);
}

QString Plural(QString caption, bool several) { return several ? caption + "s" : caption; }

}  // namespace

void TPlotForm::CopyToClip() {
  MPRRec* plot = Shown();
  if (!plot) return;
  // Noted before the two ways part, since pasting compares it with the shown plot whether items or
  // the whole plot were copied.
  SetLastCopiedPlot(g_plots.ShownPlot);
  if (ToolBarShown() && zor::NTextItemsSelected(*plot) + zor::NObjectItemsSelected(*plot) > 0) {
    std::vector<const PlotTextRec*> texts;
    for (const PlotTextRec& text : plot->Texts)
      if (text.Selected) texts.push_back(&text);
    // Copies of the objects, so that unlocking them leaves those in the plot locked.
    std::vector<PlotObjectRec> unlocked;
    for (const PlotObjectRec& object : plot->Objects) {
      if (!object.Selected) continue;
      unlocked.push_back(object);
      unlocked.back().Locked = false;
    }
    std::vector<const PlotObjectRec*> objects;
    // The pointers are taken only once the vector is complete: a push_back can move its elements,
    // and pointers taken earlier would dangle.
    for (const PlotObjectRec& object : unlocked) objects.push_back(&object);
    WriteItems(texts, objects);
    return;
  }
  CopyPlotToClipboard(*plot);
  // Only the copy of the whole plot reaches this line and is recorded; a copy of selected items
  // has returned above.
  if (g_mode.MacroRecording)
    TheHost().RecordMacroLine("Copy PlotWindow " + std::to_string(g_plots.ShownPlot));
}

void TPlotForm::CuttoClip() {
  MPRRec* plot = Shown();
  if (!plot) return;
  std::vector<PlotTextRec> texts;
  std::vector<PlotObjectRec> objects;
  // The predicate sees each item once, so one pass both collects the selected items and removes
  // them, in their order. They are copied out because WriteItems needs them after they have left
  // the plot.
  std::erase_if(plot->Texts, [&](const PlotTextRec& text) {
    if (text.Selected) texts.push_back(text);
    return text.Selected;
  });
  std::erase_if(plot->Objects, [&](const PlotObjectRec& object) {
    if (object.Selected) objects.push_back(object);
    return object.Selected;
  });
  // With nothing selected, the clipboard keeps its contents and the document is not marked as
  // changed.
  if (!texts.empty() || !objects.empty()) {
    std::vector<const PlotTextRec*> text_refs;
    for (const PlotTextRec& text : texts) text_refs.push_back(&text);
    // The items go as they were, Locked flags too; Copy is what unlocks the copies.
    std::vector<const PlotObjectRec*> object_refs;
    for (const PlotObjectRec& object : objects) object_refs.push_back(&object);
    WriteItems(text_refs, object_refs);
    MarkDocumentChanged();
  }
  UnselectAll();
  // Erasing objects shifts those behind them, so a remembered index could name another object.
  current_object_ = -1;
  Replot();
}

void TPlotForm::PasteText() {
  MPRRec* plot = Shown();
  if (!plot) return;
  const std::string bytes = ClipboardBytes(QGuiApplication::clipboard()->mimeData(), kPlotTextsMimeType);
  if (!bytes.empty()) {
    // Bytes that cannot be read give no list, and the plot keeps its texts as they were.
    if (std::optional<std::vector<PlotTextRec>> texts = ReadPlotTexts(bytes)) {
      // A text with its left edge at 50 lands at 60 in the plot it came from, and at 50 in
      // another.
      const int offset = LastCopiedPlot() == g_plots.ShownPlot ? kPasteOffset : 0;
      for (PlotTextRec& text : *texts) {
        text.Bounds.Left += offset;
        text.Bounds.Top += offset;
        text.Bounds.Right += offset;
        text.Bounds.Bottom += offset;
        text.Selected = false;
        plot->Texts.push_back(std::move(text));
      }
      // Moving the texts out leaves the list's length unchanged, so it still tells whether
      // something was pasted.
      if (!texts->empty()) MarkDocumentChanged();
    }
  }
  UnselectAll();
  Replot();
}

void TPlotForm::PasteObject() {
  MPRRec* plot = Shown();
  if (!plot) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A metafile goes before the window's own form: drawn objects are read only when no metafile
  // bytes were found.
  if (std::string metafile = ClipboardMetafile(data); !metafile.empty()) {
    QSize size = MetafileSize(metafile);
    if (!size.isEmpty()) {
      const QSize room = PlotArea()->parentWidget()->size();
      // The larger ratio of picture to room decides, so the picture fits both ways and keeps its
      // proportions. One of 1200 by 400 in a room of 600 by 500 gives 2 and 0.8; divided by 2 it
      // becomes 600 by 200. A ratio of 1 or less never enlarges it, and holding Ctrl keeps the
      // full size. The lower bound of 1 prevents a division by zero.
      const double r = std::max(static_cast<double>(size.width()) / std::max(1, room.width()),
                                static_cast<double>(size.height()) / std::max(1, room.height()));
      const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
      if (r > 1 && !ctrl) size = QSize(qRound(size.width() / r), qRound(size.height() / r));
      PlotObjectRec picture{.Kind = ObjectKind::Picture,
                            .Bounds = {kPicturePlace, kPicturePlace, kPicturePlace + size.width(),
                                       kPicturePlace + size.height()},
                            .Picture = std::move(metafile),
                            .PictureScale = 1,
                            .Selected = true};
      plot->Objects.push_back(std::move(picture));
      MarkDocumentChanged();
      // One copied picture is thus pasted only once. The clipboard owns what data points to, so
      // data must not be used after this call.
      QGuiApplication::clipboard()->clear();
    }
  } else if (const std::string bytes = ClipboardBytes(data, kPlotObjectsMimeType); !bytes.empty()) {
    if (std::optional<std::vector<PlotObjectRec>> objects = ReadPlotObjects(bytes)) {
      const int offset = LastCopiedPlot() == g_plots.ShownPlot ? kPasteOffset : 0;
      for (PlotObjectRec& object : *objects) {
        object.ClipToFrame = false;
        object.Selected = false;
        object.Bounds.Left += offset;
        object.Bounds.Top += offset;
        object.Bounds.Right += offset;
        object.Bounds.Bottom += offset;
        plot->Objects.push_back(std::move(object));
      }
      if (!objects->empty()) MarkDocumentChanged();
    }
  }
  UnselectAll();
  Replot();
}

EditState TPlotForm::StateOf(EditOperation operation) const {
  const MPRRec* plot = Shown();
  if (!plot) return {};
  // The two counts choose the captions: three texts and no object give the text caption with an
  // "s" added, while a mixture gives the neutral one.
  const int t = zor::NTextItemsSelected(*plot);
  const int o = zor::NObjectItemsSelected(*plot);
  switch (operation) {
    case EditOperation::Undo:
      return {plot->Undo.Parts != 0};
    case EditOperation::Copy:
      if (t == 0 && o > 0) return {true, Plural(ToQString(MessageText(Msg::MenuCopyObject)), o > 1)};
      if (t > 0 && o > 0) return {true, "&Copy"};
      if (t > 0) return {true, Plural(ToQString(MessageText(Msg::MenuCopyText)), t > 1)};
      // Copy stays enabled without a selection, because it then takes the whole plot. Cut has
      // nothing to take in that case and is disabled.
      return {true, ToQString(MessageText(Msg::MenuCopyPlot))};
    case EditOperation::Cut:
      if (t == 0 && o > 0) return {true, Plural(ToQString(MessageText(Msg::MenuCutObject)), o > 1)};
      if (t > 0 && o > 0) return {true, "Cut"};
      if (t > 0) return {true, Plural(ToQString(MessageText(Msg::MenuCutText)), t > 1)};
      return {false, ToQString(MessageText(Msg::MenuCut))};
    case EditOperation::Paste: {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      EditState state{false, "&Paste"};
      if (data && !g_mode.DistributableMode) {
        if (data->hasFormat(kPlotTextsMimeType)) state = {true, ToQString(MessageText(Msg::MenuPasteText))};
        // Enabled is already true here only if texts were found, so both forms together give the
        // neutral caption and objects alone give their own.
        if (data->hasFormat(kPlotObjectsMimeType))
          state = {true, state.Enabled ? "&Paste" : ToQString(MessageText(Msg::MenuPasteObject))};
      }
      // This stands outside the test of DistributableMode, so a metafile enables Paste in that
      // mode too.
      if (HasMetafile(data)) state = {true, "&Paste"};
      return state;
    }
    case EditOperation::SelectAll:
      return {true};
    default:
      return {};
  }
}

void TPlotForm::Perform(EditOperation operation) {
  MPRRec* plot = Shown();
  if (!plot) return;
  switch (operation) {
    case EditOperation::Undo:
      doUndo();
      break;
    case EditOperation::Copy:
      CopyToClip();
      break;
    case EditOperation::Cut:
    case EditOperation::Delete:
      // Kept for Undo first, as the cut itself is not.
      if (zor::NTextItemsSelected(*plot) + zor::NObjectItemsSelected(*plot) == 0) return;
      // The window keeps one level of undo, so the earlier one is dropped first. Only the kinds
      // that are selected are kept: with two texts and no object, just kTexts. This must come
      // before CuttoClip, which removes the items.
      ClearUndo();
      MakeUndo((zor::NTextItemsSelected(*plot) > 0 ? PlotUndo::kTexts : 0) |
               (zor::NObjectItemsSelected(*plot) > 0 ? PlotUndo::kObjects : 0));
      CuttoClip();
      break;
    case EditOperation::Paste: {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      if (!data) return;
      if (data->hasFormat(kPlotTextsMimeType) || data->hasFormat(kPlotObjectsMimeType)) {
        // Each of the two reads the clipboard for itself and adds nothing when its form is
        // missing, so a mixed copy comes back whole. Texts go first because PasteObject clears the
        // clipboard after it has taken a metafile.
        PasteText();
        PasteObject();
      } else if (HasMetafile(data)) {
        PasteObject();
      }
      break;
    }
    case EditOperation::SelectAll:
      SelectAllText();
      break;
    default:
      break;
  }
}

}  // namespace zor
