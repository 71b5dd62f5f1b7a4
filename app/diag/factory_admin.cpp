/*
 * Writes a device's identity items (serial number, info text, production date, variant), erases
 * the set-up or the factory calibration of both channels, and resets the device. The constructor
 * lays out and wires the controls, then runs FormCreate to lock the variant field. Each activation
 * refills the edits from Form1's copies of the identity when DeviceInfoRead is 1, and remembers
 * what it filled in filledTexts_. Every identity send builds its request with IdentTextRequest or
 * IdentVariantRequest and passes it to SendIdent. Text writes and the all-items write then set
 * DeviceInfoRead to 0, so later activations stop refilling from the link's copies. A variant goes
 * out only after VariantAccepted approves it, or while Label4 has unlocked it.
 */
#include "app/diag/factory_admin.h"

#include <array>

#include "app/diag/calibration_support.h"
#include "app/diag/ident_data.h"
#include "app/test_window/test_window.h"
#include "platform/forms/dialog_layout.h"

// Other forms test this pointer for null before they use it.
TForm7* Form7 = nullptr;

namespace {

// The variant field's maximum length while locked; Label4Click tells the locked from the unlocked
// state by comparing MaxLength with this value.
constexpr int VARIANT_LENGTH_LOCKED = 2;
constexpr int VARIANT_LENGTH_UNLOCKED = 3;
// The first data byte of each CMD_FACTORY_DATA request in Button7Click; the channel number follows
// it.
constexpr uint8_t FACTORY_CAL_ERASE = 0x96;

}  // namespace

TForm7::TForm7() {
  SetName("Form7");
  SetCaption("Setup-Admin (S/N  /  Infotext)");
  SetClientSize(520, 324);

  // Each edit's last argument equals the field length that the header gives for it: 8, 50, 4 and
  // 2.
  const DialogLayout g(this);
  constexpr int kLeft = 16;
  constexpr int kSendLeft = 420;
  Label1 = g.Label("Label1", "S/N (Fabr.-Nr.)", kLeft, 12, 300);
  Edit1 = g.Edit("Edit1", kLeft, 30, 120, 8);
  Button1 = g.Button("Button1", "Senden", kSendLeft, 28, 84);
  Label2 = g.Label("Label2", "Infotext", kLeft, 62, 300);
  Edit2 = g.Edit("Edit2", kLeft, 80, 390, 50);
  Button2 = g.Button("Button2", "Senden", kSendLeft, 78, 84);
  Label3 = g.Label("Label3", "Produktionsdatum (MMJJ - Monat/Jahr)", kLeft, 112, 300);
  Edit3 = g.Edit("Edit3", kLeft, 130, 60, 4);
  Button4 = g.Button("Button4", "Senden", kSendLeft, 128, 84);
  Label6 = g.Label("Label6", "VD417-Variante", kLeft, 162, 300);
  Label4 = g.Label("Label4", "VD417.", kLeft, 183, 48);
  Edit4 = g.Edit("Edit4", kLeft + 50, 180, 40, VARIANT_LENGTH_LOCKED);
  Button10 = g.Button("Button10", "Senden", kSendLeft, 178, 84);
  Button5 = g.Button("Button5", "Senden aller Daten", kSendLeft - 104, 222, 188);
  Button8 = g.Button("Button8", "Setup löschen -> 0xFF", kLeft, 222, 170);
  Button7 = g.Button("Button7", "Werkskalib. löschen", kLeft, 254, 170);
  Button9 = g.Button("Button9", "Reset VD417", kLeft, 286, 170);
  Button6 = g.Button("Button6", "Abbrechen", kSendLeft - 104, 286, 90);
  Button3 = g.Button("Button3", "Beenden", kSendLeft - 6, 286, 90);

  Label4->OnClick = Handler(this, &TForm7::Label4Click);
  Edit4->OnExit = Handler(this, &TForm7::Edit4Exit);
  Button1->OnClick = Handler(this, &TForm7::Button1Click);
  Button2->OnClick = Handler(this, &TForm7::Button2Click);
  Button4->OnClick = Handler(this, &TForm7::Button4Click);
  Button10->OnClick = Handler(this, &TForm7::Button10Click);
  Button5->OnClick = Handler(this, &TForm7::Button5Click);
  Button8->OnClick = Handler(this, &TForm7::Button8Click);
  Button7->OnClick = Handler(this, &TForm7::Button7Click);
  Button9->OnClick = Handler(this, &TForm7::Button9Click);
  Button6->OnClick = Handler(this, &TForm7::Button6Click);
  Button3->OnClick = Handler(this, &TForm7::Button3Click);
  OnActivate = Handler(this, &TForm7::FormActivate);
  // Called directly, so the variant field starts locked, black and unchecked-for-unlock before the
  // first activation.
  FormCreate(this);
}

