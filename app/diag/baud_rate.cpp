/*
 * Builds a dialog with one radio button per baud rate and sends the device the checked button's
 * position in the list rather than the rate itself. The constructor lays out the controls and
 * wires the two buttons, and the set button sends that position as a single data byte without
 * waiting for an answer.
 */
#include "app/diag/baud_rate.h"

#include <string>

#include "app/diag/device_request.h"
#include "app/link/link_protocol.h"
#include "app/test_window/test_window.h"
#include "platform/forms/control_placement.h"
#include "platform/forms/dialog_layout.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  SetName("Form2");
  SetCaption("Temp. Ändern der Geräte-Baudrate");
  SetSize(300, 340);
  const DialogLayout at(this);
  Label1 = at.Label("Label1", "Einstellen der Baudrate", 12, 10);
  RadioGroup1 = PlaceControl<TRadioGroup>(this, "RadioGroup1", 12, 36, 150, 236, "Baudrate [baud]");
  const DialogLayout r(RadioGroup1);
  const char* const rates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200"};
  // Each radio sits 23 pixels below the one before it, so the ninth, 115200, lands at 22 + 8 * 23
  // = 206 inside the group.
  for (size_t i = 0; i < RateButtons.size(); ++i)
    RateButtons[i] =
        r.Radio(("RadioButton" + std::to_string(i + 1)).c_str(), rates[i], 12, 22 + static_cast<int>(i) * 23, 120);
  // Index 3 is 9600, which is checked when the dialog opens.
  RateButtons[3]->SetChecked(true);
  Button2 = at.Button("Button2", "Baudrate einstellen", 172, 40, 110);
  Button2->OnClick = Handler(this, &TForm2::Button2Click);
  Button1 = at.Button("Button1", "Beenden", 172, 246, 110);
  Button1->OnClick = Handler(this, &TForm2::Button1Click);
}

void TForm2::Button1Click(TObject* Sender) { Close(); }

void TForm2::Button2Click(TObject* Sender) {
  for (size_t i = 0; i < RateButtons.size(); ++i) {
    // Only the first checked button is sent, and if none is checked nothing goes out.
    if (!RateButtons[i]->Checked()) continue;
    // The byte is the list position, so choosing 19200 sends 4.
    const uint8_t index = static_cast<uint8_t>(i);
    SendDeviceRequest(CMD_SET_BAUD, std::span<const uint8_t>(&index, 1), RequestKind::SendOnly);
    return;
  }
}
