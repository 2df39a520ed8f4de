/*
 * Edits a formatted-text object in place on the canvas, and builds the menu of fonts, styles,
 * sizes, colours and tabs for a text control. Opening an object loads its stored rich text into
 * the control; from then on each change is written straight back to the object, and closing writes
 * once more if anything was modified. The id of the open object ties these steps together: it is 0
 * while nothing is edited, and a store looks the object up by it. The menu's functions need only a
 * QTextEdit, so they serve other text controls as well as this editor.
 */
#include "desktop/diagram/formatted_text_editor.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include "desktop/diagram/insert_variable_dialog.h"
#include "desktop/toolkit/rich_text_document.h"
#include "desktop/toolkit/tabs_dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

constexpr int kInset = 5;

// The faces that the menu offers; "Default" is the editor's own.
constexpr const char* kFaces[] = {"Default",          "MS Sans Serif",     "Arial",
                                  "Times New Roman",  "Courier New",       "MS LineDraw",
                                  "Century SchoolBk", "Bookman Old Style", "Symbol"};
constexpr int kSizes[] = {8, 10, 12, 14, 16, 18};

// Color is written 0xRRGGBB with no alpha; QColor::fromRgb ignores the alpha byte, so the colours
// come out opaque.
struct NamedColor {
  const char* Name;
  QRgb Color;
};
// "Teal" stands between Gray and White and colours as its name says.
constexpr NamedColor kColors[] = {{"Black", 0x000000}, {"Red", 0xFF0000},  {"Green", 0x008000},
                                  {"Blue", 0x0000FF},  {"Gray", 0x808080}, {"Teal", 0x008080},
                                  {"White", 0xFFFFFF}};

QIcon Swatch(QRgb color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(QColor::fromRgb(color));
  return QIcon(pixmap);
}

// Only the property set in the format is merged, so a new face leaves size, weight and colour
// alone, across a mixed selection too.
void SetFont(QTextEdit& control, const QString& family) {
  QTextCharFormat format;
  format.setFontFamilies({family == kFaces[0] ? control.font().family() : family});
  control.mergeCurrentCharFormat(format);
}

void SetSize(QTextEdit& control, qreal points) {
  QTextCharFormat format;
  // Qt takes only sizes above 0, so "Smaller" on 1-point text stays at 1.
  format.setFontPointSize(std::max<qreal>(points, 1));
  control.mergeCurrentCharFormat(format);
}

// Text without a size of its own reports 0 and starts from the control's font: at 10 points
// "Larger" gives 11. The size at the cursor decides for the whole selection, which ends up in one
// size.
void StepSize(QTextEdit& control, int by) {
  const qreal size = control.textCursor().charFormat().fontPointSize();
  SetSize(control, (size > 0 ? size : control.font().pointSizeF()) + by);
}

// Either script on text that is raised or lowered makes it ordinary again.
void ToggleScript(QTextEdit& control, QTextCharFormat::VerticalAlignment script) {
  QTextCharFormat format;
  const QTextCharFormat::VerticalAlignment current = control.textCursor().charFormat().verticalAlignment();
  const bool scripted =
      current == QTextCharFormat::AlignSuperScript || current == QTextCharFormat::AlignSubScript;
  format.setVerticalAlignment(scripted ? QTextCharFormat::AlignNormal : script);
  control.mergeCurrentCharFormat(format);
}

void SetColor(QTextEdit& control, QRgb color) {
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(color));
  control.mergeCurrentCharFormat(format);
}

// The variable goes in as a code that the text shows as its name, value or units.
void InsertVariable(QTextEdit& control) {
  TInsertVarintoRTFDlg dialog;
  if (!dialog.ShowModal()) return;
  const VariableRec* variable = MainModule().Variables.Find(dialog.VariableNumber());
  if (!variable) return;
  // Takes the place of the selected text, if there is any.
  control.insertPlainText(ToQString(InsertionCode(dialog.InsertionType(), variable->Name)));
}

}  // namespace

FormattedTextEditor::FormattedTextEditor(QWidget* canvas, std::function<void()> properties)
    : QTextEdit(canvas), properties_(std::move(properties)) {
  setObjectName("FormattedText");
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  hide();
  // What is typed is kept at once, so that a save while the editor is open takes it too.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    // While Open loads a text object_ is still 0, so the loading itself is not stored as an edit.
    if (object_ != 0 && document()->isModified()) Store();
  });
}

// Does nothing when the object no longer exists. The modified flag stays set, so Close stores
// again.
void FormattedTextEditor::Store() {
  DiagramObject* item = FindObject(g_diagram, object_);
  if (!item) return;
  item->RichText = WriteRichText(RichTextOf(*document()));
  MarkDocumentChanged();
}

void FormattedTextEditor::Open(DiagramObject& item) {
  // Opening the object that is already being edited keeps its cursor and undo history.
  if (object_ == item.Id && isVisible()) return;
  // The previous object's text must be stored before the document is filled with the new one.
  Close();
  SetRichText(*document(), ReadRichText(item.RichText));
  object_ = item.Id;
  // Without this, closing an untouched text would store it and mark the document changed.
  document()->setModified(false);
  // Undo must not go back past the loaded text.
  document()->clearUndoRedoStacks();
  Place(item.Object.Bounds);
  show();
  setFocus();
}