// Puts the variant field back into its locked state: two characters, black text, VariantUnlocked
// 0.
void TForm7::FormCreate(TObject* Sender) {
  Edit4->SetMaxLength(VARIANT_LENGTH_LOCKED);
  Edit4->Font().SetColor(clBlack);
  VariantUnlocked = 0;
}

void TForm7::FormActivate(TObject* Sender) {
  const TForm1& link = *Form1;
  // The order of these edits must match both identity and filledTexts_: serial, date, info text,
  // variant.
  const std::array<TEdit*, 4> edits = {Edit1, Edit3, Edit2, Edit4};
  // The variant is shown as a decimal number, for example 21 becomes "21".
  const std::array<std::string, 4> identity = {IdentFieldText(link.SerialNumberText, 8),
                                               IdentFieldText(link.ProductionDateText, 4),
                                               IdentFieldText(link.InfoText, 50), std::to_string(link.DeviceVariant)};
  // When the link's copies come from this device they overwrite every field, including text the
  // user typed.
  if (link.DeviceInfoRead == 1) {
    for (size_t i = 0; i < edits.size(); ++i) edits[i]->SetText(identity[i]);
    filledTexts_ = identity;
    return;
  }
  // The identity was not read from this device: a field still showing what an
  // earlier read filled in is emptied once the link no longer holds that text
  // (another device, or an item not read), so that it cannot be sent to this
  // device. Text the user typed stays.
  for (size_t i = 0; i < edits.size(); ++i)
    if (edits[i]->Text() == filledTexts_[i] && filledTexts_[i] != identity[i]) edits[i]->SetText("");
}

// The result comes from calibration::Send with CMD_IDENT_DATA, so every identity write uses the
// same command.
bool TForm7::SendIdent(const std::vector<uint8_t>& data) { return calibration::Send(CMD_IDENT_DATA, data); }

bool TForm7::VariantAccepted() {
  // Per ident_data.h only 1, 2, 3, 11 and 21 to 25 pass. "5x" gives 5 and is refused, and an empty
  // field gives 0 and is refused.
  if (VariantUnlocked == 1 || IsValidVariant(VariantValue(Edit4->Text()))) return true;
  MessageBoxUntilOk("Falsche VD417-Variante!", "HINWEIS", MB_ICONERROR);
  Edit4->SetFocus();
  return false;
}

// Sends without an emptiness check; per IdentTextRequest, an empty edit writes a field of zeros.
// The result is not checked.
void TForm7::Button1Click(TObject* Sender) {
  SendIdent(IdentTextRequest(IDENT_SERIAL, Edit1->Text()));
  // After this write the link's copy of the identity no longer reflects the device, so
  // FormActivate stops refilling from it.
  Form1->DeviceInfoRead = 0;
}

void TForm7::Button2Click(TObject* Sender) {
  // The "-" replaces the empty text in the edit itself, so the user sees it there as well.
  if (Edit2->Text().empty()) Edit2->SetText("-");
  SendIdent(IdentTextRequest(IDENT_INFO_TEXT, Edit2->Text()));
  Form1->DeviceInfoRead = 0;
}

void TForm7::Button4Click(TObject* Sender) {
  SendIdent(IdentTextRequest(IDENT_DATE, Edit3->Text()));
  Form1->DeviceInfoRead = 0;
}

void TForm7::Button10Click(TObject* Sender) {
  // The link's copies stay valid: the next activation shows the device's variant again.
  if (!VariantAccepted()) return;
  // VariantAccepted returns false without sending when the variant is refused; it has already
  // shown its message.
  SendIdent(IdentVariantRequest(VariantByte(Edit4->Text())));
}

