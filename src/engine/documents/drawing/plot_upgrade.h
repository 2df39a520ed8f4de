#pragma once

#include "engine/documents/drawing/plot_layout.h"
#include "engine/documents/file_context.h"

// Records of earlier versions hold anything in the fields that came later. These give such fields their
// meaning, in the order in which the versions brought them.

namespace zor {

void UpgradeCurve(StoredCurve& stored, FormatVersion version, bool is_first);
void UpgradePlotText(StoredPlotText& stored, FormatVersion version);
void UpgradePlotSettings(PlotSettingsRec& settings, FormatVersion version);
void UpgradePlotObject(StoredObject& stored, FormatVersion version);
void UpgradeDiagramObject(StoredObject& stored, FormatVersion version);

}  // namespace zor
