/*
 * Adds and removes variables while keeping each record's value pointer on its place in the shared
 * array.
 */
#include "engine/equations/numbered_variables.h"

namespace zor {

VariableRec& NumberedVariables::Add(VariableRec record) {
  // A full array is reallocated by the push, which leaves the pointers of all earlier records
  // stale; otherwise the new record alone needs one.
  const bool moves = values_.size() == values_.capacity();
  values_.push_back(record.Value);
  VariableRec& added = records_.Add(std::move(record));
  if (moves) {
    PlaceValuesFrom(1);
  } else {
    added.Value.at_ = &values_.back();
  }
  return added;
}

void NumberedVariables::Remove(int number) {
  records_.Remove(number);
  values_.erase(values_.begin() + (number - 1));
  PlaceValuesFrom(number);
}

void NumberedVariables::Clear() {
  records_.Clear();
  values_.clear();
}

void NumberedVariables::PlaceValuesFrom(int number) {
  for (; number <= Count(); ++number) records_[number].Value.at_ = &values_[number - 1];
}

}  // namespace zor
