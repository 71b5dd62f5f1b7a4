// What the test window shows of the link's reports: its status bar, the
// port, status and error labels, the received text, the device information
// and the channel controls of the weights page.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/link/device_variants.h"
#include "app/link/identity_text.h"
#include "app/link/link_utilities.h"
#include "app/test_window/test_window.h"
#include "app/common/text_table.h"

namespace {

// Indexed by the PROFIBUS state 0 to 3, with the same indices as kColours in
// ProfibusStateReported.
const char* kProfibusStateNames[4] = {"WAIT PRM", "WAIT CFG", "DATA EX", "ERROR"};

}  // namespace

void TForm1::StatusFieldShown(LinkStatusField field, const std::string& text) {
  // The numeric value of a LinkStatusField is the status-bar panel it writes to.
  StatusBar1->SetPanelText(static_cast<int>(field), text);
}

void TForm1::QueueTicked() {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::Tick), "Timer1");
  Repaint();
  // The PC clock label is updated only while the window is visible, so a hidden window keeps its
  // last time.
  if (Visible()) Label_PC_Time->SetCaption(FormatNow("%d.%m.%y   %H:%M:%S    %a"));
}

void TForm1::SendTried(int triesLeft) {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::Tries), std::to_string(triesLeft));
  Repaint();
}

void TForm1::ReceivedText(const std::string& hex) { Edit1->SetText(hex); }

void TForm1::PortStateChanged(bool open) {
  Label19->SetCaption(open ? "Open" : "Close");
  Label19->SetColor(open ? clGreen : clRed);
}

// The same thing happens whatever `on` is: Label13 is emptied and coloured like the button face,
// and Label8 goes back to the window text colour.
void TForm1::SendActivity(bool on) {
  Label13->SetCaption("");
  Label13->Font().SetColor(clBtnFace);
  Label8->Font().SetColor(clWindowText);
}

void TForm1::LinkReset() { CheckBox2->SetChecked(false); }

void TForm1::CommErrorRaised() {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::CommError), "COM-ERR");
  // Owner-draw style marks the panel. CommErrorCleared only sets the style back to text, so
  // "COM-ERR" stays as its text.
  StatusBar1->SetPanelStyle(static_cast<int>(LinkStatusField::CommError), TStatusPanelStyle::psOwnerDraw);
}

void TForm1::CommErrorCleared() {
  StatusBar1->SetPanelStyle(static_cast<int>(LinkStatusField::CommError), TStatusPanelStyle::psText);
}

void TForm1::PortNameFound(const std::string& name) {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::Port), name);
}

void TForm1::PortFailureShown(const std::string& text) {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::PortFailure), text);
}

void TForm1::StatusByteShown(const std::string& text) { Label35->SetCaption(text); }

void TForm1::DeviceErrorShown(DeviceErrorSign sign) {
  // ErrorMark paints Label13's background red, while StatusBit paints only its font red. None also
  // turns Label9's font back to black.
  switch (sign) {
    case DeviceErrorSign::ErrorMark:
      Label13->SetCaption(ByLanguage(Lang(), "FEHLER", "ERROR"));
      Label13->SetColor(clRed);
      break;
    case DeviceErrorSign::StatusBit:
      Label13->SetCaption(ByLanguage(Lang(), "FEHLER", "ERROR"));
      Label13->Font().SetColor(clRed);
      break;
    case DeviceErrorSign::None:
      Label13->SetCaption("");
      Label13->Font().SetColor(clBtnFace);
      Label9->Font().SetColor(clBlack);
      break;
    case DeviceErrorSign::ErrorCodes:
      break;  // the error bytes show in Label9
  }
}

void TForm1::ErrorCodesShown(const std::array<uint8_t, 2>& codes) {
  // Each byte shows as two upper-case hex digits, so {0x01, 0x2A} becomes "01 2A". Any nonzero
  // byte turns Label9 red and puts table text 446 in Label13; all zeros leave the colours
  // unchanged.
  Label9->SetCaption(Format("%.2X %.2X", codes[0], codes[1]));
  if (codes[0] != 0 || codes[1] != 0) {
    Label9->Font().SetColor(clRed);
    Label13->SetCaption(Text(446, Lang()));
  }
}

