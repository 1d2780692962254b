#pragma once

#include "support/World.h"

namespace fq::fuzz {

/// Gives the bytes to the reader of every kind of document, then puts what they made to use.
/// Throws `std::logic_error` when that breaks a promise of the model.
void exercise(test::World& world, const QByteArray& bytes);

} // namespace fq::fuzz
