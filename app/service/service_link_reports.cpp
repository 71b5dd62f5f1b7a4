// What the service window shows of the link's reports: the activity lamp,
// the status bar and texts of the connection, the device's status, and the
// adaptation of its menus and controls to the identified device.
#include <string>

#include "app/link/link_protocol.h"
#include "app/test_window/test_window.h"
#include "app/common/text_table.h"
#include "app/service/service_window.h"

namespace {

// Falls back to language 0 when the test window does not exist, so these reports never need Form1
// to choose a text.
int Lang() { return Form1 != nullptr ? Form1->Options.lang : 0; }

}  // namespace

// The lamp is maroon while data goes out and the plain button face otherwise.
void TForm21::SendActivity(bool on) { Panel2->SetColor(on ? clMaroon : clBtnFace); }

// Acts only while ServiceConnected is 1, by the same path as a click on Button1; without a
// connection an error changes nothing here.
void TForm21::CommErrorRaised() {
  if (ServiceConnected == 1) Button1Click(nullptr);
}

// Button1 stays disabled for as long as the error text stands in Label14; CommErrorCleared enables
// it again.
void TForm21::CommErrorShown(const std::string& text) {
  Button1->SetEnabled(false);
  Label14->SetCaption(text);
}

// Panel 0 keeps "ERR" after the error is cleared, until PortNameFound writes a port name over it.
void TForm21::CommErrorCleared() {
  Button1->SetEnabled(true);
  Label14->SetCaption("");
  StatusBar1->SetPanelText(0, "ERR");
}

// Panel 0 is owner-drawn, so the text reaches the screen through StatusBar1DrawPanel.
void TForm21::PortNameFound(const std::string& name) { StatusBar1->SetPanelText(0, name); }

// The widest panel has room for the port, its device and the cause.
void TForm21::PortFailureShown(const std::string& text) { StatusBar1->SetPanelText(4, text); }

void TForm21::ServiceEndWanted() { Button1Click(nullptr); }

// Shares panel 4 with PortFailureShown, so whichever of the two runs last decides what it shows.
void TForm21::ExpertReplyLine(const std::string& hex) { StatusBar1->SetPanelText(4, hex); }

void TForm21::StatusByteShown(const std::string& text) {
  // Outside expert view, panel 1 keeps whatever text it had.
  if (Form1->ExpertView == 1) StatusBar1->SetPanelText(1, text);
}

// Each bit gets its own label, and overload wins over underload: a status with both bits set shows
// only the overload text in Label18.
void TForm21::DeviceStatusReceived(uint8_t status) {
  const int lang = Lang();
  Label22->SetCaption((status & DEVICE_STATUS_LOAD_CELL_ERROR) ? ByLanguage(lang, "BRÜCKENFEHLER", "LOAD-CELL ERROR")
                                                               : "");
  if (status & DEVICE_STATUS_OVERLOAD)
    Label18->SetCaption(ByLanguage(lang, "ÜBERLAST", "OVERLOAD"));
  else if (status & DEVICE_STATUS_UNDERLOAD)
    Label18->SetCaption(ByLanguage(lang, "UNTERLAST", "UNDERLOAD"));
  else
    Label18->SetCaption("");
}

// Any sign other than None shows Label12.
void TForm21::DeviceErrorShown(DeviceErrorSign sign) { Label12->SetVisible(sign != DeviceErrorSign::None); }

void TForm21::AdcModeReported(const std::string& mode) { StatusBar1->SetPanelText(3, mode); }

void TForm21::SetupBackupKnown(bool present) { SetupRestore1->SetEnabled(present); }

void TForm21::ConnectionText(const std::string& text) { Label14->SetCaption(text); }

// Each call adds one dot to whatever Label14 shows, so three steps after ConnectionText add three
// dots; the next ConnectionText replaces them.
void TForm21::ConnectionStep() { Label14->SetCaption(Label14->Caption() + "."); }

void TForm21::WeightOutputStopped() { KontModeGewichtswerte1->SetChecked(false); }

// Must run before VariantAdapted and BoardAdapted, because a later call would show again what they
// hid.
void TForm21::DeviceAnswered() {
  // Everything a variant may hide is offered first.
  GroupBox2->SetVisible(true);
  Kanal2->SetVisible(true);
}

// Without channel2, Label17 and Edit4 keep their earlier state; a single channel hides group 2 and
// the Kanal2 menu, which this method never shows again.
void TForm21::VariantAdapted(const VariantAdaptation& variant) {
  Label16->SetCaption(variant.channel1.text);
  Edit2->SetVisible(variant.channel1.nominalField);
  if (variant.channel2) {
    Label17->SetCaption(variant.channel2->text);
    Edit4->SetVisible(variant.channel2->nominalField);
  }
  Label4->SetVisible(variant.nominalCaption);
  if (variant.singleChannel) {
    GroupBox2->SetVisible(false);
    Kanal2->SetVisible(false);
  }
}

// Once the board is known, ParameterKanal01 is always hidden and ParameterKanal11 always shown,
// the reverse of BoardUnknown; noExtensionBoard can hide GroupBox2 but never shows it.
void TForm21::BoardAdapted(const HardwareAdaptation& board) {
  Edit5->SetEnabled(board.addressEditEnabled);
  Profibus1->SetVisible(board.profibusMenu);
  Label10->SetVisible(board.deviceDataLabel);
  ParameterExb11->SetVisible(board.exbMenus);
  ParameterExb12->SetVisible(board.exbMenus);
  ParameterKanal01->SetVisible(false);
  ParameterGlobal10->SetVisible(board.globalParameterMenu);
  ParameterKanal11->SetVisible(true);
  ParameterKanal12->SetVisible(board.channel2ParameterMenu);
  Inkrementalwerte1->SetEnabled(board.incrementalMenu);
  if (board.noExtensionBoard) GroupBox2->SetVisible(false);
}

void TForm21::BoardUnknown() {
  // As the window starts; the address field as the interface type sets it.
  Edit5->SetEnabled(Form1 != nullptr && Form1->Options.rs485 == 1);
  // These entries are shown and the next ones hidden, the opposite of what BoardAdapted does to
  // ParameterKanal01 and ParameterKanal11.
  for (TMenuItem* item : {Profibus1, ParameterExb11, ParameterExb12, ParameterKanal01}) item->SetVisible(true);
  for (TMenuItem* item : {ParameterGlobal10, ParameterKanal11, ParameterKanal12}) item->SetVisible(false);
  Label10->SetVisible(true);
  Inkrementalwerte1->SetEnabled(true);
}

void TForm21::DeviceListOffered(bool enabled) { ShowVD4171->SetEnabled(enabled); }

void TForm21::FirmwareVersionKnown() {
  // Any result of CheckFirmwareVersion other than 1 gives 0, and without a test window nothing is
  // stored.
  if (Form1 != nullptr) Form1->FirmwareSeries0 = CheckFirmwareVersion() == 1 ? 1 : 0;
}

void TForm21::SetupCopyShown(const std::string& text) { StatusBar1->SetPanelText(2, text); }

void TForm21::ConversionModeKnown(bool continuous) {
  // The log-function entry is unchecked before it is hidden, so it never stays checked while out
  // of sight; channel two's display gets the inverse flag.
  if (!continuous) Logfunktionaktiv1->SetChecked(false);
  Logfunktionaktiv1->SetVisible(continuous);
  ShowChannelTwoActive(!continuous);
}
