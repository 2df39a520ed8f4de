/*
 * Adds two rows to a preferences page whose entries are typed as lengths but kept in the draft as
 * pixels. BindWithUnits registers each row's fill and take functions with the page, and its button
 * reads the entries in the old unit, switches the unit and shows them again. Units and pixel
 * values are held by reference into the draft, so the draft must outlive the page. Text that still
 * equals what was shown is not converted back, so rounding cannot shift a setting nobody edited.
 */
#include "desktop/shell/preferences/length_edits.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/host.h"
#include "engine/core/separators.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr Real kCentimetresPerInch = 2.54L;
constexpr Real kLoneTabStopInches = 0.394L;
// Tab stops are stored in hundredths of a pixel: a stop at 37.82 pixels is kept as 3782.
constexpr int kTabStopScale = 100;
constexpr int kLeastPlotSize = 50;
constexpr int kGreatestPlotSize = 32000;

using TabStopList = std::array<int, kTabStopCount>;

// At 96 pixels per inch this gives 96 for inches and about 37.8 for any other value of units,
// NotChosen included.
Real PixelsPer(LengthUnits units) {
  return TheHost().PixelsPerInch() / (units == LengthUnits::Inches ? 1 : kCentimetresPerInch);
}

QString LengthText(Real pixels, LengthUnits units) {
  return ToQString(FormatValueUngrouped({NumberStyle::Fixed, 2}, pixels / PixelsPer(units)));
}

// Clamping comes before the conversion, so a negative length becomes 0 and a huge one the greatest
// int instead of overflowing.
int Rounded(Real x) {
  return static_cast<int>(std::lrint(std::clamp<Real>(x, 0, std::numeric_limits<int>::max())));
}

QString TabStopsText(const TabStopList& stops, LengthUnits units) {
  QString text;
  for (const int stop : stops) {
    // Unused places at the end of the array are 0, so the first 0 ends the list.
    if (stop == 0) break;
    text += " " + LengthText(static_cast<Real>(stop) / kTabStopScale, units);
  }
  return text;
}

std::optional<TabStopList> GetTabStopInfo(const QString& text, LengthUnits units) {
  TabStopList stops = {};
  size_t count = 0;
  // The list separator is replaced before the decimal comma. With ';' as separator, "1,5;3" gives
  // stops at 1.5 and 3; with ',' as separator, "1,5" gives stops at 1 and 5.
  const std::string numbers = ReplaceAll(ToEngineText(text), {&g_separators.ListSeparator, 1}, " ");
  for (const std::string& word : Split(ReplaceAll(numbers, ",", "."), ' ')) {
    // Once the array is full, further words are skipped unread, so even a malformed one there does
    // not refuse the entry.
    if (word.empty() || count == stops.size()) continue;
    const std::optional<Real> position = ParsePlainNumber(word);
    // A word must begin with a digit or a point, which refuses signed numbers such as "-1".
    if (!position || !(IsDigit(word.front()) || word.front() == '.')) return std::nullopt;
    stops[count++] = Rounded(*position * PixelsPer(units) * kTabStopScale);
  }
  // A blank entry yields one stop: at 96 pixels per inch, 0.394 * 96 * 100 rounds to 3782.
  if (count == 0) stops[0] = Rounded(kLoneTabStopInches * PixelsPer(LengthUnits::Inches) * kTabStopScale);
  return stops;
}

