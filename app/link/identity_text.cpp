/*
 * Formats identity items for the labels: an item without a value gives "-", and the firmware name
 * keeps at most eight characters.
 */
#include "app/link/identity_text.h"

#include "app/link/link_utilities.h"

std::string IdentItemText(const char* format, const std::optional<std::string>& item) {
  return item ? Format(format, item->c_str()) : std::string("-");
}

std::string FirmwareNameText(const DeviceInformation& identity) {
  return identity.firmwareId ? Format("%.8s.%02d", identity.firmwareId->c_str(), identity.variant) : std::string("-");
}
