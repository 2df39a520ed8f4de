#pragma once

#include <vector>

#include "engine/equations/variable.h"
#include "engine/platform/numbered.h"

namespace zor {

// The variables of one equation set, known by their number from 1, with their values side by side in one
// array by number: an evaluation reads a value for each variable that it pushes, and a set of 12,000 has its
// values in 190 KB instead of one line of each record. A record reaches its value there through
// VariableRec::Value, so that `module.Variables[n].Value` means what it always did; a record keeps its
// address while the list grows.
class NumberedVariables {
 public:
  NumberedVariables() = default;
  NumberedVariables(NumberedVariables&&) noexcept = default;
  NumberedVariables& operator=(NumberedVariables&&) noexcept = default;

  int Count() const { return records_.Count(); }
  bool IsEmpty() const { return records_.IsEmpty(); }
  bool Has(int number) const { return records_.Has(number); }

  VariableRec& operator[](int number) { return records_[number]; }
  const VariableRec& operator[](int number) const { return records_[number]; }
  VariableRec* Find(int number) { return records_.Find(number); }
  const VariableRec* Find(int number) const { return records_.Find(number); }

  // The value of variable `number`, without a visit to its record.
  Real ValueOf(int number) const { return values_[number - 1]; }

  VariableRec& Add(VariableRec record = {});
  // Removing renumbers the records that follow.
  void Remove(int number);
  void Clear();

  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  // Points the records from `number` on at their places in values_.
  void PlaceValuesFrom(int number);

  Numbered<VariableRec> records_;
  std::vector<Real> values_;
};

}  // namespace zor
