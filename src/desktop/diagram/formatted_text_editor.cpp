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
    if (object_ != 0 && document()->isModified()) Store();
  });
}

void FormattedTextEditor::Store() {
  DiagramObject* item = FindObject(g_diagram, object_);
  if (!item) return;
  item->RichText = WriteRichText(RichTextOf(*document()));
  MarkDocumentChanged();
}

void FormattedTextEditor::Open(DiagramObject& item) {
  if (object_ == item.Id && isVisible()) return;
  Close();
  SetRichText(*document(), ReadRichText(item.RichText));
  object_ = item.Id;
  document()->setModified(false);
  Place(item.Object.Bounds);
  show();
  setFocus();
}

void FormattedTextEditor::Close() {
  if (object_ == 0) return;
  if (document()->isModified()) Store();
  object_ = 0;
  hide();
}

void FormattedTextEditor::Place(const SmallRectRec& bounds) {
  const QRect rect =
      QRect(QPoint(bounds.Left, bounds.Top), QPoint(bounds.Right - 1, bounds.Bottom - 1)).normalized();
  setGeometry(rect.adjusted(kInset, kInset, -kInset, -kInset));
}

void FormattedTextEditor::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  FillMenu(menu);
  menu.exec(event->globalPos());
}

void FormattedTextEditor::FillMenu(QMenu& menu) {
  const QTextCharFormat format = textCursor().charFormat();
  menu.addAction("Properties", [this] { properties_(); });
  menu.addAction("Insert Variable", [this] { InsertVariable(); });
  menu.addSeparator();
  menu.addAction("Cut", this, &QTextEdit::cut);
  menu.addAction("Copy", this, &QTextEdit::copy);
  menu.addAction("Paste", this, &QTextEdit::paste);
  menu.addAction("Undo", this, &QTextEdit::undo);
  menu.addSeparator();

  QMenu* faces = menu.addMenu("Font");
  const QStringList families = format.fontFamilies().toStringList();
  for (const char* face : kFaces) {
    QAction* action = faces->addAction(face, [this, face] { SetFont(face); });
    action->setCheckable(true);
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
       [this](bool on) { setFontWeight(on ? QFont::Bold : QFont::Normal); }},
      {"Italic", format.fontItalic(), [this](bool on) { setFontItalic(on); }},
      {"Underline", format.fontUnderline(), [this](bool on) { setFontUnderline(on); }},
  };
  for (const auto& item : switches) {
    QAction* action = style->addAction(item.Caption);
    action->setCheckable(true);
    action->setChecked(item.On);
    connect(action, &QAction::toggled, this, item.Apply);
  }
  style->addAction("Subscript", [this] { ToggleScript(QTextCharFormat::AlignSubScript); });
  style->addAction("Superscript", [this] { ToggleScript(QTextCharFormat::AlignSuperScript); });

  QMenu* sizes = menu.addMenu("Size");
  const int current = qRound(format.fontPointSize() > 0 ? format.fontPointSize() : font().pointSizeF());
  for (const int size : kSizes) {
    QAction* action = sizes->addAction(QString::number(size), [this, size] { SetSize(size); });
    action->setCheckable(true);
    action->setChecked(size == current);
  }
  sizes->addAction("Smaller", [this] { StepSize(-1); });
  sizes->addAction("Larger", [this] { StepSize(1); });

  QMenu* colors = menu.addMenu("Color");
  for (const NamedColor& color : kColors)
    colors->addAction(Swatch(color.Color), color.Name, [this, color] { SetColor(color.Color); });

  menu.addAction("Tabs", [this] {
    TSetTabsDlg dialog(this);
    dialog.ShowModal();
  });
}

void FormattedTextEditor::SetFont(const QString& family) {
  QTextCharFormat format;
  format.setFontFamilies({family == kFaces[0] ? font().family() : family});
  mergeCurrentCharFormat(format);
}

void FormattedTextEditor::SetSize(qreal points) {
  QTextCharFormat format;
  format.setFontPointSize(std::max<qreal>(points, 1));
  mergeCurrentCharFormat(format);
}

void FormattedTextEditor::StepSize(int by) {
  const qreal size = textCursor().charFormat().fontPointSize();
  SetSize((size > 0 ? size : font().pointSizeF()) + by);
}

// The same script again makes the text ordinary.
void FormattedTextEditor::ToggleScript(QTextCharFormat::VerticalAlignment script) {
  QTextCharFormat format;
  const bool same = textCursor().charFormat().verticalAlignment() == script;
  format.setVerticalAlignment(same ? QTextCharFormat::AlignNormal : script);
  mergeCurrentCharFormat(format);
}

void FormattedTextEditor::SetColor(QRgb color) {
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(color));
  mergeCurrentCharFormat(format);
}

// The variable goes in as a code that the text shows as its name, value or units.
void FormattedTextEditor::InsertVariable() {
  TInsertVarintoRTFDlg dialog;
  if (!dialog.ShowModal()) return;
  const VariableRec* variable = MainModule().Variables.Find(dialog.VariableNumber());
  if (!variable) return;
  insertPlainText(ToQString("#" + std::to_string(dialog.InsertionType()) + variable->Name + " "));
}

}  // namespace zor
