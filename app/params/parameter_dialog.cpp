/*
 * Provides helpers shared by the parameter dialogs. ImageField reads and writes one typed value
 * inside a section of Form1->SetupImage, located by name when the field is built. The free
 * functions fill and read combo boxes, check that a setup exists before storing, write a section
 * to device memory, report the outcome, and set or leave the dialogs' buttons.
 */
#include "app/params/parameter_dialog.h"

#include "app/test_window/test_window.h"
#include "app/common/text_table.h"
#include "app/service/service_window.h"
#include "app/setup/setup_transfer_plan.h"

// The offset is looked up once; the section bytes are fetched from Form1->SetupImage on every
// access.
ImageField::ImageField(SetupSection section, std::string_view name)
    : section_(section), offset_(FieldOf(section, name).offset) {}

std::span<uint8_t> ImageField::Bytes() const { return SectionBytes(Form1->SetupImage, section_); }
uint8_t ImageField::Byte() const { return GetByte(Bytes(), offset_); }
void ImageField::SetByte(uint8_t value) const { PutByte(Bytes(), offset_, value); }
// Read as a signed 16-bit value and cast, so a stored -1 reads as 65535; SetWord casts back the
// same way.
uint16_t ImageField::Word() const { return static_cast<uint16_t>(GetInt16(Bytes(), offset_)); }
void ImageField::SetWord(uint16_t value) const { PutInt16(Bytes(), offset_, static_cast<int16_t>(value)); }
int32_t ImageField::Int32() const { return GetInt32(Bytes(), offset_); }
void ImageField::SetInt32(int32_t value) const { PutInt32(Bytes(), offset_, value); }
float ImageField::Float() const { return GetFloat(Bytes(), offset_); }
void ImageField::SetFloat(float value) const { PutFloat(Bytes(), offset_, value); }

// An index past the last item clears the choice; for example index 3 in a three-item list gives
// -1.
void ChooseItem(TComboBox* list, int index) { list->SetItemIndex(index < list->ItemCount() ? index : -1); }

// A cleared choice of -1 becomes 255 through the cast.
uint8_t ItemByte(const TComboBox* list) { return static_cast<uint8_t>(list->ItemIndex()); }

// Keeps the chosen position by index, not by text; if the new list is shorter, ChooseItem clears
// it.
void RefillList(TComboBox* list, const std::vector<std::string>& items) {
  const int chosen = list->ItemIndex();
  list->SetText("");
  list->SetItems(items);
  ChooseItem(list, chosen);
}

// Storing needs either SetupPresent in Form1 or a completed setup read in Form21, otherwise a hint
// is shown and false returned; while polling is active the link is flushed first.
bool PrepareStore() {
  const bool setupRead = Form21 != nullptr && Form21->SetupReadDone == 1;
  if (Form1->SetupPresent == 0 && !setupRead) {
    ShowUntilOk(LangText(ROW_READ_SETUP_FIRST), ROW_TITLE_HINT, MB_ICONINFORMATION);
    return false;
  }
  if (PollingActive == 1) Form1->FlushLink();
  return true;
}

bool WriteSection(SetupSection section) {
  const std::span<const uint8_t> bytes = SectionBytes(Form1->SetupImage, section);
  // True when WriteDeviceMemory returns zero; the target is SetupBase plus the section's copy
  // offset.
  return !Form1->WriteDeviceMemory(bytes, SetupBase + Info(section).copy_offset, 0, static_cast<int>(bytes.size()));
}

// Only a complete write shows OK; otherwise DeviceErrorFlag is set and no message is shown here.
void ReportStore(bool allWritten) {
  if (allWritten)
    ShowUntilOk("OK!", ROW_TITLE_HINT, MB_ICONINFORMATION);
  else
    Form1->DeviceErrorFlag = 1;
}

// Store is disabled only in demo mode, and never when Form21 is null.
void ActivateButtons(TButton* exit, TButton* cancel, TButton* store) {
  exit->SetEnabled(false);
  cancel->SetEnabled(true);
  store->SetEnabled(Form21 == nullptr || Form21->DemoMode != 1);
}

// Cancel and store are disabled before the link is flushed and the dialog closed;
// SoftResetRequested is 1 only while RestartAndReconnect runs, and Form1 must not be null.
void ExitWithRestart(TForm& dialog, TButton* cancel, TButton* store) {
  cancel->SetEnabled(false);
  store->SetEnabled(false);
  Form1->FlushLink();
  dialog.Close();
  Form1->SoftResetRequested = 1;
  if (Form21 != nullptr) Form21->RestartAndReconnect();
  Form1->SoftResetRequested = 0;
}
