// PropPlot lines, as the Property Plot dialog records them:
//   PropPlot R134a TS 2 100 500 1 0.1 DoQLines
//   PropPlot AirH2O PSY 0 0  P=90 Mollier

#include <algorithm>

#include "desktop/macros/macro_words.h"
#include "desktop/macros/plot_words.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/property_plot.h"

namespace zor {
namespace {

// Repeated spaces make empty pieces, as in "0 0  P=90". They are removed so that a position in the
// list counts real words only.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words = Split(text, ' ');
  std::erase_if(words, [](const std::string& word) { return Trim(word).empty(); });
  return words;
}

// The count that opens a set of lines and the values after it; entries 0..5 or 10..15 of the memory.
bool ReadRows(const std::vector<std::string>& words, size_t& at, size_t first_entry) {
  // Reads a count and that many values, and leaves at on the word after them. For "2 100 500" it
  // moves at by three.
  PropPlotMemory& memory = g_prop_plot_memory;
  const std::optional<int> count = at < words.size() ? ParsePlainInteger(words[at]) : std::nullopt;
  // The count and its values must all be there: with at at 2 and a count of 2, at least 5 words
  // are needed. The sign is tested first, since a negative count would turn huge in the cast.
  if (!count || *count < 0 || *count > kIsolineRows || at + 1 + static_cast<size_t>(*count) > words.size()) {
    return Fail(Msg::UnknownPlotOption, at < words.size() ? words[at] : std::string()), false;
  }
  ++at;
  // Goes through all kIsolineRows entries, not just the count, so that lines left from an earlier
  // plot are switched off and emptied.
  for (size_t r = 0; r < kIsolineRows; ++r) {
    const bool on = r < static_cast<size_t>(*count);
    memory.IsolineOn[first_entry + r] = on;
    memory.IsolineText[first_entry + r] = on ? words[at++] : std::string();
  }
  return true;
}

// Feeds the words into g_prop_plot_memory and builds the plot from there. Fluid and diagram are
// both checked before the memory is written.
void PropPlotCommand(std::string_view argument) {
  const std::vector<std::string> words = Words(argument);
  if (words.size() < 2) return void(FailUnrecognized("PropPlot " + std::string(argument)));
  const std::optional<Substance> fluid = FindSubstance(words[0]);
  if (!fluid) return void(Fail(Msg::UnknownPlotOption, words[0]));
  const std::optional<DiagramKind> kind = DiagramOfToken(words[1]);
  if (!kind) return void(Fail(Msg::UnknownPlotOption, words[1]));

  PropPlotMemory& memory = g_prop_plot_memory;
  const std::vector<Substance> sorted = SortedSubstances();
  memory.LastPropertyFluid =
      static_cast<int>(std::find(sorted.begin(), sorted.end(), *fluid) - sorted.begin());
  memory.LastPropertyDiagram = *kind;
  size_t at = 2;
  if (!ReadRows(words, at, 0)) return;
  // An hs diagram has one set of lines, the others two. After "R134a TS 2 100 500 1 0.1" at is 7,
  // where the options begin.
  if (*kind != DiagramKind::hs && !ReadRows(words, at, 10)) return;
  bool quality = false;
  bool mollier = false;
  std::optional<std::string> pressure;
  // The remaining options may come in any order.
  for (; at < words.size(); ++at) {
    const std::string& word = words[at];
    if (EqualsNoCase(word, "DoQLines")) {
      quality = true;
    } else if (EqualsNoCase(word, "Mollier")) {
      mollier = true;
    } else if (StartsWithNoCase(word, "P=")) {
      pressure = word.substr(2);
    } else {
      return void(Fail(Msg::UnknownPlotOption, word));
    }
  }
  // A psychrometric chart always offers its lines of relative humidity.
  memory.QualityLinesOn = quality || *kind == DiagramKind::Psychrometric;

  // Must follow the writes above: fluid, diagram and lines reach the plot only through the memory.
  PropPlotChoices choices = OpenPropPlot();
  choices.Mollier = mollier;
  // After the dialog's defaults, which would write over it.
  if (pressure) choices.Pressure = *pressure;
  // Read before the build, which may change the shown plot.
  const int shown_before = g_plots.ShownPlot;
  const PropPlotResult result = BuildPropertyPlot(choices);
  if (!result.Done) {
    if (!Failed()) FailWithText("The property plot of " + words[0] + " could not be made.");
    return;
  }
  // A finished build may carry plot number 0, and then there is nothing to show.
  if (result.PlotNo != 0) ShowCommittedPlot(result.PlotNo, shown_before);
}

}  // namespace

void AddPropertyPlotWords() { AddMacroWord({"PropPlot", PropPlotCommand}); }

}  // namespace zor
