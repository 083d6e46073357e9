#pragma once

namespace testing_support {

// AddressSanitizer's quarantine holds freed memory, so resident-memory bounds mean nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif
#else
inline constexpr bool addressSanitized = false;
#endif

} // namespace testing_support
