// A little memory kept aside for the moment that the heap runs out. Throwing std::bad_alloc needs
// memory of its own, and in a 32-bit host the runtime's fallback for it can need more than is left
// the first time it is used; with the reserve given back first, a failure is thrown, undone and
// told like any other.
#pragma once

namespace qv {

// Takes the reserve again once a failure has been dealt with. Does nothing while it is held, or
// while there is still no room for it.
void RenewMemoryReserve() noexcept;

}  // namespace qv
