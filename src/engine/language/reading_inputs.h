#pragma once

namespace zor {

// What a reading takes from outside the equation text. The commands set these.
struct ReadingInputs {
  bool UseDiagramInputs = true;      // while the Diagram window is shown
  bool DiagramUpdate = false;        // an input has changed: only the controls that act at once take part
  bool KeepValuesOnCompile = false;  // the variables keep the last solution, as printing needs
  bool DropDownsRestored = false;    // a document's choices are being made again: no file is asked for
};
inline ReadingInputs g_reading_inputs;

}  // namespace zor
