#pragma once

#include "engine/documents/file_context.h"

// The sections of a document that hold plots and the diagram. They follow the variables and the tables,
// which they refer to. A reader that meets damage keeps what it has read and leaves File not Ok.

namespace zor {

void WritePlotsSection(WriteContext& context);
// A damaged plot is reported and dropped. That ends the reading, unless Shift is held and more can be read.
void ReadPlotsSection(ReadContext& context);

// The text items, hot areas and buttons.
void WriteDiagramSection(WriteContext& context);
void ReadDiagramSection(ReadContext& context);

// The drawn objects, check boxes and radio groups, and the report.
void WriteDiagramObjectsSection(WriteContext& context);
void ReadDiagramObjectsSection(ReadContext& context);

}  // namespace zor