// Binds entries to the page together with the button that switches their units.
QToolButton* BindWithUnits(PreferencePage& page, const char* name, LengthUnits& units,
                           const UnitSystemRec& system, const std::function<void()>& show,
                           const PreferencePage::Taker& take) {
  auto* button = Named<QToolButton>(name);
  button->setToolTip("Switch between inches and centimeters");
  const auto fill = [=, &units, &system] {
    // The first fill settles an unchosen unit from the unit system and writes it to the draft.
    // This has to precede show(), which formats by that unit.
    if (units == LengthUnits::NotChosen)
      units = system.EnglishUnits ? LengthUnits::Inches : LengthUnits::Centimetres;
    button->setText(units == LengthUnits::Inches ? "in" : "cm");
    show();
  };
  QObject::connect(button, &QToolButton::clicked, button, [=, &units] {
    // The text is still in the old unit, so it must be read before the switch; otherwise 2.54
    // typed as centimetres would count as inches. A refused entry leaves the unit as it was.
    if (QLineEdit* refused = take()) return RejectEditValue(refused);
    units = units == LengthUnits::Inches ? LengthUnits::Centimetres : LengthUnits::Inches;
    fill();
  });
  page.Bind(fill, take);
  return button;
}

// Its arrows step by one pixel.
class PlotSizeEdit : public QAbstractSpinBox {
 public:
  PlotSizeEdit(const char* name, int& pixels, const LengthUnits& units) : pixels_(pixels), units_(units) {
    lineEdit()->setObjectName(name);
    setMinimumWidth(fontMetrics().horizontalAdvance("000000000000"));
  }

  void Show() { lineEdit()->setText(LengthText(pixels_, units_)); }

  QLineEdit* Take() {
    // Two decimals do not hold every pixel, so a text that was left alone is not read back.
    const std::optional<Real> length = TextToNumber(ToEngineText(text()));
    if (!length) return lineEdit();
    // At 120 pixels per inch, 63 pixels are 0.525 inches; shown as 0.52 or 0.53, that would read
    // back as 62 or 64.
    const int pixels = text() == LengthText(pixels_, units_) ? pixels_ : Rounded(*length * PixelsPer(units_));
    // The limits apply to pixels, after rounding and whatever the unit, and a refusal leaves
    // pixels_ unchanged.
    if (pixels < kLeastPlotSize || pixels > kGreatestPlotSize) return lineEdit();
    pixels_ = pixels;
    return nullptr;
  }

  void stepBy(int steps) override {
    // Typed text is taken in first so that the step starts from it. If it is refused, the step
    // starts from the last accepted size and Show() replaces the text.
    Take();
    pixels_ = std::clamp(pixels_ + steps, kLeastPlotSize, kGreatestPlotSize);
    Show();
  }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  int& pixels_;
  const LengthUnits& units_;
};

}  // namespace

void AddTabStopsRow(PreferencePage& page, QFormLayout& form, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  auto* edit = Named<QLineEdit>("TabStopsEdit");
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(30, '0')));
  const auto shown = [&options] { return TabStopsText(options.TabStops, options.TabStopUnits); };
  const auto take = [=, &options]() -> QLineEdit* {
    // An empty text is never treated as untouched, so it goes on to GetTabStopInfo and receives
    // the lone default stop.
    if (!edit->text().isEmpty() && edit->text() == shown()) return nullptr;
    const std::optional<TabStopList> stops = GetTabStopInfo(edit->text(), options.TabStopUnits);
    if (!stops) return edit;
    options.TabStops = *stops;
    return nullptr;
  };
  QToolButton* units = BindWithUnits(
      page, "TabUnits", options.TabStopUnits, draft.Units, [=] { edit->setText(shown()); }, take);
  form.addRow("Tab Stops", Row({edit, units}));
}

void AddPlotSizeRow(PreferencePage& page, QFormLayout& form, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  auto* width = new PlotSizeEdit("PWidth", options.PlotWidth, options.PlotSizeUnits);
  auto* height = new PlotSizeEdit("PHeight", options.PlotHeight, options.PlotSizeUnits);
  const auto show = [=] {
    width->Show();
    height->Show();
  };
  // The height is read only once the width has been accepted.
  const auto take = [=] {
    QLineEdit* refused = width->Take();
    return refused ? refused : height->Take();
  };
  QToolButton* units = BindWithUnits(page, "PlotWidthUnits", options.PlotSizeUnits, draft.Units, show, take);
  form.addRow("Width", Row({width, new QLabel("Height"), height, units}));
}

}  // namespace zor
