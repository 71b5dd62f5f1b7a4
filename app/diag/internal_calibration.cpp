/*
 * Runs the internal two-point ADC calibration and switches the device's factory calibration on and
 * off. Activation needs a set-up read from the device. On the first activation after a close, it
 * puts the ADC into CONT mode, selects a channel and reads the calibration settings to fill the
 * channel and set lists. "Übernehmen" writes channel, set and rate back, and the zero and
 * end-point buttons send their commands without data. The factory-calibration switch changes only
 * when the device accepts the command. Closing turns it off and clears IntCalSettingsRead, so the
 * next activation reads the settings again.
 */
#include "app/diag/internal_calibration.h"

#include <algorithm>

#include "app/diag/calibration_support.h"
#include "app/diag/device_request.h"
#include "app/test_window/test_window.h"
#include "app/params/parameter_dialog.h"
#include "platform/forms/dialog_layout.h"

TForm6* Form6 = nullptr;

namespace {

// The first data byte of CMD_CAL_SETTINGS chooses between reading and writing the settings.
constexpr uint8_t SETTINGS_READ = 0x01;
constexpr uint8_t SETTINGS_WRITE = 0x02;

// Data for CMD_FACTORY_CAL_ENABLE: the second byte is 1 for on and 0 for off.
const std::vector<uint8_t> kFactoryCalibrationOn = {0x00, 0x01};
const std::vector<uint8_t> kFactoryCalibrationOff = {0x00, 0x00};

}  // namespace

TForm6::TForm6() {
  SetName("Form6");
  SetCaption("Kalibrierung VD417");
  SetClientSize(384, 300);

  const DialogLayout at(this);
  Label1 = at.Label("Label1", "ADC-Kalibrierung (intern 2-Pkt.)", 12, 8, 300);
  Label1->Font().SetBold(true);
  GroupBox1 = at.Group("GroupBox1", "", 8, 36, 368, 126);
  const DialogLayout group = at.In(GroupBox1);
  Label2 = group.Label("Label2", "Kanal", 12, 20, 100);
  ComboBox3 = group.List("ComboBox3", {"1", "2"}, 120, 18, 70);
  Label3 = group.Label("Label3", "Kalibriersatz", 12, 54, 100);
  ComboBox1 = group.List("ComboBox1", {"0", "1"}, 120, 52, 70);
  Label4 = group.Label("Label4", "Wandlungsrate", 12, 88, 100);
  ComboBox2 = group.List("ComboBox2", {"25", "50", "100", "200", "400", "800", "1600", "3200"}, 120, 86, 70);
  ComboBox2->SetEnabled(false);
  Button6 = group.Button("Button6", "Übernehmen", 240, 84, 116);

  Button2 = at.Button("Button2", "CAL. Nullpunkt", 12, 176, 130);
  Button3 = at.Button("Button3", "CAL. Endpunkt", 152, 176, 130);
  Button5 = at.Button("Button5", "Werkskalibrierung EIN", 12, 216, 180);
  Label5 = at.Label("Label5", "Achtung - Werkskalibrierung!", 202, 220, 174);
  Label5->Font().SetColor(clRed);
  Label5->Font().SetBold(true);
  Label5->SetVisible(false);
  Button8 = at.Button("Button8", "CONT. Mode", 12, 262, 110);
  Button1 = at.Button("Button1", "ENDE", 286, 262, 90);

  OnActivate = Handler(this, &TForm6::ActivateWindow);
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  Button6->OnClick = Handler(this, &TForm6::Button6Click);
  Button2->OnClick = Handler(this, &TForm6::Button2Click);
  Button3->OnClick = Handler(this, &TForm6::Button3Click);
  Button5->OnClick = Handler(this, &TForm6::Button5Click);
  Button8->OnClick = Handler(this, &TForm6::Button8Click);
  Button1->OnClick = Handler(this, &TForm6::Button1Click);
}

// Keeps FactoryCalibrationOn, the button caption and the warning label in step; the caption names
// what the next click will do.
void TForm6::ShowFactoryCalibration(bool on) {
  FactoryCalibrationOn = on ? 1 : 0;
  Button5->SetCaption(on ? "Werkskalibrierung AUS" : "Werkskalibrierung EIN");
  Label5->SetVisible(on);
  // The calibration set does not apply to the factory calibration.
  Label3->SetVisible(!on);
  ComboBox1->SetVisible(!on);
}

