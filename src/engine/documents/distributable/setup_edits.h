#pragma once

// What the setup dialog does to its working record, apart from the controls that show it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/documents/distributable/distributable_record.h"

namespace zor {

// A help file as a slot keeps it, so that it is found again beside the program on another machine: a drive
// is dropped, and the top-level folder becomes "..\", which the running program reads as the first folder
// below the root on its own path. "\" and "/" both separate folders; the stored form uses "\".
std::string StoredHelpFile(std::string_view typed);

// The caption that a document proposes for its menu entry: its file name up to ".ZOR" in any case.
std::string MenuTextForDocument(const std::filesystem::path& document);

// The program that a document proposes: beside it, named as it is up to the first ".".
std::filesystem::path ProposedProgramName(const std::filesystem::path& document);

// Every slot unused, with the flags' defaults.
void ClearSlots(DistributableRec& record);

// Slot order[i] becomes slot i + 1 (name, menu text, help file, flags); the slots after the list are cleared.
void ReorderSlots(DistributableRec& record, const std::vector<int>& order);

}  // namespace zor
