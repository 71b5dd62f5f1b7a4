/*
 * Builds and drives the ADC functions window. The constructor lays out the controls and binds each
 * button to a handler. The handlers act on the device through the link object Form1: they queue
 * requests to Form1->DeviceAddress, read settings back and open other tool windows. Several
 * handlers share state with Form1, namely ActiveChannel, AdcConversionMode and the mode text in
 * its status bar. The measuring buttons follow the conversion mode, enabled in mode 0 and disabled
 * in mode 1. That state is reapplied on activation, on each mode command and after an info read.
 * Closing the window resets the link, clears the loop switch and forgets the last loop.
 */
#include "app/diag/adc_functions.h"

#include <string>

#include "app/diag/baud_rate.h"
#include "app/diag/calibration_support.h"
#include "app/diag/device_request.h"
#include "app/diag/external_calibration.h"
#include "app/diag/internal_calibration.h"
#include "app/diag/telegram_tester.h"
#include "app/diag/terminal_window.h"
#include "app/diag/traffic_monitor.h"
#include "app/test_window/test_window.h"
#include "app/service/service_window.h"
#include "platform/clock/clock.h"
#include "platform/forms/control_placement.h"
#include "platform/forms/dialog_layout.h"
#include "platform/serial/com_port.h"
#include "platform/serial/com_port_error.h"

TForm10* Form10 = nullptr;

namespace {

// Vertical scale given to the counts graph; Button6Click plots raw counts against it.
constexpr int kGraphScale = 3000000;
constexpr int kGraphGradient = 100;
constexpr int kChannelSwitchPauseMs = 250;  // after "Einstellen" interrupts a loop
// Single data byte sent with CMD_CAL_SETTINGS in Button20Click.
constexpr uint8_t kCalSettingsRead = 0x01;

// Does nothing for a form pointer that is still null, so opening a tool window that does not exist
// is harmless.
void ShowForm(TForm* form) {
  if (form != nullptr) form->Show();
}

}  // namespace

