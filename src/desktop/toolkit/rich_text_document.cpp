#include "desktop/toolkit/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kSymbolFace = "Symbol";

QColor ColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
uint32_t BgrOf(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

QTextCharFormat CharFormatOf(const TextStyle& style) {
  QTextCharFormat format;
  if (!style.FontName.empty() && !EqualsNoCase(style.FontName, kSymbolFace)) {
    format.setFontFamilies({ToQString(style.FontName)});
  }
  if (style.HalfPoints > 0) format.setFontPointSize(style.HalfPoints / 2.0);
  format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(style.Italic);
  format.setFontUnderline(style.Underline);
  format.setFontStrikeOut(style.StrikeOut);
  format.setVerticalAlignment(style.Script == TextScript::Subscript     ? QTextCharFormat::AlignSubScript
                              : style.Script == TextScript::Superscript ? QTextCharFormat::AlignSuperScript
                                                                        : QTextCharFormat::AlignNormal);
  if (style.Color) format.setForeground(ColorOf(*style.Color));
  if (style.Background) format.setBackground(ColorOf(*style.Background));
  return format;
}

TextStyle StyleOf(const QTextCharFormat& format, Qt::Alignment alignment) {
  TextStyle style;
  if (const QStringList families = format.fontFamilies().toStringList(); !families.empty()) {
    style.FontName = ToEngineText(families.front());
  }
  if (format.fontPointSize() > 0) style.HalfPoints = qRound(format.fontPointSize() * 2);
  style.Bold = format.fontWeight() >= QFont::Bold;
  style.Italic = format.fontItalic();
  style.Underline = format.fontUnderline();
  style.StrikeOut = format.fontStrikeOut();
  if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) style.Script = TextScript::Subscript;
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) style.Script = TextScript::Superscript;
  if (format.hasProperty(QTextFormat::ForegroundBrush)) style.Color = BgrOf(format.foreground().color());
  if (format.hasProperty(QTextFormat::BackgroundBrush)) style.Background = BgrOf(format.background().color());
  if (alignment & Qt::AlignHCenter) style.Alignment = TextAlignment::Center;
  if (alignment & Qt::AlignRight) style.Alignment = TextAlignment::Right;
  return style;
}

Qt::Alignment AlignmentOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return Qt::AlignHCenter;
    case TextAlignment::Right:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

void Append(std::vector<TextRun>& runs, std::string text, const TextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().Style == style) {
    runs.back().Text += text;
  } else {
    runs.push_back({std::move(text), style});
  }
}

}  // namespace

void LoadRuns(QTextDocument& document, const std::vector<TextRun>& runs) {
  document.clear();
  QTextCursor cursor(&document);
  bool first_paragraph = true;
  for (const TextRun& run : runs) {
    const QTextCharFormat format = CharFormatOf(run.Style);
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(AlignmentOf(run.Style.Alignment));
    if (first_paragraph) cursor.setBlockFormat(block);
    first_paragraph = false;
    const bool symbol = EqualsNoCase(run.Style.FontName, kSymbolFace);
    std::string_view text = run.Text;
    while (!text.empty()) {
      const size_t end = text.find(kLineEnd);
      const std::string_view part = text.substr(0, end);
      cursor.insertText(symbol ? SymbolToUnicode(part) : ToQString(part), format);
      if (end == text.npos) break;
      cursor.insertBlock(block, format);
      text.remove_prefix(end + kLineEnd.size());
    }
  }
  document.setModified(false);
}

std::vector<TextRun> RunsOf(const QTextDocument& document) {
  std::vector<TextRun> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const Qt::Alignment alignment = block.blockFormat().alignment();
    TextStyle last = StyleOf(block.charFormat(), alignment);
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      if (!piece.isValid() || piece.charFormat().isImageFormat()) continue;
      last = StyleOf(piece.charFormat(), alignment);
      Append(runs, ToEngineText(piece.text()), last);
    }
    if (block.next().isValid()) Append(runs, std::string(kLineEnd), last);
  }
  return runs;
}

}  // namespace zor