void FormattedTextEditor::Close() {
  if (object_ == 0) return;
  // Store finds its object through object_, so it has to run before the id is cleared.
  if (document()->isModified()) Store();
  object_ = 0;
  hide();
}

// Right and Bottom lie one past the last pixel, while this QRect constructor includes its corner.
// Left 10 and Right 110 cover pixels 10 to 109; the inset leaves 15 to 104, 90 wide.
void FormattedTextEditor::Place(const SmallRectRec& bounds) {
  const QRect rect =
      QRect(QPoint(bounds.Left, bounds.Top), QPoint(bounds.Right - 1, bounds.Bottom - 1)).normalized();
  setGeometry(rect.adjusted(kInset, kInset, -kInset, -kInset));
}

void FormattedTextEditor::contextMenuEvent(QContextMenuEvent* event) {
  PopUpFormattedTextMenu(*this, event->globalPos(), properties_);
}

void FormattedTextEditor::FillMenu(QMenu& menu) { FillFormattedTextMenu(menu, *this, properties_); }

void PopUpFormattedTextMenu(QTextEdit& control, QPoint screen_point, std::function<void()> properties) {
  // popup returns at once, so the menu lives on the heap and deletes itself when closed.
  auto* menu = new QMenu(&control);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  FillFormattedTextMenu(*menu, control, std::move(properties));
  menu->popup(screen_point);
}

// Ticks and enabled states are read once, here, so a menu has to be filled afresh each time it
// opens. The actions keep a pointer to the control, which must outlive them.
void FillFormattedTextMenu(QMenu& menu, QTextEdit& control, std::function<void()> properties) {
  QTextEdit* const edit = &control;
  const QTextCharFormat format = control.textCursor().charFormat();
  const bool selected = control.textCursor().hasSelection();
  QAction* properties_item = menu.addAction("Properties", [properties] { properties(); });
  // Calling an empty std::function throws, so the item is disabled without a handler.
  properties_item->setEnabled(static_cast<bool>(properties));
  menu.addAction("Insert Variable", [edit] { InsertVariable(*edit); });
  menu.addSeparator();
  menu.addAction("Cut", edit, &QTextEdit::cut)->setEnabled(selected);
  menu.addAction("Copy", edit, &QTextEdit::copy)->setEnabled(selected);
  menu.addAction("Paste", edit, &QTextEdit::paste);
  menu.addAction("Undo", edit, &QTextEdit::undo)->setEnabled(control.document()->isUndoAvailable());
  menu.addSeparator();

  QMenu* faces = menu.addMenu("Font");
  const QStringList families = format.fontFamilies().toStringList();
  for (const char* face : kFaces) {
    QAction* action = faces->addAction(face, [edit, face] { SetFont(*edit, face); });
    action->setCheckable(true);
    // "Default" is never ticked, and text without a family of its own ticks no face.
    action->setChecked(face != kFaces[0] && !families.isEmpty() &&
                       families.first().compare(face, Qt::CaseInsensitive) == 0);
  }

  QMenu* style = menu.addMenu("Style");
  const struct {
    const char* Caption;
    bool On;
    std::function<void(bool)> Apply;
  } switches[] = {
      {"Bold", format.fontWeight() >= QFont::Bold,
       [edit](bool on) { edit->setFontWeight(on ? QFont::Bold : QFont::Normal); }},
      {"Italic", format.fontItalic(), [edit](bool on) { edit->setFontItalic(on); }},
      {"Underline", format.fontUnderline(), [edit](bool on) { edit->setFontUnderline(on); }},
  };
  for (const auto& item : switches) {
    QAction* action = style->addAction(item.Caption);
    action->setCheckable(true);
    // Set before connecting; otherwise filling the menu over bold text would fire toggled and
    // apply bold to the whole selection.
    action->setChecked(item.On);
    QObject::connect(action, &QAction::toggled, edit, item.Apply);
  }
  style->addAction("Subscript", [edit] { ToggleScript(*edit, QTextCharFormat::AlignSubScript); });
  style->addAction("Superscript", [edit] { ToggleScript(*edit, QTextCharFormat::AlignSuperScript); });

  QMenu* sizes = menu.addMenu("Size");
  // Rounded to match the whole sizes offered: 11.6 ticks 12, while 11 ticks none.
  const int current =
      qRound(format.fontPointSize() > 0 ? format.fontPointSize() : control.font().pointSizeF());
  for (const int size : kSizes) {
    QAction* action = sizes->addAction(QString::number(size), [edit, size] { SetSize(*edit, size); });
    action->setCheckable(true);
    action->setChecked(size == current);
  }
  sizes->addAction("Smaller", [edit] { StepSize(*edit, -1); });
  sizes->addAction("Larger", [edit] { StepSize(*edit, 1); });

  QMenu* colors = menu.addMenu("Color");
  for (const NamedColor& color : kColors)
    colors->addAction(Swatch(color.Color), color.Name, [edit, color] { SetColor(*edit, color.Color); });

  menu.addAction("Tabs", [edit] {
    TSetTabsDlg dialog(edit);
    dialog.ShowModal();
  });
}

}  // namespace zor
