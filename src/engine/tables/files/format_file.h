#pragma once

// A format file describes the layout of a text file of data: its separator, or the places of its columns.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/files/text_layout.h"
#include "engine/tables/table.h"

namespace zor {

struct FixedField {
  int Start = 1;  // the first and the last character, counted from 1
  int End = 1;
  NumberFormatRec Format;
  std::string Header;
};

struct FormatSpecification {
  TextLayout Layout;
  std::vector<FixedField> Fields;  // none for a delimited file
};

// Nothing, with an error that names the file, for a line that makes no sense.
std::optional<FormatSpecification> ReadFormatSpecification(std::string_view text, std::string_view file_name);

// An unnamed Lookup table. A field that should be a number and is none stays blank.
std::optional<TableRec> ReadFixedColumns(std::string_view text, const FormatSpecification& specification);

}  // namespace zor