// OnActivate reapplies the mode-dependent button state each time the window is activated. OnClose
// forwards to FormClose, so every way of closing runs its cleanup.
TForm10::TForm10() {
  SubscribeToLink(this);
  SetName("Form10");
  SetCaption("ADC (CS5532)-Funktionen");
  SetSize(730, 560);
  BuildLayout();
  OnActivate = Handler(this, &TForm10::ActivateWindow);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

// Places each control at fixed pixel coordinates, then wires the click handlers. The graph starts
// hidden; only the counts loop and the continuous mode make it visible.
void TForm10::BuildLayout() {
  Label2 = PlaceControl<TLabel>(this, "Label2", 8, 8, 140, 18, "ADC (CS5532)");
  Label2->Font().SetBold(true);
  Panel1 = PlaceControl<TPanel>(this, "Panel1", 150, 8, 16, 16);
  Button4 = PlaceControl<TButton>(this, "Button4", 8, 30, 80, 24, "Start");
  Button5 = PlaceControl<TButton>(this, "Button5", 92, 30, 80, 24, "Stop");
  Button3 = PlaceControl<TButton>(this, "Button3", 176, 30, 80, 24, "Reset");
  Label3 = PlaceControl<TLabel>(this, "Label3", 8, 64, 150, 16, "Kont.-Mode (adc_sdcont)");
  Panel2 = PlaceControl<TPanel>(this, "Panel2", 160, 62, 20, 20);
  Button7 = PlaceControl<TButton>(this, "Button7", 188, 60, 80, 24, "Kont. ON");
  Button10 = PlaceControl<TButton>(this, "Button10", 272, 60, 80, 24, "Kont. OFF");
  CheckBox4 = PlaceControl<TCheckBox>(this, "CheckBox4", 8, 90, 180, 20, "Terminalfenster öffnen");
  CheckBox3 = PlaceControl<TCheckBox>(this, "CheckBox3", 192, 90, 160, 20, "Kanalumschaltung");
  Button6 = PlaceControl<TButton>(this, "Button6", 8, 118, 130, 24, "ADC-Wert (Teile)");
  CheckBox1 = PlaceControl<TCheckBox>(this, "CheckBox1", 146, 120, 110, 20, "Schleife [ms]");
  Edit1 = PlaceControl<TEdit>(this, "Edit1", 260, 120, 60, 20, "100");
  Button18 = PlaceControl<TButton>(this, "Button18", 8, 146, 130, 24, "ADC-Wert [mV]");
  CheckBox2 = PlaceControl<TCheckBox>(this, "CheckBox2", 146, 148, 110, 20, "Log in Datei");
  Button16 = PlaceControl<TButton>(this, "Button16", 8, 174, 130, 24, "ADC-Wert (skal.)");

  Label18 = PlaceControl<TLabel>(this, "Label18", 8, 208, 110, 16, "Werte von Kanal");
  Label17 = PlaceControl<TLabel>(this, "Label17", 124, 208, 40, 16, ".");
  Label4 = PlaceControl<TLabel>(this, "Label4", 8, 230, 150, 18, ".");
  Label5 = PlaceControl<TLabel>(this, "Label5", 164, 230, 60, 18, "Teile");
  Label6 = PlaceControl<TLabel>(this, "Label6", 8, 250, 150, 18, ".");
  Label7 = PlaceControl<TLabel>(this, "Label7", 164, 250, 60, 18, "mV/V");
  Label15 = PlaceControl<TLabel>(this, "Label15", 8, 270, 150, 18, ".");
  Label16 = PlaceControl<TLabel>(this, "Label16", 164, 270, 60, 18, "mV");
  Label11 = PlaceControl<TLabel>(this, "Label11", 8, 290, 150, 18, ".");
  Label12 = PlaceControl<TLabel>(this, "Label12", 164, 290, 60, 18, "%");
  for (TLabel* value : {Label4, Label6, Label15, Label11}) value->Font().SetBold(true);

  Button20 = PlaceControl<TButton>(this, "Button20", 380, 30, 110, 24, "INFO lesen");
  Button12 = PlaceControl<TButton>(this, "Button12", 380, 60, 110, 24, "SINGLE-Mode");
  Button19 = PlaceControl<TButton>(this, "Button19", 496, 60, 110, 24, "CONT-Mode");
  Button21 = PlaceControl<TButton>(this, "Button21", 380, 90, 110, 24, "Reset VD417");
  Button15 = PlaceControl<TButton>(this, "Button15", 496, 90, 110, 24, "Soft-Reset");
  Label8 = PlaceControl<TLabel>(this, "Label8", 380, 124, 150, 16, "Baudrate temp. ändern");
  Button22 = PlaceControl<TButton>(this, "Button22", 540, 120, 140, 24, "Baudrate einstellen");
  Label13 = PlaceControl<TLabel>(this, "Label13", 380, 154, 76, 16, "ADC-Kanal");
  // List index 0 is channel 1 and index 1 is channel 2; Button17Click and Button20Click both rely
  // on this offset of one.
  ComboBox4 = DialogLayout(this).List("ComboBox4", {"1", "2"}, 460, 152, 60);
  ComboBox4->SetItemIndex(0);
  Button17 = PlaceControl<TButton>(this, "Button17", 528, 150, 90, 24, "Einstellen");
  Label10 = PlaceControl<TLabel>(this, "Label10", 380, 184, 76, 16, "Kalibrierung");
  Button11 = PlaceControl<TButton>(this, "Button11", 460, 180, 110, 24, "Kalib. (intern)");
  Button14 = PlaceControl<TButton>(this, "Button14", 576, 180, 110, 24, "Kalib. (extern)");
  Label9 = PlaceControl<TLabel>(this, "Label9", 380, 214, 76, 16, "COM-Port");
  Button24 = PlaceControl<TButton>(this, "Button24", 460, 210, 90, 24, "Connect");
  Button23 = PlaceControl<TButton>(this, "Button23", 556, 210, 90, 24, "Disconnect");
  Button13 = PlaceControl<TButton>(this, "Button13", 460, 240, 110, 24, "Test RS232");
  Button2 = PlaceControl<TButton>(this, "Button2", 576, 240, 110, 24, "RS232-Fenster");
  Button1 = PlaceControl<TButton>(this, "Button1", 606, 284, 100, 28, "ENDE");

  PerformanceGraph1 = PlaceControl<TPerformanceGraph>(this, "PerformanceGraph1", 8, 320, 698, 200);
  PerformanceGraph1->SetScale(kGraphScale);
  PerformanceGraph1->SetStepSize(1);
  PerformanceGraph1->SetGradient(kGraphGradient);
  PerformanceGraph1->SetVisible(false);

  Button4->OnClick = Handler(this, &TForm10::Button4Click);
  Button5->OnClick = Handler(this, &TForm10::Button5Click);
  Button3->OnClick = Handler(this, &TForm10::Button3Click);
  Button7->OnClick = Handler(this, &TForm10::Button7Click);
  Button10->OnClick = Handler(this, &TForm10::Button10Click);
  Button6->OnClick = Handler(this, &TForm10::Button6Click);
  CheckBox1->OnClick = Handler(this, &TForm10::CheckBox1Click);
  Button18->OnClick = Handler(this, &TForm10::Button18Click);
  Button16->OnClick = Handler(this, &TForm10::Button16Click);
  Button20->OnClick = Handler(this, &TForm10::Button20Click);
  Button12->OnClick = Handler(this, &TForm10::Button12Click);
  Button19->OnClick = Handler(this, &TForm10::Button19Click);
  Button21->OnClick = Handler(this, &TForm10::Button21Click);
  Button15->OnClick = Handler(this, &TForm10::Button15Click);
  Button22->OnClick = Handler(this, &TForm10::Button22Click);
  Button17->OnClick = Handler(this, &TForm10::Button17Click);
  Button11->OnClick = Handler(this, &TForm10::Button11Click);
  Button14->OnClick = Handler(this, &TForm10::Button14Click);
  Button24->OnClick = Handler(this, &TForm10::Button24Click);
  Button23->OnClick = Handler(this, &TForm10::Button23Click);
  Button13->OnClick = Handler(this, &TForm10::Button13Click);
  Button2->OnClick = Handler(this, &TForm10::Button2Click);
  Button1->OnClick = Handler(this, &TForm10::Button1Click);
}

// These are the four controls that start a reading or set the channel. SINGLE mode
// (AdcConversionMode 1) disables them and CONT mode (0) enables them.
void TForm10::SetMeasuringButtons(bool enabled) {
  for (TButton* b : {Button6, Button16, Button17, Button18}) b->SetEnabled(enabled);
}

// Offers logging afresh, unchecked, on every activation. A mode other than 0 or 1 leaves the
// measuring buttons as they were.
void TForm10::ActivateWindow(TObject* Sender) {
  CheckBox2->SetVisible(true);
  CheckBox2->SetEnabled(true);
  CheckBox2->SetChecked(false);
  if (Form1->AdcConversionMode == 0) SetMeasuringButtons(true);
  if (Form1->AdcConversionMode == 1) SetMeasuringButtons(false);
}

namespace {

// Queues CMD_ADC_MODE with the mode byte and the low byte of AdcModeArgument. The mode text then
// goes to panel 10 of the link's status bar, and to panel 3 of the service window's status bar
// when that window exists. The text is set right after queuing, with no reply check.
void SendAdcMode(uint8_t mode, const char* text) {
  const uint8_t data[2] = {mode, static_cast<uint8_t>(Form1->AdcModeArgument & 0xFF)};
  Form1->QueueRequest(Form1->DeviceAddress, CMD_ADC_MODE, data, 2, 0, 0);
  Form1->StatusBar1->SetPanelText(10, text);
  if (Form21 != nullptr) Form21->StatusBar1->SetPanelText(3, text);
}

}  // namespace

// Mode byte 1 is SINGLE; the measuring buttons are disabled at once, not after a reply.
void TForm10::Button12Click(TObject* Sender) {
  SendAdcMode(1, "SINGLE");
  SetMeasuringButtons(false);
}

void TForm10::Button19Click(TObject* Sender) {
  SendAdcMode(0, "CONT");
  SetMeasuringButtons(true);
}

// Reads the calibration settings first, for the channel, and then the ADC info. The branch at the
// end tests link.AdcConversionMode only after the info read succeeded.
void TForm10::Button20Click(TObject* Sender) {
  TForm1& link = *Form1;
  const uint8_t read = kCalSettingsRead;
  // The channel list shows the device's channel only from a valid reply; after a
  // failed read it stays empty. A reply's channel other than 1 or 2 changes nothing.
  // Settings and mode are read also while the device holds error codes.
  if (calibration::Read(CMD_CAL_SETTINGS, {read})) {
    const std::span<const uint8_t> reply = LastReplyData();
    // An empty reply reads as channel 0, which the check below ignores.
    const int channel = reply.empty() ? 0 : reply[0];
    if (channel == 1 || channel == 2) {
      // A reply channel of 1 or 2 maps to list index 0 or 1; a reply byte 2, for example, selects
      // "2" and sets ActiveChannel to 1.
      ComboBox4->SetItemIndex(channel - 1);
      link.ActiveChannel = channel - 1;
    }
  } else {
    // Index -1 leaves the list without a selection; Button17Click then treats it as index 0, that
    // is channel 1.
    ComboBox4->SetItemIndex(-1);
  }
  // The mode's controls follow only a mode that the device has just reported.
  if (!calibration::Read(CMD_ADC_INFO, {})) return;
  // In CONT mode, the link window's Button17 and Label30 appear, channel alternation is hidden and
  // the measuring buttons are enabled; SINGLE mode reverses each of these.
  if (link.AdcConversionMode == 0) {
    link.Button17->SetVisible(true);
    link.Label30->SetVisible(true);
    CheckBox3->SetVisible(false);
    SetMeasuringButtons(true);
  } else if (link.AdcConversionMode == 1) {
    link.Button17->SetVisible(false);
    link.Label30->SetVisible(false);
    CheckBox3->SetVisible(true);
    SetMeasuringButtons(false);
  }
}

// Switches the ADC channel. A running loop is stopped first: the loop switch is cleared, the link
// is reset, and the code pauses before the channel request is queued. The byte sent is the list
// index plus one, and ActiveChannel takes the index.
void TForm10::Button17Click(TObject* Sender) {
  TForm1& link = *Form1;
  const bool loopRan = CheckBox1->Checked();
  if (loopRan) {
    CheckBox1->SetChecked(false);
    link.ResetLink();
    platform::Clock::Sleep(kChannelSwitchPauseMs);
  }
  // Treats no selection as index 0, so the request always names channel 1 or 2.
  const int index = ComboBox4->ItemIndex() < 0 ? 0 : ComboBox4->ItemIndex();
  const uint8_t channel = static_cast<uint8_t>(index + 1);
  link.QueueRequest(link.DeviceAddress, CMD_SELECT_CHANNEL, &channel, 1, 0, 0);
  link.ActiveChannel = index;
  // Without a running loop the switch ends here, and the loop switch stays off.
  if (!loopRan) return;
  // The switch must be set before the loop handler is called, because each loop repeats only while
  // CheckBox1 is checked.
  CheckBox1->SetChecked(true);
  // The loop that ran starts again, on the new channel.
  switch (AdcLastLoop) {
    case 1: Button6Click(this); break;
    case 2: Button18Click(this); break;
    case 3: Button16Click(this); break;
    default: break;
  }
}

// Shows the graph, starts the link's continuous output with argument 0 and marks Panel2 green. The
// terminal window opens only when its box is checked.
void TForm10::Button7Click(TObject* Sender) {
  PerformanceGraph1->SetVisible(true);
  Form1->StartContinuousOutput(0);
  Panel2->SetColor(clGreen);
  if (CheckBox4->Checked()) ShowForm(Form15);
}

// Returns Panel2 to the neutral color; the graph keeps its current visibility.
void TForm10::Button10Click(TObject* Sender) {
  Form1->StopContinuousOutput(0);
  Panel2->SetColor(clBtnFace);
}

void TForm10::Button4Click(TObject* Sender) { Form1->ResumeDeviceOutput(); }

void TForm10::Button5Click(TObject* Sender) { Form1->SuspendDeviceOutput(); }

// Queues the ADC reset with no data; the last argument here is 1, where the other requests in this
// window pass 0.
void TForm10::Button3Click(TObject* Sender) {
  Form1->QueueRequest(Form1->DeviceAddress, CMD_ADC_RESET, nullptr, 0, 0, 1);
}

void TForm10::Button21Click(TObject* Sender) { Form1->ResetDevice(); }

// Holds the flag at 1 only while the service window restarts, and clears it afterwards even when
// no service window exists.
void TForm10::Button15Click(TObject* Sender) {
  Form1->SoftResetRequested = 1;
  if (Form21 != nullptr) Form21->RestartAndReconnect();
  Form1->SoftResetRequested = 0;
}

// Closes an open port before opening it again. A port error from either step is shown in a message
// box instead of propagating.
void TForm10::Button24Click(TObject* Sender) {
  TComPort& port = *Form1->ComPort1;
  try {
    if (port.Connected()) port.Close();
    port.Open();
  } catch (const EComPort& error) {
    MessageBox(error.what(), "FEHLER", MB_OK | MB_ICONERROR);
  }
}

void TForm10::Button23Click(TObject* Sender) {
  if (Form1->ComPort1->Connected()) Form1->ComPort1->Close();
}

void TForm10::Button11Click(TObject* Sender) { ShowForm(Form6); }

// Hides Form13's GroupBox1, when that form and group are found, before showing the external
// calibration window.
void TForm10::Button14Click(TObject* Sender) {
  if (auto* extraPoints = FindComponent<TGroupBox>(Form13, "GroupBox1")) extraPoints->SetVisible(false);
  ShowForm(Form13);
}

void TForm10::Button22Click(TObject* Sender) { ShowForm(Form2); }

// Also ticks the link window's RS232 window menu item, so it matches Form5 being shown.
void TForm10::Button13Click(TObject* Sender) {
  ShowForm(Form4);
  ShowForm(Form5);
  Form1->RS232Fenster1->SetChecked(true);
}

void TForm10::Button2Click(TObject* Sender) {
  ShowForm(Form5);
  Form1->RS232Fenster1->SetChecked(true);
}

// Toggling the loop switch only makes logging available again; it starts and stops nothing itself.
void TForm10::CheckBox1Click(TObject* Sender) {
  CheckBox2->SetEnabled(true);
  CheckBox2->SetVisible(true);
}

// Hides the graph before closing, so a reopened window shows it only once a loop or the continuous
// mode starts again.
void TForm10::Button1Click(TObject* Sender) {
  PerformanceGraph1->SetVisible(false);
  Close();
}

// Resets the link and clears the loop switch, so a running loop ends at its next check. Setting
// AdcLastLoop to 0 means a later channel switch restarts no loop.
void TForm10::FormClose(TObject* Sender, TCloseAction& Action) {
  Form1->ResetLink();
  CheckBox1->SetChecked(false);
  AdcLastLoop = 0;
}
