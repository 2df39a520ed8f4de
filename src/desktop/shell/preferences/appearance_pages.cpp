/*
 * Fills the Display, Equations, Printer and Plots pages of the preferences with controls tied to
 * fields of the draft's options. Most controls come from the page's own makers, which take the
 * option they edit; where one control stands for several settings or needs a conversion, a pair of
 * functions is bound to load and store it. Lists are tied to options by position, so the order of
 * their entries is part of the stored format. The options are captured by reference and must
 * outlive the page's bindings.
 */
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

#include "desktop/shell/preferences/length_edits.h"
#include "desktop/shell/preferences/pages.h"
#include "desktop/toolkit/fonts.h"

namespace zor {
namespace {

// Positions in the pairs of table settings.
constexpr int kEntered = 0;
// The pair holds entered values first, then calculated ones, although the display page lists the
// calculated row first.
constexpr int kCalculated = 1;

// This entry is the one read into the controls; on storing, its values are copied to the other
// three.
constexpr int kShownPlotText = 1;  // of the four kinds of plot text, which all take the same settings
// Tick sizes run from minus to plus this value, so the sign is kept along with the length.
constexpr int kGreatestTick = 10;

// Settings hold a position in this list, not a name, so entries may not be moved or removed: 2 is
// Times New Roman. The schoolbook face is a parameter because plots and printing name it
// differently at the same position, 5.
QStringList IndexFaces(const QString& schoolbook) {
  return {"Default", "Arial",    "Times New Roman",   "Courier New",
          "Symbol",  schoolbook, "Bookman Old Style", "MS Sans Serif"};
}

void AddPlotAxesGroup(PreferencePage& page, OptionsRec& options) {
  QComboBox* font =
      page.List("PlotFontBox", IndexFaces("Century SchoolBk"), options.PlotTextFont[kShownPlotText]);
  ShowInstalledFamilies(*font);
  QSpinBox* size = page.Spin("PlotFontSize", 4, 128, options.PlotTextSize[kShownPlotText]);
  auto* bold = new QCheckBox("Bold");
  auto* italic = new QCheckBox("Italic");
  // Four text kinds share one set of controls, so this stores with fill() over the whole array,
  // while the list and spin box are tied to a single entry. The widget pointers are captured by
  // copy because the local variables end with this function; the options belong to the draft and
  // are captured by reference.
  page.Bind(
      [=, &options] {
        // The style is held packed in one value, so the two boxes cannot be tied to it directly
        // and go through unpacking and packing.
        const FontStyle style = UnpackFontStyle(options.PlotTextStyle[kShownPlotText]);
        bold->setChecked(style.Bold);
        italic->setChecked(style.Italic);
      },
      [=, &options] {
        options.PlotTextFont.fill(font->currentIndex());
        options.PlotTextSize.fill(size->value());
        options.PlotTextStyle.fill(PackFontStyle({.Bold = bold->isChecked(), .Italic = italic->isChecked()}));
        return nullptr;
      });

  QFormLayout* form = page.AddGroup("Axes");
  form->addRow("Font", Row({font, new QLabel("Size"), size}));
  form->addRow("Style", Row({bold, italic}));
  form->addRow(
      "Tick size (pts)",
      Row({new QLabel("Major"), page.Spin("SpinMajor", -kGreatestTick, kGreatestTick, options.PlotMajorTicks),
           new QLabel("Minor"),
           page.Spin("SpinMinor", -kGreatestTick, kGreatestTick, options.PlotMinorTicks)}));
}

void AddPlotClipboardGroup(PreferencePage& page, OptionsRec& options) {
  const QStringList resolutions = {"default", "100 dpi", "300 dpi", "600 dpi", "1200 dpi"};
  // A stored resolution outside the list is pulled back into it on loading: with five entries the
  // last position is 4, so 7 becomes 4 and -1 becomes 0. It is bound before the list that uses the
  // same option is made. Nothing needs doing on storing, hence the empty second function.
  page.Bind([&chosen = options.ClipboardResolution,
             last = static_cast<int>(resolutions.size()) - 1] { chosen = std::clamp(chosen, 0, last); },
            {});
  QFormLayout* form = page.AddGroup("Clipboard Copy");
  form->addRow("Copy as", page.Choice({"Picture", "Bitmap", "Both"}, options.ClipboardPictureKind));
  form->addRow("Resolution ", Row({page.List("SpinResolution", resolutions, options.ClipboardResolution),
                                   page.CheckBox("ColorCB", "Copy in color", options.CopyPlotInColour)}));
}

}  // namespace

void BuildDisplayPage(PreferencePage& page, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  QFormLayout* form = page.AddGroup("General Display");
  // These faces have an order of their own, so a ScreenFont position may not be looked up in
  // IndexFaces: 1 is Arial in both, but 4 is MS LineDraw here and Symbol there.
  QComboBox* screen_font = page.List("SFontBox",
                                     {"MS Sans Serif", "Arial", "Times New Roman", "Courier New",
                                      "MS LineDraw", "Century SchoolBk", "Bookman Old Style", "System"},
                                     options.ScreenFont);
  ShowInstalledFamilies(*screen_font);
  form->addRow("Font", screen_font);
  // What is stored is the position and not the point size: choosing 12 gives 3, and 0 stands for
  // the default.
  form->addRow("Size",
               page.List("SizeSBox", {"Default", "8", "10", "12", "14", "18", "24"}, options.ScreenSize));

  // On the screen, italic is 1 and bold is 2; the printer page has these two the other way round.
  const QStringList styles = {"plain", "italic", "bold"};
  form->addRow("Calculated table values",
               Row({page.ColourList("CalculatedTableColorBox", options.TableColour[kCalculated]),
                    page.List("CalculatedTableStyleBox", styles, options.TableStyle[kCalculated])}));
  form->addRow("Entered table values",
               Row({page.ColourList("EnteredTableColorBox", options.TableColour[kEntered]),
                    page.List("EnteredTableStyleBox", styles, options.TableStyle[kEntered])}));
  form->addRow("Key variable comments", Row({page.ColourList("KeyVarColorBox", options.KeyVarColour),
                                             page.List("KeyVarStyleBox", styles, options.KeyVarStyle)}));
  form->addRow(
      page.CheckBox("subscriptsB", "Display subscripts and Greek symbols", options.ShowGreekSymbols));
  form->addRow(page.CheckBox("ThousandsSeparatorB", "Use thousands separator in numerical values",
                             options.ThousandsSeparator));
}

void BuildEquationsPage(PreferencePage& page, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  QCheckBox* wrap = page.CheckBox("WordwrapB", "Wrap long lines in the Equations window", options.WordWrap);
  QCheckBox* indicator =
      page.CheckBox("ShowLineBreakB", "Display line-break indicator", options.ShowLineBreaks);
  // A line-break indicator has meaning only where lines are wrapped, so its box follows the state
  // of the wrap box.
  EnableWith(wrap, indicator);
  QFormLayout* form = page.AddGroup("Equations Window");
  form->addRow(wrap);
  form->addRow(indicator);
  form->addRow(page.CheckBox("UniformcaseB", "Display uniform case for variable names", options.UniformCase));

  // Function names and keywords share these entries, so a position means the same case in both
  // settings.
  const QStringList cases = {"as typed", "in lower case", "in upper case"};
  form->addRow("Display function names ", page.List("FuncNamesBox", cases, options.FunctionNameCase));
  form->addRow("Display keyword names ", page.List("KeywordBox", cases, options.KeywordCase));
  // Underline is added at the end, which leaves the first three positions the same as in the
  // styles of the display page.
  const QStringList styles = {"plain", "italic", "bold", "underline"};
  form->addRow("Comment type 1", Row({page.ColourList("CommentColorBox1", options.CommentColour[0]),
                                      page.List("CommentStyleBox1", styles, options.CommentStyle[0])}));
  form->addRow("Comment type 2", Row({page.ColourList("CommentColorBox2", options.CommentColour[1]),
                                      page.List("CommentStyleBox2", styles, options.CommentStyle[1])}));
  AddTabStopsRow(page, *form, draft);
}

void BuildPrinterPage(PreferencePage& page, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  QFormLayout* form = page.AddGroup("Printer Display");
  // Lets the lists widen to the full row, whatever the platform's style would do by default.
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  QComboBox* print_font = page.List("PFontBox", IndexFaces("Century Schoolbook"), options.PrintFont);
  ShowInstalledFamilies(*print_font);
  form->addRow("Font", print_font);
  // The sizes differ from those for the screen, so positions do not carry over: 12 is position 4
  // here but 3 on the display page.
  form->addRow("Size",
               page.List("SizePBox", {"Default", "9", "10", "11", "12", "14", "16"}, options.PrintSize));
  form->addRow("Printed output line spacing",
               page.List("PSpacingBox", {"Single", "1.5", "Double"}, options.PrintSpacing));

  // Unlike the styles of the screen, these have bold before italic.
  const QStringList comment_styles = {"plain", "bold", "italic", "underline"};
  // Table cells offer no underline. Taking the first three entries keeps their positions equal to
  // those of the comment styles.
  const QStringList cell_styles = comment_styles.first(3);
  form->addRow("Printed comment style 1",
               page.List("PCommentsBox1", comment_styles, options.PrintComments[0]));
  form->addRow("Printed comment style 2",
               page.List("PCommentsBox2", comment_styles, options.PrintComments[1]));
  form->addRow("Printed calculated table values",
               page.List("PCalcHiliteTableBox", cell_styles, options.PrintCalcTableHilite));
  form->addRow("Printed entered table values",
               page.List("PEnteredHiliteTableBox", cell_styles, options.PrintEnteredTableHilite));
  form->addRow(
      page.CheckBox("PrintIndentEqnsCB", "Indent long lines in Equations window", options.IndentLongLines));
}

void BuildPlotsPage(PreferencePage& page, PreferenceDraft& draft) {
  OptionsRec& options = draft.Options;
  auto* grids = new QCheckBox("Show grids");
  // The option is a number, not a flag: anything from 0 up counts as shown. Storing writes 0 for
  // shown and -1 for hidden, so the box needs its own load and store functions.
  page.Bind([=, &options] { grids->setChecked(options.PlotGrid >= 0); },
            [=, &options] {
              options.PlotGrid = grids->isChecked() ? 0 : -1;
              return nullptr;
            });

  QFormLayout* form = page.AddGroup("Plot Options");
  AddPlotSizeRow(page, *form, draft);
  form->addRow("Border", page.Choice({"thin", "thick"}, options.PlotBorderThick));
  form->addRow("Grid lines", Row({grids, new QLabel("Color"),
                                  page.ColourList("GridColorBox", options.PlotGridColourIndex)}));
  AddPlotAxesGroup(page, options);
  AddPlotClipboardGroup(page, options);
}

}  // namespace zor
