#pragma once
// The device's identity items as the windows' labels show them: an item
// that was not read from the device shows "-".
#include <optional>
#include <string>

#include "app/link/link_events.h"

// The item formatted with `format` (one %s), or "-" when it was not read.
std::string IdentItemText(const char* format, const std::optional<std::string>& item);
// The firmware name with the variant, "VD417.21"; "-" when the name was not read.
std::string FirmwareNameText(const DeviceInformation& identity);