// Shows one message for each empty field, not only the first, and the focus ends on the last empty
// field. Nothing is sent if any field is empty or the variant is refused.
void TForm7::Button5Click(TObject* Sender) {
  struct Field {
    TEdit* edit;
    const char* missing;
  };
  const Field fields[] = {
      {Edit1, "Bitte Daten für S/N (Fabr.-Nr.) eingeben!"},
      {Edit2, "Bitte Daten für Infotext eingeben!"},
      {Edit3, "Bitte Daten für Produktionsdatum eingeben!"},
      {Edit4, "Bitte Daten für VD417-Variante eingeben!"},
  };
  // Reset on every click. While it stays 1, including after this click returns, Edit4Exit does not
  // check the variant.
  AdminDataMissing = 0;
  for (const Field& field : fields) {
    if (!field.edit->Text().empty()) continue;
    AdminDataMissing = 1;
    MessageBoxUntilOk(field.missing, "HINWEIS", MB_ICONINFORMATION);
    field.edit->SetFocus();
  }
  if (AdminDataMissing == 1 || !VariantAccepted()) return;

  // All four are sent even after a failure, and each is judged on its own.
  bool allOk = SendIdent(IdentVariantRequest(VariantByte(Edit4->Text())));
  // SendIdent stands before && so that it runs even when allOk is already false; the reverse order
  // would skip the later sends.
  allOk = SendIdent(IdentTextRequest(IDENT_SERIAL, Edit1->Text())) && allOk;
  allOk = SendIdent(IdentTextRequest(IDENT_DATE, Edit3->Text())) && allOk;
  allOk = SendIdent(IdentTextRequest(IDENT_INFO_TEXT, Edit2->Text())) && allOk;
  // Cleared even when a send failed, because the device may already hold some of the new items.
  Form1->DeviceInfoRead = 0;
  if (allOk)
    MessageBoxUntilOk("OK!", "HINWEIS", MB_ICONINFORMATION);
  else
    MessageBoxUntilOk("FEHLER!", "FEHLER", MB_ICONERROR);
}

// The variant's result is not used here; the message and the focus returning to the field are the
// effect.
void TForm7::Edit4Exit(TObject* Sender) {
  if (AdminDataMissing == 1) return;
  VariantAccepted();
}

void TForm7::Label4Click(TObject* Sender) {
  // The state is read from MaxLength, so FormCreate's reset and this toggle stay consistent
  // without a separate flag.
  const bool unlock = Edit4->MaxLength() == VARIANT_LENGTH_LOCKED;
  Edit4->SetMaxLength(unlock ? VARIANT_LENGTH_UNLOCKED : VARIANT_LENGTH_LOCKED);
  Edit4->Font().SetColor(unlock ? clRed : clBlack);
  VariantUnlocked = unlock ? 1 : 0;
  // The factory-calibration erase button is shown only while the variant is unlocked; locking
  // again hides it.
  Button7->SetVisible(unlock);
}

void TForm7::Button8Click(TObject* Sender) {
  TForm1& link = *Form1;
  // Queued on the link without data bytes and outside SendIdent; the result is not checked.
  link.QueueRequest(link.DeviceAddress, CMD_SETUP_ERASE, nullptr, 0, 0, 1);
}

void TForm7::Button7Click(TObject* Sender) {
  TForm1& link = *Form1;
  // Two requests, one for channel 0 and one for channel 1, each [FACTORY_CAL_ERASE, channel].
  // Their results are not checked.
  for (uint8_t channel : {0, 1}) {
    const uint8_t data[] = {FACTORY_CAL_ERASE, channel};
    link.QueueRequest(link.DeviceAddress, CMD_FACTORY_DATA, data, 2, 0, 0);
  }
}

void TForm7::Button9Click(TObject* Sender) { Form1->ResetDevice(); }

void TForm7::Button3Click(TObject* Sender) { Close(); }

// Like "Beenden", this only closes the form; writes already sent stay in the device.
void TForm7::Button6Click(TObject* Sender) { Close(); }
