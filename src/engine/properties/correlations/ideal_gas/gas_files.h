#pragma once

// Ideal gases that come from files: a user's own ".IDG" files, and NASA.DAT. A gas that cannot be made is
// null, with the error set.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/substances.h"
#include "engine/properties/correlations/ideal_gas/gas_model.h"

namespace zor {

// Each file is read once in a run of the program.
struct GasFileCache {
  std::map<Substance, std::shared_ptr<const GasModel>> UserGases;
  std::filesystem::path NasaFolder;  // the program folder that NasaBytes came from
  std::string NasaBytes;
};
inline GasFileCache g_gas_files;

// For a row that LoadPropertyFile made.
std::shared_ptr<const GasModel> NewUserIdealGas(Substance id);
// From the text of such a file.
std::shared_ptr<const GasModel> ReadIdealGasFile(std::string_view text, std::string_view name);

// The number of the gas's record, from 1, whatever the case of `name`. It is 0 when there is no such gas or
// no file, and, with the error set, when the file cannot be read.
int FindNasaRecord(std::string_view name);
std::shared_ptr<const GasModel> NewNasaGas(int record_number);

}  // namespace zor
