/*
 * Grants bytes against a shared limit; reaching it exactly still succeeds.
 */
#include "platform/ByteBudget.h"

namespace fq {

bool ByteBudget::take(qint64 bytes)
{
    if (_used + bytes > _limit)
        return false;
    _used += bytes;
    return true;
}

} // namespace fq
