#pragma once
// What the game asks of the device beyond drawing: opening web and store addresses.

#include <string_view>

namespace engine {

/// Opens a web or store address in the device's browser; traced as "url <address>". While
/// opening is off (headless runs, tests) the address is only traced.
void OpenUrl(std::string_view address);
/// Turns real opening on or off; the windowed runner turns it on.
void SetUrlOpening(bool on);

} // namespace engine
