// The identity items and the clock that the link holds of the device being
// identified, and what the windows are told of them: each is emptied before
// it is read, so that an item the device did not answer is never the text of
// the device identified before.
#include "app/link/answer_decoding.h"
#include "app/link/device_link.h"

std::string* DeviceLink::IdentTextField(int item) {
  switch (item) {
    case IDENT_INFO_TEXT:
      return &InfoText;
    case IDENT_SERIAL:
      return &SerialNumberText;
    case IDENT_DATE:
      return &ProductionDateText;
    case IDENT_FIRMWARE_ID:
      return &FirmwareIdText;
    case IDENT_FIRMWARE_VERSION:
      return &FirmwareVersionText;
    case IDENT_FIRMWARE_DATE:
      return &FirmwareDateText;
    case IDENT_HARDWARE:
      return &HardwareVersionText;
    default:
      return nullptr;
  }
}

void DeviceLink::ForgetIdentItem(uint8_t item) {
  identItemsRead_.reset(item);
  if (std::string* text = IdentTextField(item)) {
    text->clear();
    return;
  }
  switch (item) {
    case IDENT_VARIANT:
      DeviceVariant = 0;
      break;
    case IDENT_EXB_VERSION:
      ExbVersion.fill(0);
      break;
    case IDENT_SETUP_BACKUP:
      SetupBackupPresent = SETUP_BACKUP_UNKNOWN;
      break;
    case IDENT_FIRMWARE_TYPE:
      FirmwareType = 0;
      FirmwareTypeMismatch = 0;
      break;
    default:
      break;
  }
}

void DeviceLink::ForgetDeviceClock() {
  deviceClockRead_ = false;
  DeviceClock.fill(0);
}

std::optional<std::array<uint8_t, 10>> DeviceLink::KnownDeviceClock() const {
  return deviceClockRead_ ? std::optional(DeviceClock) : std::nullopt;
}

DeviceInformation DeviceLink::Identity() const {
  auto text = [this](IdentItem item, const std::string& field) {
    return IdentItemRead(item) ? std::optional<std::string>(field) : std::nullopt;
  };
  DeviceInformation d;
  d.firmwareId = text(IDENT_FIRMWARE_ID, FirmwareIdText);
  d.variant = DeviceVariant;
  d.firmwareVersion = text(IDENT_FIRMWARE_VERSION, FirmwareVersionText);
  d.firmwareDate = text(IDENT_FIRMWARE_DATE, FirmwareDateText);
  d.hardwareVersion = text(IDENT_HARDWARE, HardwareVersionText);
  if (IdentItemRead(IDENT_EXB_VERSION)) d.exbVersion = ExbVersion;
  d.info = text(IDENT_INFO_TEXT, InfoText);
  d.serialNumber = text(IDENT_SERIAL, SerialNumberText);
  d.productionDate = text(IDENT_DATE, ProductionDateText);
  return d;
}

void DeviceLink::ReportIdentity() {
  if (!IdentItemRead(IDENT_FIRMWARE_TYPE))
    Events.Notify([](LinkListener& l) { l.StatusFieldShown(LinkStatusField::FirmwareType, "-"); });
  const DeviceInformation identity = Identity();
  Events.Notify([&](LinkListener& l) { l.DeviceInfoShown(identity); });
  // A backup that is not known to be there is not offered for restore.
  if (!IdentItemRead(IDENT_SETUP_BACKUP)) {
    Events.Notify([](LinkListener& l) { l.SetupBackupKnown(false); });
  } else if (SetupBackupPresent == 0 || SetupBackupPresent == 1) {
    const bool backup = SetupBackupPresent == 1;
    Events.Notify([backup](LinkListener& l) { l.SetupBackupKnown(backup); });
  }
}