void TForm6::ActivateWindow(TObject* Sender) {
  if (Form1 == nullptr) return;
  TForm1& link = *Form1;
  // Returns before any request, so the hint appears on every activation until a set-up has been
  // read.
  if (link.SetupPresent == 0) {
    calibration::Hint("Bitte Setup von Gerät lesen!", MB_ICONERROR);
    return;
  }
  Button8->SetVisible(false);
  Button2->SetEnabled(true);
  Button3->SetEnabled(true);
  // The device is read once per opening; later activations only reach the group's enable state
  // below.
  if (IntCalSettingsRead == 0) {
    Button5->SetCaption("Werkskalibrierung EIN");
    Label5->SetVisible(false);
    calibration::Send(CMD_ADC_MODE, {0, 0});
    calibration::ShowAdcMode("CONT");
    calibration::Send(CMD_SELECT_CHANNEL, {1});
    // The link counts channels from 0 while the device request uses 1.
    link.ActiveChannel = 0;
    // Channel and calibration set show the device's only from a valid reply;
    // after a failed read both stay empty, and "Übernehmen" asks for them.
    const uint8_t read = SETTINGS_READ;
    // The size test keeps the indexing below within the reply.
    const bool answered = calibration::Read(CMD_CAL_SETTINGS, {read}) && LastReplyData().size() >= 2;
    // Example: a reply [2, 1] selects item 1 ("2") of the channel list and item 1 of the set list.
    // -1 leaves a list empty.
    ChooseItem(ComboBox3, answered ? LastReplyData()[0] - 1 : -1);
    ChooseItem(ComboBox1, answered ? LastReplyData()[1] : -1);
    // The rate always starts at item 0 ("25"), since its list is disabled.
    ComboBox2->SetItemIndex(0);
    // Without a valid channel the link keeps channel 0 from above.
    if (ComboBox3->ItemIndex() >= 0) link.ActiveChannel = ComboBox3->ItemIndex();
    Repaint();
    IntCalSettingsRead = 1;
  }
  // Runs on every activation, so a one-channel set-up disables the whole group even when nothing
  // is re-read.
  GroupBox1->SetEnabled(!calibration::OneChannelSetup());
}

// Writes [2, channel + 1, set, rate item, 0]. Example: channel item 1, set 0, rate item 0 gives
// [2, 2, 0, 0, 0]. std::max turns an empty rate choice into 0.
void TForm6::Button6Click(TObject* Sender) {
  if (Form1 == nullptr) return;
  const int channel = ComboBox3->ItemIndex();
  const int set = ComboBox1->ItemIndex();
  // Without a choice the device would get channel 0 or set 0xFF.
  if (channel < 0 || set < 0) {
    calibration::Hint(channel < 0 ? "Bitte Kanal wählen!" : "Bitte Kalibriersatz wählen!", MB_ICONINFORMATION);
    return;
  }
  Form1->SuspendDeviceOutput();
  calibration::Send(CMD_CAL_SETTINGS,
                    {SETTINGS_WRITE, static_cast<uint8_t>(channel + 1), static_cast<uint8_t>(set),
                     static_cast<uint8_t>(std::max(ComboBox2->ItemIndex(), 0)), 0x00},
                    false, false);
  // Set without checking the write's result.
  Form1->ActiveChannel = channel;
}

// Both calibration points are sent without data, and their results are ignored.
void TForm6::Button2Click(TObject* Sender) { calibration::Send(CMD_CAL_ZERO, {}); }
void TForm6::Button3Click(TObject* Sender) { calibration::Send(CMD_CAL_END, {}); }

void TForm6::Button5Click(TObject* Sender) {
  // Nothing happens, not even a message, without the link's access grant.
  if (Form1 == nullptr || !Form1->AccessGranted()) return;
  const bool on = FactoryCalibrationOn == 0;
  // The switch follows the device: it changes only when the device took the command.
  if (calibration::Send(CMD_FACTORY_CAL_ENABLE, on ? kFactoryCalibrationOn : kFactoryCalibrationOff))
    ShowFactoryCalibration(on);
}

void TForm6::FormClose(TObject* Sender, TCloseAction& Action) {
  // The switch-off is sent without checking its result, and the display is reset regardless.
  if (FactoryCalibrationOn == 1) {
    calibration::Send(CMD_FACTORY_CAL_ENABLE, kFactoryCalibrationOff, false, false);
    ShowFactoryCalibration(false);
  }
  // Restored even when the calibration was off, so the next opening always starts with the set
  // list visible.
  Label3->SetVisible(true);
  ComboBox1->SetVisible(true);
  // Makes the next activation read the device's settings again.
  IntCalSettingsRead = 0;
}

void TForm6::Button8Click(TObject* Sender) {
  if (Form1 == nullptr) return;
  // Only the low byte of AdcModeArgument fits in the request.
  calibration::Send(CMD_ADC_MODE, {0, static_cast<uint8_t>(Form1->AdcModeArgument & 0xFF)}, false, false);
  calibration::ShowAdcMode("CONT");
}

void TForm6::Button1Click(TObject* Sender) {
  // Only this button clears the service mode set by the production panel; closing the form any
  // other way leaves it.
  if (Form1 != nullptr) Form1->CalibrationServiceMode = 0;
  Close();
}
