#pragma once

// Plot templates (.EPT): text files that carry the look of one plot over to another.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/plot/plot.h"

namespace zor {

std::string PlotTemplateText(const MPRRec& plot);

// False, with the plot as it was, for a text that is no template. The value -99 leaves a setting alone.
bool ApplyPlotTemplate(MPRRec& plot, std::string_view text);

// The same with files. A failure is left pending.
bool SaveTemplate(const MPRRec& plot, const std::filesystem::path& file);
bool LoadTemplate(MPRRec& plot, const std::filesystem::path& file);

}  // namespace zor
