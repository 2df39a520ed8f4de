/*
 * Turns the face names and numbers that settings and documents hold into fonts that this machine
 * can draw. A number picks a table entry, its name is exchanged for a portable one where needed,
 * and fontconfig names the installed family, which is remembered for the rest of the run. MakeFont
 * builds on that, and FontSet keeps the variants of one font with their metrics. Symbol text must
 * also be turned into Unicode before it is drawn.
 */
#include "desktop/toolkit/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QComboBox>
#include <QStringList>
#include <map>

#include "engine/core/settings.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

// Faces of old screens that no font installs, by the face with their widths. The Symbol face's text is
// turned into Unicode and set in a serif face (SymbolToUnicode).
struct Substitute {
  const char* Face;
  const char* PortableName;  // also for a picture that is shown on another machine
};

constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Arial"},
    {"System", "Arial"},
    {"Symbol", "Times New Roman"},
    {"MS LineDraw", "Courier New"},
    {"Century SchoolBk", "Century Schoolbook"},
};

QString PortableName(const QString& face) {
  for (const Substitute& entry : kSubstitutes) {
    if (face.compare(entry.Face, Qt::CaseInsensitive) == 0) return entry.PortableName;
  }
  return face;
}

// The family that fontconfig draws a face with: the face itself when it is installed, else the one that its
// rules name as metric-compatible (Liberation Sans for Arial), else its best match.
QString MatchInstalledFamily(const QString& face) {
  FcPattern* pattern = FcPatternCreate();
  const QByteArray name = face.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  // Fontconfig wants both substitutions before a match: the first applies the configured family
  // rules, the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString family = face;
  FcChar8* matched = nullptr;
  // The string belongs to `match`, so it is copied before the pattern is destroyed. Without a
  // match the face's own name is returned.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
    family = QString::fromUtf8(reinterpret_cast<const char*>(matched));
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

// The position is the number that names the face, so entries keep their places, even the doubles:
// 0 and 1 are both Arial, 4 and 8 both Symbol.
constexpr const char* kIndexFaces[] = {"Arial",
                                       "Arial",
                                       "Times New Roman",
                                       "Courier New",
                                       "Symbol",
                                       "Century SchoolBk",
                                       "Bookman Old Style",
                                       "MS Sans Serif",
                                       "Symbol"};
constexpr int kIndexPoints[] = {9, 8, 9, 10, 11, 12, 14};

constexpr const char* kScreenFaces[] = {"MS Sans Serif",     "Arial",       "Times New Roman",
                                        "Courier New",       "MS LineDraw", "Century SchoolBook",
                                        "Bookman Old Style", "System"};
constexpr int kScreenPoints[] = {10, 8, 10, 12, 14, 18, 24};

// The Symbol font's characters from the blank on, and from 0xA0 on.
constexpr std::u16string_view kSymbolLow =
    u" !∀#∃%&∋()∗+,−./0123456789:;<=>?≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ{|}∼";
constexpr std::u16string_view kSymbolHigh =
    u"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"
    u"◊⟨®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪ ⟩∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭";
// One character more or less would shift all that follow it. The halves cover 0x20 to 0x7E and
// 0xA0 to 0xFE.
static_assert(kSymbolLow.size() == 95 && kSymbolHigh.size() == 95);

template <typename Entry, size_t Count>
Entry EntryOrFirst(const Entry (&entries)[Count], int index) {
  return entries[index >= 0 && index < static_cast<int>(Count) ? index : 0];
}

}  // namespace

QString InstalledFamily(const QString& face) {
  // Keyed by the portable name, so "System" and "Arial" share one match.
  static std::map<QString, QString> known;
  const QString portable = PortableName(face);
  auto found = known.find(portable);
  if (found == known.end()) found = known.emplace(portable, MatchInstalledFamily(portable)).first;
  return found->second;
}

QFont MakeFont(const QString& face, int height) {
  QFont font(face);
  const QString portable = PortableName(face);
  font.setFamilies({InstalledFamily(face), portable});
  font.setPixelSize(std::max(height, 1));
  font.setHintingPreference(QFont::PreferVerticalHinting);
  // Without kerning a text is as wide as its characters' advances together, which is how
  // FontSet::Width measures it.
  font.setKerning(false);
  return font;
}

