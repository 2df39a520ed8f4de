#pragma once

// Fonts are sized in units of 1/96 inch and are not fitted to any pixel grid, so what was measured once holds
// on every device: a printer or a picture only scales its painter.

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <string_view>
#include <vector>

class QComboBox;

namespace zor {

inline constexpr int kDrawingPixelsPerInch = 96;

// The font for a face that settings and documents name, such as "Arial": drawn by the installed family that
// fontconfig matches to it, with the name itself (or the standard face of the same widths) as last family.
QFont MakeFont(const QString& face, int height);
// That installed family: "Liberation Sans" for "Arial" or "MS Sans Serif" where no Arial is installed.
QString InstalledFamily(const QString& face);

// For a run that ends without having drawn or measured text: Qt's font database starts fontconfig as the
// application ends only to free it, reading every configuration file and font folder on the way. An empty
// configuration in its place makes that cost nothing.
void SkipFontSetUpAtExit();

// Draws each entry of a list of faces in its own face, and tells in its hint the installed family that draws
// it. The entries keep the names that settings and documents store. "Default" stands for the first face.
void ShowInstalledFamilies(QComboBox& faces);

// The faces and sizes that plots, diagrams and the print options name by number.
inline constexpr int kSymbolFontIndex = 8;
QString GetFontFace(int font_index);  // "Arial" for a number that is none
int GetIndexFontHeight(int size_index);

struct FontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};
inline constexpr int kSymbolStyle = 8;  // in place of a packed style: the Symbol face, plain
int PackFontStyle(FontStyle style);
FontStyle UnpackFontStyle(int bits);

// The Symbol face is not a font here: text in it goes through SymbolToUnicode and is set in a serif face.
QFont IndexFont(int font_index, int height, int style_bits = 0);
bool IsSymbolFont(int font_index, int style_bits = 0);
QString SymbolToUnicode(std::string_view text);

enum class FontKind { Normal, Bold, Italic, Small };

// One face in the forms that typeset text needs, with widths that are quick to ask for.
class FontSet {
 public:
  explicit FontSet(const QFont& normal);

  const QFont& Font(FontKind kind = FontKind::Normal) const { return Of(kind).Font; }
  const QFontMetricsF& Metrics(FontKind kind = FontKind::Normal) const { return Of(kind).Metrics; }
  qreal Width(QStringView text, FontKind kind = FontKind::Normal) const;

  qreal Size() const { return Font().pixelSize(); }
  qreal CharWidth() const { return Width(u"0"); }
  // With room for an accent above and a subscript below.
  int LineHeight() const;

 private:
  struct Form {
    QFont Font;
    QFontMetricsF Metrics;
    mutable std::array<qreal, 256> Widths = {};  // 0 until asked for
  };

  const Form& Of(FontKind kind) const { return forms_[static_cast<int>(kind)]; }

  std::vector<Form> forms_;
};

// The fonts that the options ScreenFont and ScreenSize choose, and those of PrintFont and PrintSize.
FontSet CreateDisplayFonts();
FontSet CreatePrintFonts();

}  // namespace zor
