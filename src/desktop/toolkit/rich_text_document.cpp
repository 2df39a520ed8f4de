#include "desktop/toolkit/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <utility>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Qt::Alignment ToQtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return Qt::AlignHCenter;
    case TextAlignment::Right:
      return Qt::AlignRight;
    case TextAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

TextAlignment FromQtAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return TextAlignment::Center;
  if (alignment & Qt::AlignRight) return TextAlignment::Right;
  return TextAlignment::Left;
}

QTextBlockFormat BlockFormat(const TextStyle& style) {
  QTextBlockFormat format;
  format.setAlignment(ToQtAlignment(style.Alignment));
  QList<QTextOption::Tab> tabs;
  for (const int twips : style.TabStops)
    tabs.append(QTextOption::Tab(twips / kTwipsPerPixel, QTextOption::LeftTab));
  format.setTabPositions(tabs);
  return format;
}

QTextCharFormat CharFormat(const TextStyle& style) {
  QTextCharFormat format;
  if (!style.FontName.empty()) format.setFontFamilies({ToQString(style.FontName)});
  if (style.HalfPoints > 0) format.setFontPointSize(style.HalfPoints / 2.0);
  format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(style.Italic);
  format.setFontUnderline(style.Underline);
  format.setFontStrikeOut(style.StrikeOut);
  format.setVerticalAlignment(style.Script == TextScript::Subscript     ? QTextCharFormat::AlignSubScript
                              : style.Script == TextScript::Superscript ? QTextCharFormat::AlignSuperScript
                                                                        : QTextCharFormat::AlignNormal);
  if (style.Color) format.setForeground(ToQColor(*style.Color));
  if (style.Background) format.setBackground(ToQColor(*style.Background));
  return format;
}

TextStyle StyleOf(const QTextBlockFormat& block, const QTextCharFormat& format) {
  TextStyle style;
  style.Alignment = FromQtAlignment(block.alignment());
  for (const QTextOption::Tab& tab : block.tabPositions())
    style.TabStops.push_back(static_cast<int>(std::lround(tab.position * kTwipsPerPixel)));
  if (format.hasProperty(QTextFormat::FontFamilies) && !format.fontFamilies().toStringList().isEmpty())
    style.FontName = ToEngineText(format.fontFamilies().toStringList().first());
  if (format.hasProperty(QTextFormat::FontPointSize))
    style.HalfPoints = static_cast<int>(std::lround(format.fontPointSize() * 2));
  style.Bold = format.fontWeight() >= QFont::Bold;
  style.Italic = format.fontItalic();
  style.Underline = format.fontUnderline();
  style.StrikeOut = format.fontStrikeOut();
  if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) style.Script = TextScript::Subscript;
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) style.Script = TextScript::Superscript;
  if (format.hasProperty(QTextFormat::ForegroundBrush)) style.Color = ToColorRef(format.foreground().color());
  if (format.hasProperty(QTextFormat::BackgroundBrush))
    style.Background = ToColorRef(format.background().color());
  return style;
}

}  // namespace

void SetRichText(QTextDocument& document, const std::vector<TextRun>& runs) {
  document.clear();
  QTextCursor cursor(&document);
  // A paragraph takes its alignment and tabs from the run in which it begins.
  bool block_begins = true;
  for (const TextRun& run : runs) {
    const QTextCharFormat format = CharFormat(run.Style);
    std::string_view text = run.Text;
    while (!text.empty()) {
      if (std::exchange(block_begins, false)) cursor.setBlockFormat(BlockFormat(run.Style));
      const size_t end = text.find(kLineEnd);
      cursor.insertText(ToQString(text.substr(0, end)), format);
      if (end == std::string_view::npos) break;
      cursor.insertBlock(BlockFormat(run.Style), format);
      block_begins = true;
      text.remove_prefix(end + kLineEnd.size());
    }
  }
}

std::vector<TextRun> RichTextOf(const QTextDocument& document) {
  std::vector<TextRun> runs;
  const auto add = [&](std::string text, const TextStyle& style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().Style == style) {
      runs.back().Text += text;
    } else {
      runs.push_back({std::move(text), style});
    }
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    TextStyle last_style = StyleOf(block.blockFormat(), block.charFormat());
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      last_style = StyleOf(block.blockFormat(), piece.charFormat());
      add(ToEngineText(piece.text()), last_style);
    }
    if (block.next().isValid()) add(std::string(kLineEnd), last_style);
  }
  return runs;
}

}  // namespace zor