void TForm1::ErrorCodesCleared() {
  Label9->SetCaption("");
  Label13->SetCaption(" ");
  Label13->SetColor(clBtnFace);
}

void TForm1::AdcModeReported(const std::string& mode) {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::AdcMode), mode);
}

void TForm1::DeviceInfoShown(const DeviceInformation& d) {
  // An item that was not read shows "-", never the previous device's text.
  Label_VD417_FW->SetCaption(FirmwareNameText(d));
  Label_VD417_FV->SetCaption(IdentItemText("%.10s", d.firmwareVersion));
  Label_VD417_FD->SetCaption(IdentItemText("%.10s", d.firmwareDate));
  Label_VD417_HW->SetCaption(IdentItemText("%.4s", d.hardwareVersion));
  // Only this device's extension-board version; a first byte 0 names none.
  if (d.exbVersion && (*d.exbVersion)[0] != 0) {
    const std::array<uint8_t, 5>& exb = *d.exbVersion;
    // For exb {2, 1, 1, 0, 3}, the firmware reads "2.1" and the hardware reads "103".
    Label_EXB_FW->SetCaption(Format("%d.%d", exb[0], exb[1]));
    Label_EXB_HW->SetCaption(Format("%d%d%d", exb[2], exb[3], exb[4]));
  } else {
    ExtensionBoardAbsent();
  }
  Label_VD417_IT->SetCaption(IdentItemText("%.50s", d.info));
  Label_VD417_SN->SetCaption(IdentItemText("%.8s", d.serialNumber));
  Label_VD417_PD->SetCaption(IdentItemText("%.4s", d.productionDate));
}

void TForm1::ExtensionBoardAbsent() {
  Label_EXB_FW->SetCaption("-");
  Label_EXB_HW->SetCaption("-");
}

void TForm1::SetupCopyShown(const std::string& text) {
  StatusBar1->SetPanelText(static_cast<int>(LinkStatusField::SetupCopy), text);
}

void TForm1::ActiveChannelRead(int channel) {
  // Channel 0 shows channel 1; every other value shows channel 2.
  Button17->SetCaption(channel == 0 ? "Kan.1->Kan.2" : "Kan2.->Kan.1");
  Label31->SetCaption(channel == 0 ? "-  Kanal 1" : "-  Kanal 2");
}

void TForm1::ConversionModeKnown(bool continuous) {
  // In continuous mode the channel switch shows and RadioButton1 is checked. RadioButton1 is
  // always enabled, and RadioButton2 is enabled only outside continuous mode.
  Button17->SetVisible(continuous);
  Label30->SetVisible(continuous);
  RadioButton1->SetEnabled(true);
  if (continuous) RadioButton1->SetChecked(true);
  RadioButton2->SetEnabled(!continuous);
}

void TForm1::ChannelShown() { Label31->SetVisible(true); }

void TForm1::DeviceClockRead(const std::optional<std::array<uint8_t, 10>>& clock) {
  // "-" stands when no device clock is known.
  Label_VD417_Time->SetCaption(clock ? DeviceClockText(*clock) : "-");
}

void TForm1::ShowDeviceClock() { DeviceClockRead(KnownDeviceClock()); }


void TForm1::ContinuousOutputStarted() {
  // A window timer ticks at most every 10 ms, as on the platform the program
  // was made for: finer settings show at that pace instead of waking the
  // window thread a thousand times a second.
  Timer3->SetInterval(std::max(Options.sdcont_avg_time, kMinDisplayTickMs));
  Timer3->SetEnabled(true);
}

void TForm1::ContinuousOutputStopping() {
  Timer3->SetEnabled(false);
  // The last reading shown, before the ring index is cleared.
  streamTexts_->Flush();
}

void TForm1::ProfibusStateReported(int state) {
  // A negative state shows dashes. Otherwise the state indexes both tables, so state 2 shows "02"
  // in green and "DATA EX"; it must not exceed 3.
  if (state < 0) {
    Label4->SetCaption("-");
    Label4->Font().SetColor(clBlack);
    Label1->SetCaption("-");
    return;
  }
  static constexpr TColor kColours[4] = {clBlack, clBlack, clGreen, clRed};
  Label4->SetCaption(Format("%.2X", state));
  Label4->Font().SetColor(kColours[state]);
  Label1->SetCaption(kProfibusStateNames[state]);
}
