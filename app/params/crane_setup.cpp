/*
 * Builds the crane-scale setup dialog and runs its device actions. The constructor calls the five
 * Build steps in a fixed order. StartWaiting and StopWaiting bracket the longer device actions
 * with a blinking Label66. Deleting extra calibration points sends a request for channel 1, reads
 * the device's ADC section back into the setup image, and refreshes the multipoint calibration
 * dialog. The remaining handlers read or store the setup, write defaults, show the range text and
 * the digit step, and enable the dependent fields.
 */
#include "app/params/crane_setup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/link/device_request.h"
#include "app/test_window/test_window.h"
#include "app/params/crane_protocol.h"
#include "app/params/crane_range.h"
#include "app/params/multipoint_calibration.h"
#include "app/service/service_window.h"
#include "app/setup/setup_editor.h"
#include "app/setup/setup_messages.h"

TForm30* Form30 = nullptr;

namespace {

// The crane scale keeps its extra calibration points on channel 1.
constexpr uint8_t kCraneChannel = 1;

// Lets the multipoint calibration dialog show the number of extra points of
// channel 1, whichever channel the service window calibrates.
void RefreshExtraPoints(TForm26* dialog) {
  if (dialog == nullptr) return;
  // Without the service window, the dialog reads its points with no channel switch.
  if (Form21 == nullptr) {
    dialog->ReadExtraPoints();
    return;
  }
  // The calibration channel is zero-based, so kCraneChannel 1 becomes index 0. std::exchange keeps
  // the old value so that it can be put back after the read, which leaves the service window's own
  // channel choice unchanged.
  const int channel = std::exchange(Form21->CalibrationChannel, kCraneChannel - 1);
  dialog->ReadExtraPoints();
  Form21->CalibrationChannel = channel;
}

}  // namespace

TForm30::TForm30() {
  SetName("Form30");
  SetCaption("DOVE / LMB-F / FI - Setup");
  SetClientSize(1010, 584);
  BuildTop();
  BuildCalibration();
  BuildLimits();
  BuildCharacteristic();
  BuildScaling();
}

// Each Timer1 tick toggles Label66's visibility, so the label blinks while the device works.
void TForm30::StartWaiting() {
  Label66->Show();
  Timer1->SetEnabled(true);
}

void TForm30::StopWaiting() {
  // The timer is stopped before the label is hidden, so no later tick can show the label again.
  Timer1->SetEnabled(false);
  Label66->Hide();
}

void TForm30::Timer1Timer(TObject* Sender) { Label66->SetVisible(!Label66->Visible()); }

void TForm30::ReadAdcSection() {
  TForm1& link = *Form1;
  const SectionInfo& adc = Info(SetupSection::ADC);
  // The section is read from SetupBase plus its copy offset. On a true result nothing is copied,
  // and the image keeps its former ADC bytes.
  if (link.ReadDeviceMemory(SetupBase + adc.copy_offset, 0, adc.size)) return;
  // The read lands in the link's ReadBuffer; its first adc.size bytes replace the ADC section of
  // the setup image.
  std::copy_n(link.ReadBuffer.begin(), adc.size, SectionBytes(link.SetupImage, SetupSection::ADC).begin());
}

void TForm30::DeleteExtraPoints(bool all) {
  if (!AskYesNo(all ? "ACHTUNG!\r\n\r\nAlle Zusatzpunkte wirklich löschen?"
                    : "ACHTUNG!\r\n\r\nLetzten Zusatzpunkt wirklich löschen?"))
    return;
  if (Form1 == nullptr) return;
  TForm1& link = *Form1;
  StartWaiting();
  // Byte 0 is the channel, 1. Byte 1 is 1 to delete all points and 0 to delete only the last one.
  const std::array<uint8_t, 2> data{kCraneChannel, static_cast<uint8_t>(all ? 1 : 0)};
  SendRequest(link, CMD_DELETE_CAL_POINTS, data, RequestKind::Wait);
  // The ADC section is read again after the delete, so that the image and the calibration dialog
  // both show the device's remaining points.
  ReadAdcSection();
  RefreshExtraPoints(Form26);
  Label54->SetCaption("");
  Label64->SetCaption("");
  Label56->SetCaption("");
  StopWaiting();
}

void TForm30::Button6Click(TObject* Sender) { DeleteExtraPoints(true); }

void TForm30::Button11Click(TObject* Sender) { DeleteExtraPoints(false); }

void TForm30::Button4Click(TObject* Sender) {
  StartWaiting();
  // The setup is read from the device first, and the service window's save runs after it; each
  // step is skipped when its window does not exist.
  if (Form3 != nullptr) Form3->ReadSetupFromDevice();
  if (Form21 != nullptr) Form21->Speichern1Click(Sender);
  StopWaiting();
}

void TForm30::Button5Click(TObject* Sender) {
  if (Form1 == nullptr) return;
  SendRequest(*Form1, CMD_DEFAULTS_TO_EEPROM, {}, RequestKind::Wait);
}

void TForm30::Button23Click(TObject* Sender) {
  if (Form31 != nullptr) Form31->ShowModal();
}

void TForm30::ShowRange() {
  // RangeText gives no value for input it cannot use; Label41 and Edit34 then keep their texts.
  const std::optional<std::string> range = RangeText(Edit20->Text(), ComboBox1->ItemIndex());
  if (!range) return;
  Label41->SetCaption(*range);
  Edit34->SetText(*range);
}

void TForm30::Edit20Change(TObject* Sender) { ShowRange(); }

void TForm30::ComboBox1Change(TObject* Sender) {
  ShowRange();
  if (const std::optional<float> step = DigitStep(ComboBox1->ItemIndex())) {
    char text[32];
    // The step is printed with three decimals, for example 0.5 as "0.500".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(*step));
    Edit21->SetText(text);
  }
}

void TForm30::CheckBox1Click(TObject* Sender) {
  // Edit28 and ComboBox3 follow CheckBox1 together.
  Edit28->SetEnabled(CheckBox1->Checked());
  ComboBox3->SetEnabled(CheckBox1->Checked());
}

void TForm30::RadioButton5Click(TObject* Sender) {
  if (RadioButton5->Checked()) Edit26->SetEnabled(false);
}

void TForm30::RadioButton6Click(TObject* Sender) {
  if (!RadioButton6->Checked()) return;
  Edit26->SetEnabled(true);
  // Focus moves to Edit26 only while it is visible.
  if (Edit26->Visible()) Edit26->SetFocus();
}

// The point count is taken when the edit is entered; std::atoi gives 0 for text that does not
// start with a number.
void TForm30::Edit5Enter(TObject* Sender) { CalibrationPointsEntered = std::atoi(Edit5->Text().c_str()); }
