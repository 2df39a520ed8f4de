/*
 * Converts between a list of styled runs and a QTextDocument, in both directions. SetRichText()
 * builds the document through BlockFormat(), CharFormat() and InsertPicture(); RichTextOf() reads
 * it back through StyleOf() and PictureOf(), so a change to one side needs its match on the other.
 * Paragraph settings travel in the style of each run, as the stored form has no paragraphs, only
 * line ends in the text. ShowRuns() builds on SetRichText() but then alters the text, so its
 * document is not for reading back.
 */
#include "desktop/toolkit/rich_text_document.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <utility>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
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
  // Justified text has no counterpart here and becomes Left.
  return TextAlignment::Left;
}

QTextBlockFormat BlockFormat(const TextStyle& style) {
  QTextBlockFormat format;
  format.setAlignment(ToQtAlignment(style.Alignment));
  QList<QTextOption::Tab> tabs;
  // A stop at 720 twips becomes 720 / 15 = 48 pixels; StyleOf() multiplies by 15 and rounds to get
  // 720 again.
  for (const int twips : style.TabStops)
    tabs.append(QTextOption::Tab(twips / kTwipsPerPixel, QTextOption::LeftTab));
  format.setTabPositions(tabs);
  return format;
}

// An empty font name, a size of 0 and a missing colour set no property at all. The document's
// defaults then apply, and StyleOf() can tell "not given" from a given value.
QTextCharFormat CharFormat(const TextStyle& style) {
  QTextCharFormat format;
  if (!style.FontName.empty()) format.setFontFamilies({ToQString(style.FontName)});
  // Sizes are stored in half points to keep them whole: 25 becomes 12.5 points, and StyleOf()
  // doubles it to 25.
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
  // A format without the property leaves the name empty rather than taking the default font's
  // name. Only the first family is kept, since a style has room for one.
  if (format.hasProperty(QTextFormat::FontFamilies) && !format.fontFamilies().toStringList().isEmpty())
    style.FontName = ToEngineText(format.fontFamilies().toStringList().first());
  if (format.hasProperty(QTextFormat::FontPointSize))
    style.HalfPoints = static_cast<int>(std::lround(format.fontPointSize() * 2));
  // Weights above Bold count as bold too, and are written back as plain Bold.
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

QString PictureName(int number) { return QString("zor-picture:%1").arg(number); }

}  // namespace

// Puts the picture at the cursor and its image among the document's resources, where the format
// finds it by name. Data that cannot be read as PNG inserts nothing.
void InsertPicture(QTextCursor& cursor, const TextPicture& picture) {
  QTextDocument& document = *cursor.document();
  const QImage image = QImage::fromData(QByteArray::fromStdString(picture.Png), "PNG");
  if (image.isNull()) return;
  QString name;
  // Takes the first number that has no image in this document: with 1 and 2 in use, the name ends
  // in 3. Reusing a name would change the picture that already has it.
  for (int number = 1; name.isEmpty(); ++number) {
    if (document.resource(QTextDocument::ImageResource, QUrl(PictureName(number))).isNull())
      name = PictureName(number);
  }
  document.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  // 1440 twips make 96 pixels. A size that is not above 0 falls back to the image's own, each side
  // by itself.
  format.setWidth(picture.WidthTwips > 0 ? picture.WidthTwips / kTwipsPerPixel : image.width());
  format.setHeight(picture.HeightTwips > 0 ? picture.HeightTwips / kTwipsPerPixel : image.height());
  cursor.insertImage(format);
}

// The reverse of InsertPicture(). The image is encoded at its own resolution, while the size at
// which the text shows it goes into the twips: 96 pixels become 1440. Nothing is returned when the
// resource holds no image or cannot be encoded.
std::optional<TextPicture> PictureOf(const QTextDocument& document, const QTextImageFormat& format) {
  const QImage image = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
  if (image.isNull()) return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  const double width = format.width() > 0 ? format.width() : image.width();
  const double height = format.height() > 0 ? format.height() : image.height();
  return TextPicture{png.toStdString(), static_cast<int>(std::lround(width * kTwipsPerPixel)),
                     static_cast<int>(std::lround(height * kTwipsPerPixel))};
}

