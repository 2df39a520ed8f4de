#pragma once

// The lock on a distributable program's start. The record keeps only a salted hash of the password.

#include <string_view>

#include "engine/documents/distributable/distributable_record.h"

namespace zor {

// 1 to 10 characters, none of them a blank or "}", which the start dialog could not take.
bool IsAcceptablePassword(std::string_view password);

// Stores the hash of `password` with a new salt; an empty one removes the lock. False when the hash could
// not be made, which leaves the record without a password.
bool SetRunPassword(DistributableRec& record, std::string_view password);

bool PasswordMatches(const DistributableRec& record, std::string_view typed);

// Asks through the host until the password is given; false when the person gives up or nobody can answer.
bool CheckStartPassword(const DistributableRec& record);

}  // namespace zor
