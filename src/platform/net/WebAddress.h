#pragma once
// Which addresses the game may fetch or open: only absolute http and https
// links. Addresses from downloaded data pass through here before they are used.

#include <string_view>

namespace engine {

/// True for an address that starts with "http://" or "https://" (scheme in any
/// case) followed by a host, and holds no control characters or spaces.
bool IsWebAddress(std::string_view address);

}  // namespace engine