void ShowInstalledFamilies(QComboBox& faces) {
  const int height = faces.fontMetrics().height();
  for (int at = 0; at < faces.count(); ++at) {
    const QString named = faces.itemText(at);
    const QString face = named == "Default" ? GetFontFace(0) : named;
    faces.setItemData(at, MakeFont(face, height * 3 / 4), Qt::FontRole);
    faces.setItemData(at, "Drawn with " + InstalledFamily(face), Qt::ToolTipRole);
  }
}

QString GetFontFace(int font_index) { return EntryOrFirst(kIndexFaces, font_index); }

int GetIndexFontHeight(int size_index) {
  // 9 points make 96 * 9 / 72 = 12 pixels; 8 points make 10.67, rounded to 11.
  return qRound(kDrawingPixelsPerInch * EntryOrFirst(kIndexPoints, size_index) / 72.0);
}

int PackFontStyle(FontStyle style) { return style.Bold + 2 * style.Italic + 4 * style.Underline; }

FontStyle UnpackFontStyle(int bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }

QFont IndexFont(int font_index, int height, int style_bits) {
  QFont font = MakeFont(GetFontFace(style_bits == kSymbolStyle ? kSymbolFontIndex : font_index), height);
  // kSymbolStyle is 8, which has none of the three style bits, so Symbol text comes out plain.
  const FontStyle style = UnpackFontStyle(style_bits);
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  font.setUnderline(style.Underline);
  return font;
}

bool IsSymbolFont(int font_index, int style_bits) {
  return style_bits == kSymbolStyle || GetFontFace(font_index) == "Symbol";
}

QString SymbolToUnicode(std::string_view text) {
  QString result;
  for (const char c : text) {
    const size_t code = static_cast<unsigned char>(c);
    // The letter a, 0x61, gives place 65, which is α; 0xA3 gives place 3, ≤. A control code such
    // as 0x0A wraps round to a huge number and 0x7F gives 95, so both fail the size test below and
    // go through ToCodePoint.
    const size_t place = code % 0x80 - ' ';
    const std::u16string_view half = code < 0x80 ? kSymbolLow : kSymbolHigh;
    result += QChar(place < half.size() ? half[place] : static_cast<char16_t>(ToCodePoint(c)));
  }
  return result;
}

FontSet::FontSet(const QFont& normal) {
  QFont bold = normal;
  bold.setBold(true);
  QFont italic = normal;
  italic.setItalic(true);
  QFont small = normal;
  // 85 percent of the size or 2 pixels less, whichever is smaller, but not under 1: 20 gives 17, 6
  // gives 4. The font must be sized in pixels, since pixelSize() is -1 for one sized in points.
  small.setPixelSize(std::max(1, std::min(normal.pixelSize() - 2, normal.pixelSize() * 17 / 20)));
  // In the order of FontKind, whose values Of() uses as indexes.
  for (const QFont& font : {normal, bold, italic, small}) forms_.push_back({font, QFontMetricsF(font)});
}

qreal FontSet::Width(QStringView text, FontKind kind) const {
  const Form& form = Of(kind);
  qreal width = 0;
  for (const QChar c : text) {
    qreal uncached = 0;
    // Codes from 256 on use the local, which is 0 for each character, so they are measured every
    // time.
    qreal& advance = c.unicode() < form.Widths.size() ? form.Widths[c.unicode()] : uncached;
    if (advance == 0) advance = form.Metrics.horizontalAdvance(QString(c));
    width += advance;
  }
  return width;
}

int FontSet::LineHeight() const { return qRound(Size() * 1.5); }

FontSet CreateDisplayFonts() {
  const OptionsRec& options = g_settings.Options;
  const int points = EntryOrFirst(kScreenPoints, options.ScreenSize);
  // Multiplied first, as 96 / 72 alone would be 1 in whole numbers. The fraction is dropped here:
  // 10 points make 13 pixels.
  return FontSet(
      MakeFont(EntryOrFirst(kScreenFaces, options.ScreenFont), points * kDrawingPixelsPerInch / 72));
}

FontSet CreatePrintFonts() {
  return FontSet(IndexFont(g_settings.Options.PrintFont, GetIndexFontHeight(g_settings.Options.PrintSize)));
}

void SkipFontSetUpAtExit() {
  // It holds no fonts, and MatchInstalledFamily asks the current configuration, so faces are to be
  // looked up before this.
  FcConfig* empty = FcConfigCreate();
  if (!empty) return;
  FcConfigSetCurrent(empty);  // which holds it from now on
  FcConfigDestroy(empty);
}

}  // namespace zor
