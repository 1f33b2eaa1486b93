/*
 * Keeps the atomic lock count that LockServer raises and lowers.
 */
#include "class_factory_impl.h"

namespace KXPlatform {

std::atomic<long>& ModuleLockCount()
{
    static std::atomic<long> count{0};
    return count;
}

} // namespace KXPlatform