void SetRichText(QTextDocument& document, const std::vector<TextRun>& runs) {
  document.clear();
  QTextCursor cursor(&document);
  // One edit: the document is laid out once, at the end, not after every piece.
  cursor.beginEditBlock();
  // A paragraph takes its alignment and tabs from the run in which it begins.
  bool block_begins = true;
  for (const TextRun& run : runs) {
    const QTextCharFormat format = CharFormat(run.Style);
    if (run.Picture) {
      if (std::exchange(block_begins, false)) cursor.setBlockFormat(BlockFormat(run.Style));
      InsertPicture(cursor, *run.Picture);
      continue;
    }
    std::string_view text = run.Text;
    while (!text.empty()) {
      // The flag is cleared by the first piece of a paragraph, so later runs in the same paragraph
      // cannot change its alignment or tabs.
      if (std::exchange(block_begins, false)) cursor.setBlockFormat(BlockFormat(run.Style));
      const size_t end = text.find(kLineEnd);
      cursor.insertText(ToQString(text.substr(0, end)), format);
      if (end == std::string_view::npos) break;
      // The new paragraph first gets this run's format, which stays if the text ends here. Text
      // that follows sets the format again from its own run: after "a" and a line end in a centred
      // run, a left-aligned run "b" makes its paragraph left-aligned.
      cursor.insertBlock(BlockFormat(run.Style), format);
      block_begins = true;
      text.remove_prefix(end + kLineEnd.size());
    }
  }
  cursor.endEditBlock();
}

// Walks the paragraphs and their fragments and joins neighbours of equal style, so that formatting
// that came to nothing leaves no extra runs. An empty document gives an empty list.
std::vector<TextRun> RichTextOf(const QTextDocument& document) {
  std::vector<TextRun> runs;
  const auto add = [&](std::string text, const TextStyle& style) {
    if (text.empty()) return;
    // Text must not join a picture's run even when the styles agree, because SetRichText() ignores
    // the text of a run that has a picture.
    if (!runs.empty() && runs.back().Style == style && !runs.back().Picture) {
      runs.back().Text += text;
    } else {
      runs.push_back({std::move(text), style});
    }
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Used for the line end of an empty paragraph, which has no fragment to take a style from.
    TextStyle last_style = StyleOf(block.blockFormat(), block.charFormat());
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      last_style = StyleOf(block.blockFormat(), piece.charFormat());
      if (piece.charFormat().isImageFormat()) {
        // Each picture is a character of its own.
        for (int i = 0; i < piece.length(); ++i) {
          if (std::optional<TextPicture> picture = PictureOf(document, piece.charFormat().toImageFormat())) {
            runs.push_back({{}, last_style, std::move(picture)});
          }
        }
        continue;
      }
      add(ToEngineText(piece.text()), last_style);
    }
    // Line ends stand between paragraphs and not after the last, so two paragraphs "a" and "b"
    // give one line end, and SetRichText() makes two paragraphs of them again.
    if (block.next().isValid()) add(std::string(kLineEnd), last_style);
  }
  return runs;
}

void ShowRuns(QTextDocument& document, const std::vector<TextRun>& runs) {
  SetRichText(document, runs);
  // The fragments are collected first and replaced afterwards, as replacing text during the walk
  // would change what the iterators stand on.
  std::vector<QTextFragment> greek;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QStringList families = it.fragment().charFormat().fontFamilies().toStringList();
      if (!families.isEmpty() && families.front().compare("Symbol", Qt::CaseInsensitive) == 0) {
        greek.push_back(it.fragment());
      }
    }
  }
  // From the end, so that the positions of those before stay true.
  QTextCursor edit(&document);
  // Edit blocks belong to the document, so this one also takes in the changes made through the
  // cursors in the loop.
  edit.beginEditBlock();
  for (auto fragment = greek.rbegin(); fragment != greek.rend(); ++fragment) {
    QTextCursor cursor(&document);
    cursor.setPosition(fragment->position());
    cursor.setPosition(fragment->position() + fragment->length(), QTextCursor::KeepAnchor);
    QTextCharFormat format = fragment->charFormat();
    // The letters are ordinary Unicode now and must no longer ask for the Symbol font; the rest of
    // the format is kept.
    format.clearProperty(QTextFormat::FontFamilies);
    cursor.insertText(SymbolToUnicode(ToEngineText(fragment->text())), format);
  }
  edit.endEditBlock();
  // Filling the document is not an edit by the user.
  document.setModified(false);
}

}  // namespace zor
