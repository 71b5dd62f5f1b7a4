/*
 * Builds and runs the device address window, with one row for each bus address 1 to 16. Each row
 * holds a label, a read-only presence box, a panel that turns green for the current address and a
 * select button. A search clears the presence flags in the link's request queues, runs the link's
 * device search three times and then marks the current address. SearchListening and SearchEnded
 * lock and unlock the rows around a search and copy its presence flags into the boxes. Selecting
 * an address makes it the link's DeviceAddress, and closing stores it in the options.
 */
#include "app/diag/address_list.h"

#include <cstdlib>
#include <string>

#include "app/test_window/test_window.h"
#include "app/common/text_table.h"
#include "app/service/service_window.h"

TForm9* Form9 = nullptr;

TForm9::TForm9() {
  SubscribeToLink(this);
  SetName("Form9");
  SetCaption("Geräteadressen");
  // Tall enough for the bottom row with "Beenden" below the title bar and frame.
  SetSize(400, 448);
  Label2 = new TLabel(this, "Angeschlossene Geräte");
  Label2->SetName("Label2");
  Label2->SetBounds(8, 8, 200, 16);
  // Row k sits at y = 32 + (k-1)*20, so row 16 lands at 332, and its controls go to index k-1 of
  // the four arrays.
  for (int k = 1; k <= 16; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    const int top = 32 + (k - 1) * 20;
    auto* label = new TLabel(this, "Gerät - Adresse " + std::to_string(k));
    // Row 1's label is Label1 but row k's is Label(k+1), and the buttons are Button2 to Button17.
    // Label18, Button18 and Button1 are left for the bottom controls.
    label->SetName(k == 1 ? std::string("Label1") : "Label" + std::to_string(k + 1));
    label->SetBounds(8, top, 150, 16);
    AddressLabels[i] = label;
    auto* box = new TCheckBox(this);
    box->SetName("CheckBox" + std::to_string(k));
    box->SetBounds(180, top, 16, 16);
    box->SetEnabled(false);
    PresenceBoxes[i] = box;
    auto* panel = new TPanel(this);
    panel->SetName("Panel" + std::to_string(k));
    panel->SetBounds(206, top + 2, 12, 12);
    AddressPanels[i] = panel;
    auto* button = new TButton(this, "Auswahl");
    button->SetName("Button" + std::to_string(k + 1));
    button->SetBounds(240, top, 80, 18);
    SelectButtons[i] = button;
  }
  // Row i's select button gets the i-th entry, Button2Click for the first row through
  // Button17Click for the sixteenth; the order must match SelectButtons.
  static constexpr void (TForm9::*kSelect[16])(TObject*) = {
      &TForm9::Button2Click,  &TForm9::Button3Click,  &TForm9::Button4Click,  &TForm9::Button5Click,
      &TForm9::Button6Click,  &TForm9::Button7Click,  &TForm9::Button8Click,  &TForm9::Button9Click,
      &TForm9::Button10Click, &TForm9::Button11Click, &TForm9::Button12Click, &TForm9::Button13Click,
      &TForm9::Button14Click, &TForm9::Button15Click, &TForm9::Button16Click, &TForm9::Button17Click};
  for (size_t i = 0; i < SelectButtons.size(); ++i) SelectButtons[i]->OnClick = Handler(this, kSelect[i]);
  Label18 = new TLabel(this, "Broadcast");
  Label18->SetName("Label18");
  Label18->SetBounds(8, 360, 80, 16);
  Button18 = new TButton(this, "Geräte suchen");
  Button18->SetName("Button18");
  Button18->SetBounds(90, 356, 110, 22);
  Button18->OnClick = Handler(this, &TForm9::Button18Click);
  Label20 = new TLabel(this, "-> Bitte warten...");
  Label20->SetName("Label20");
  Label20->SetBounds(210, 360, 140, 16);
  Label20->SetVisible(false);
  CheckBox17 = new TCheckBox(this, "Zyklisches Broadcast (>5000ms)");
  CheckBox17->SetName("CheckBox17");
  CheckBox17->SetBounds(8, 386, 220, 20);
  Edit1 = new TEdit(this, "5000");
  Edit1->SetName("Edit1");
  // Five characters cap a typed cycle time at 99999 ms.
  Edit1->SetMaxLength(5);
  Edit1->SetBounds(230, 386, 50, 20);
  Edit1->OnExit = Handler(this, &TForm9::Edit1Exit);
  Label19 = new TLabel(this, "ms");
  Label19->SetName("Label19");
  Label19->SetBounds(284, 388, 20, 16);
  Button1 = new TButton(this, "Beenden");
  Button1->SetName("Button1");
  Button1->SetBounds(310, 384, 80, 24);
  Button1->OnClick = Handler(this, &TForm9::Button1Click);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

// Clears the presence flags first, so entries from an earlier search do not remain, then runs the
// three searches one after another.
void TForm9::PollDevices() {
  ClearDevicePresence();
  for (int i = 0; i < 3; ++i) Form1->SearchDevices();
  ShowCurrentAddress();
}

void TForm9::ClearDevicePresence() {
  // Clears queues 0 to 16, seventeen entries, while the boxes show only addresses 1 to 16.
  for (int address = 0; address <= 16; ++address) Form1->RequestQueues[static_cast<size_t>(address)].Present = 0;
  for (TCheckBox* box : PresenceBoxes) box->SetChecked(false);
}

void TForm9::ResetAddressPanels() {
  for (TPanel* panel : AddressPanels) panel->SetColor(clBtnFace);
}

void TForm9::ShowDevicePresence() {
  for (int k = 1; k <= 16; ++k) {
    // Queue k feeds box k-1; a Present value other than 0 or 1 leaves the box as it is.
    const int present = Form1->RequestQueues[static_cast<size_t>(k)].Present;
    if (present == 1)
      PresenceBoxes[static_cast<size_t>(k - 1)]->SetChecked(true);
    else if (present == 0)
      PresenceBoxes[static_cast<size_t>(k - 1)]->SetChecked(false);
  }
}

// Mirrors the address to the service window's Edit5 and to the link window's Label16 in green. An
// address outside 1 to 16 lights no panel but is still shown as text.
void TForm9::ShowCurrentAddress() {
  ResetAddressPanels();
  const int address = Form1->DeviceAddress;
  if (address >= 1 && address <= 16) AddressPanels[static_cast<size_t>(address - 1)]->SetColor(clGreen);
  const std::string text = std::to_string(address);
  if (Form21 != nullptr) Form21->Edit5->SetText(text);
  Form1->Label16->SetCaption(text);
  Form1->Label16->Font().SetColor(clGreen);
}

void TForm9::DisableSelectButtons() {
  for (TButton* b : SelectButtons) b->SetEnabled(false);
}

void TForm9::EnableSelectButtons() {
  for (TButton* b : SelectButtons) b->SetEnabled(true);
}

// Text rows: 401 is the caption and 402 the heading, 403 to 418 the row labels, 419 to 421 the
// broadcast line, 422 to 437 the select buttons, and 438 and 439 the search and close buttons.
// Without a link object, the texts are German.
void TForm9::ChangeLanguage() {
  const int lang = Form1 != nullptr ? Form1->Options.lang : 0;
  SetCaption(Text(401, lang));
  Label2->SetCaption(Text(402, lang));
  for (size_t i = 0; i < AddressLabels.size(); ++i) AddressLabels[i]->SetCaption(Text(403 + static_cast<int>(i), lang));
  Label18->SetCaption(Text(419, lang));
  Label20->SetCaption(Text(420, lang));
  CheckBox17->SetCaption(Text(421, lang));
  for (size_t i = 0; i < SelectButtons.size(); ++i) SelectButtons[i]->SetCaption(Text(422 + static_cast<int>(i), lang));
  Button18->SetCaption(Text(438, lang));
  Button1->SetCaption(Text(439, lang));
}

void TForm9::SelectAddress(int address) {
  Form1->DeviceAddress = address;
  ShowCurrentAddress();
}

namespace {

// The cycle time in Edit1: its leading digits, 0 when it has none.
int CycleTimeMs(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

// Runs one search per click. With cyclic broadcast checked, the link's Timer8 is then set to
// Edit1's value and started.
void TForm9::Button18Click(TObject* Sender) {
  PollDevices();
  if (!CheckBox17->Checked()) return;
  Form1->Timer8->SetInterval(CycleTimeMs(Edit1->Text()));
  Form1->Timer8->SetEnabled(true);
}

void TForm9::Edit1Exit(TObject* Sender) {
  // Raises anything under 5000 to 5000 when the field is left, including empty or non-numeric
  // text.
  if (CycleTimeMs(Edit1->Text()) < 5000) Edit1->SetText("5000");
}

void TForm9::Button1Click(TObject* Sender) { Close(); }

void TForm9::FormClose(TObject* Sender, TCloseAction& Action) {
  // Every close ends the cyclic search after its next poll: a hidden window
  // would otherwise go on searching, and each search disconnects the
  // service window.
  CheckBox17->SetChecked(false);
  // Stores only the low byte of DeviceAddress, the width of vd417_adr.
  Form1->Options.vd417_adr = static_cast<uint8_t>(Form1->DeviceAddress & 0xFF);
}

void TForm9::DeviceSearchAccepted() { Show(); }

// Locks every select button and the search button and shows the wait hint.
void TForm9::SearchListening() {
  DisableSelectButtons();
  Label20->SetVisible(true);
  Button18->SetEnabled(false);
}

// Restores the buttons and hide the hint only when idle is true, but refreshes the presence boxes
// on every call.
void TForm9::SearchEnded(bool idle) {
  if (idle) {
    Label20->SetVisible(false);
    Button18->SetEnabled(true);
    EnableSelectButtons();
  }
  ShowDevicePresence();
}
