#pragma once

// The three streams in which the Diagram window copies its items, to paste them back with all their
// properties, also into another window or another document. Every count and length is checked on reading,
// and a stream that does not hold together gives nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

// Where a stream was copied. Variable numbers differ between documents: a text item carries the name of its
// own variable, and a pasted item is bound to the variable of that name, made when missing; the variables
// that move, colour or hide it are carried only as numbers, kept in the document that copied them and
// dropped in any other.
enum class CopiedFrom { ThisDocument, AnotherDocument };

// Drawn objects, groups with their members (text items among them), and their pictures.
std::string WriteDiagramObjects(const std::vector<const DiagramObject*>& objects);
std::optional<std::vector<DiagramObject>> ReadDiagramObjects(std::string_view bytes, CopiedFrom from);

// Text items with their drop-down lists.
std::string WriteDiagramTexts(const std::vector<const DiagramTextRec*>& texts);
std::optional<std::vector<DiagramTextRec>> ReadDiagramTexts(std::string_view bytes, CopiedFrom from);

// Buttons, without their pictures, which belong to the program that copied them.
std::string WriteDiagramButtons(const std::vector<const PlotButtonRec*>& buttons);
std::optional<std::vector<PlotButtonRec>> ReadDiagramButtons(std::string_view bytes);

}  // namespace zor
