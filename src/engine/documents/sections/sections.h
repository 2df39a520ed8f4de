#pragma once

// The sections of a document, apart from its text and its drawings. docs/file-format.md has the layouts. A
// reader that meets damage keeps what it has read and leaves File not Ok, with an error pending if it can say
// more than that.

#include <map>
#include <string>

#include "engine/documents/file_context.h"
#include "engine/platform/reserved_bytes.h"

namespace zor {

// The unit system, the stop criteria and the defaults by first letter.
void WriteSettingsBlocks(WriteContext& context);
void ReadSettingsBlocks(ReadContext& context);

// Of the main program.
void WriteVariablesSection(WriteContext& context);
void ReadVariablesSection(ReadContext& context);
void WriteVariableCommentsSection(WriteContext& context);
void ReadVariableCommentsSection(ReadContext& context);

void WriteTablesSections(WriteContext& context);
void ReadTablesSections(ReadContext& context);

// Only old documents fill it. It gives their string cells and drop-down lists their texts.
void WriteStringTableSection(WriteContext& context);
void ReadStringTableSection(ReadContext& context);

inline constexpr size_t kStoredIndependentVariables = 10;
void WriteMinMaxSection(WriteContext& context);
void ReadMinMaxSection(ReadContext& context);

// With the integral settings.
void WriteUncertaintySection(WriteContext& context);
void ReadUncertaintySection(ReadContext& context);

// With the options of a table run.
void WriteWindowLayoutSection(WriteContext& context);
void ReadWindowLayoutSection(ReadContext& context);

void WriteCustomColorsSection(WriteContext& context);
void ReadCustomColorsSection(ReadContext& context);

// Parts of the open document that mean nothing to this version and belong to none of its records. They go
// back to the file as they came.
struct KeptBytes {
  std::string UnitSystemTail;

  // By the names in upper case; a local's is that of its routine and its own.
  std::map<std::string, std::string> ModuleHeads;
  std::map<std::string, ReservedBytes> Uncertainties;
  std::map<std::pair<std::string, std::string>, ReservedBytes> Locals;
};
inline KeptBytes g_kept_bytes;

}  // namespace zor
