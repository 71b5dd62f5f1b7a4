/*
 * Builds a dialog that shows how many extra calibration points the device holds for the chosen
 * channel, sends a typed load value as a new point, and deletes the last extra point or all of
 * them. Each change goes through calibration::Send and is followed by ReadExtraPoints, which
 * rereads the count and sets the labels and buttons from it. MultipointDialogActive makes
 * activation run its set-up once per opening, and it tells FormClose whether a button has already
 * left the dialog. After a change has been sent, RequireRestart disables cancelling, so every way
 * out, including closing the window, runs Button1Click, which marks setup and calibration for
 * rereading and restarts the device connection.
 */
#include "app/params/multipoint_calibration.h"

#include <string>
#include <vector>

#include "app/diag/calibration_support.h"
#include "app/test_window/test_window.h"
#include "app/common/text_table.h"
#include "app/service/load_calibration.h"
#include "app/service/service_window.h"
#include "app/setup/setup_messages.h"
#include "platform/forms/dialog_layout.h"

TForm26* Form26 = nullptr;

namespace {

// Rows of the language text table read through LangText: the first two are message texts, and the
// rest are captions that ChangeLanguage puts on the controls.
constexpr int ROW_NO_VALUE = 356;
constexpr int ROW_READ_FAILED = 357;
constexpr int ROW_CAPTION = 358;
constexpr int ROW_ADDITIONAL_POINT = 359;
constexpr int ROW_MAX = 360;
constexpr int ROW_STORE_LOAD = 361;
constexpr int ROW_DELETE_POINTS = 362;
constexpr int ROW_OK = 363;
constexpr int ROW_LAST_POINT = 364;
constexpr int ROW_ALL_POINTS = 365;
constexpr int ROW_CANCEL = 366;
constexpr int ROW_EXIT = 367;

// A count above this is taken as a failed read, and a count equal to it shows the red MAX label.
constexpr int kMaxExtraPoints = 6;
constexpr int kValueLength = 9;
// Second data byte of CMD_DELETE_CAL_POINTS, after the channel byte: Button3 sends 0 and Button4
// sends 1.
constexpr uint8_t DELETE_LAST = 0;
constexpr uint8_t DELETE_ALL = 1;

}  // namespace

// Places the controls at fixed positions and wires the handlers; most captions set here are
// replaced by ChangeLanguage, and Label2 and Label8 get their values on activation.
TForm26::TForm26() {
  SetName("Form26");
  SetCaption("Mehrpunktkalibrierung");
  SetClientSize(420, 232);
  OnActivate = Handler(this, &TForm26::FormActivate);
  // Closing the window by its frame runs FormClose, which then goes through Button5Click or
  // Button1Click.
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  const DialogLayout at(this);
  Label7 = at.Label("Label7", ".", 12, 10, 396);
  Label7->Font().SetBold(true);
  Label4 = at.Label("Label4", "Zusatzpunkt", 12, 44, 150);
  Label2 = at.Label("Label2", ".", 170, 44, 28);
  Label2->Font().SetBold(true);
  Label3 = at.Label("Label3", "/ 6", 200, 44, 30);
  Label5 = at.Label("Label5", "->MAX.!", 240, 44, 80);
  Label5->Font().SetColor(clRed);
  Label5->Font().SetBold(true);
  // ReadExtraPoints shows Label5 only while the device holds the maximum of extra points.
  Label5->SetVisible(false);

  Label1 = at.Label("Label1", "Last speichern", 12, 80, 150);
  Edit1 = at.Edit("Edit1", 170, 78, 90, kValueLength);
  Label8 = at.Label("Label8", ".", 266, 80, 60);
  Label8->Font().SetBold(true);
  Button2 = at.Button("Button2", "OK", 336, 76, 72);

  Label6 = at.Label("Label6", "Zusatzpunkte löschen", 12, 124, 150);
  Button3 = at.Button("Button3", "Letzen Zusatzpunkt", 170, 120, 170);
  Button4 = at.Button("Button4", "Alle Zusatzpunkte", 170, 152, 170);

  Button5 = at.Button("Button5", "Abbrechen", 216, 196, 95);
  Button1 = at.Button("Button1", "Beenden", 313, 196, 95);

  Button2->OnClick = Handler(this, &TForm26::Button2Click);
  Button3->OnClick = Handler(this, &TForm26::Button3Click);
  Button4->OnClick = Handler(this, &TForm26::Button4Click);
  Button1->OnClick = Handler(this, &TForm26::Button1Click);
  Button5->OnClick = Handler(this, &TForm26::Button5Click);
}

// Only the controls with fixed wording get texts from the table; the count and unit labels keep
// their run-time values.
void TForm26::ChangeLanguage() {
  SetCaption(LangText(ROW_CAPTION));
  Label4->SetCaption(LangText(ROW_ADDITIONAL_POINT));
  Label5->SetCaption(LangText(ROW_MAX));
  Label1->SetCaption(LangText(ROW_STORE_LOAD));
  Label6->SetCaption(LangText(ROW_DELETE_POINTS));
  Button2->SetCaption(LangText(ROW_OK));
  Button3->SetCaption(LangText(ROW_LAST_POINT));
  Button4->SetCaption(LangText(ROW_ALL_POINTS));
  Button5->SetCaption(LangText(ROW_CANCEL));
  Button1->SetCaption(LangText(ROW_EXIT));
}

// Channel byte for the device commands: 2 when Form21's CalibrationChannel is 1, otherwise 1, also
// when Form21 is null; for example CalibrationChannel 0 gives 1.
uint8_t TForm26::ChannelByte() const { return Form21 != nullptr && Form21->CalibrationChannel == 1 ? 2 : 1; }

// Asks the device for its calibration point count on the current channel and sets the count label,
// the MAX label and the store and delete buttons from the reply.
void TForm26::ReadExtraPoints() {
  if (!calibration::Read(CMD_READ_CAL_POINTS, {ChannelByte()})) {
    // No count came: nothing of the last reply is shown as the device's.
    Label2->SetCaption("-");
    Label5->SetVisible(false);
    Button3->SetEnabled(false);
    Button4->SetEnabled(false);
    return;
  }
  // The device counts zero and end point among its calibration points.
  const int n = calibration::ReplyData(0) - 1;
  // A count above six locks storing and deleting and reports a failed read; for example a reply of
  // 9 gives n = 8 and ends here.
  if (n > kMaxExtraPoints) {
    Button2->SetEnabled(false);
    Button3->SetEnabled(false);
    Button4->SetEnabled(false);
    // Focus moves to Button5 only while it is enabled, that is, before any change has been sent.
    if (Button5->Enabled()) Button5->SetFocus();
    ShowUntilOk(LangText(ROW_READ_FAILED), ROW_TITLE_ERROR, MB_ICONERROR);
    return;
  }
  // At n = 6 the MAX label appears, and for any smaller count it is hidden.
  Label5->SetVisible(n == kMaxExtraPoints);
  Label2->SetCaption(std::to_string(n));
  Button2->SetEnabled(true);
  Edit1->SetFocus();
  // Deleting is offered only when at least one extra point is stored; a reply of 1 gives n = 0 and
  // disables both delete buttons.
  const bool stored = n >= 1 && n <= kMaxExtraPoints;
  Button3->SetEnabled(stored);
  Button4->SetEnabled(stored);
}

// The set-up runs only on the first activation after opening: the flag stays 1 until Button1Click
// or Button5Click clears it, so returning to the window neither rereads the device nor re-enables
// cancelling after a change.
void TForm26::FormActivate(TObject* Sender) {
  if (MultipointDialogActive != 0) return;
  Button2->SetEnabled(true);
  Label5->SetVisible(false);
  ReadExtraPoints();
  if (Form21 != nullptr) {
    // The unit comes from the unit list of the channel being calibrated, ComboBox5 for channel 1
    // and ComboBox1 otherwise; when UnitSymbol gives null, the label keeps its text.
    const TComboBox* units = Form21->CalibrationChannel == 1 ? Form21->ComboBox5 : Form21->ComboBox1;
    if (const char* unit = calibration::UnitSymbol(units->ItemIndex())) Label8->SetCaption(unit);
  }
  // Until a change is sent, the dialog can be left by cancelling without a restart.
  Button1->SetEnabled(false);
  Button5->SetEnabled(true);
  MultipointDialogActive = 1;
}

// Runs before each command that changes the device's points, so afterwards only the restart exit
// is open, and FormClose chooses Button1Click once Button5 is disabled.
void TForm26::RequireRestart() {
  Button1->SetEnabled(true);
  Button5->SetEnabled(false);
}

void TForm26::Button2Click(TObject* Sender) {
  const std::string typed = Edit1->Text();
  // An empty field sends nothing and does not require a restart.
  if (typed.empty()) {
    ShowUntilOk(LangText(ROW_NO_VALUE), ROW_TITLE_HINT, MB_ICONINFORMATION);
    Edit1->SetFocus();
    return;
  }
  // The device judges the value; a decimal comma is accepted.
  const std::string text = calibration::WithPoint(typed);
  // The restart is required before sending, so even a value the device refuses leaves only the
  // restart exit.
  RequireRestart();
  const std::vector<uint8_t> data = calibration::TextValue(text);
  calibration::Send(CMD_EXT_CAL_POINT, data);
  ReadExtraPoints();
}

// Sends the channel byte and the delete choice, then rereads the count so the buttons match what
// remains.
void TForm26::DeletePoints(uint8_t which) {
  RequireRestart();
  calibration::Send(CMD_DELETE_CAL_POINTS, {ChannelByte(), which});
  ReadExtraPoints();
}

void TForm26::Button3Click(TObject* Sender) { DeletePoints(DELETE_LAST); }
void TForm26::Button4Click(TObject* Sender) { DeletePoints(DELETE_ALL); }

// Leaves with a device restart: it marks the setup as unread and the calibration for reloading,
// clears SetupPresent, flushes the link, closes Form22 and this dialog, and then reconnects.
void TForm26::Button1Click(TObject* Sender) {
  if (Form22 != nullptr) Form22->Button1->SetEnabled(true);
  if (Form21 != nullptr) {
    Form21->SetupReadDone = 0;
    Form21->ReloadCalibration = 1;
  }
  if (Form1 != nullptr) {
    Form1->SetupPresent = 0;
    Form1->FlushLink();
  }
  // Cleared before Close so that FormClose returns at once instead of running this handler again.
  MultipointDialogActive = 0;
  if (Form22 != nullptr) Form22->Close();
  // closing_ is true when called from FormClose; the window is already closing then, so Close is
  // not called a second time.
  if (!closing_) Close();
  if (Form1 != nullptr && Form21 != nullptr) {
    // SoftResetRequested is 1 only for the duration of RestartAndReconnect.
    Form1->SoftResetRequested = 1;
    Form21->RestartAndReconnect();
    Form1->SoftResetRequested = 0;
  }
}

// Leaves without a restart; clearing the flag lets the next opening reread the device and makes
// FormClose return at once.
void TForm26::Button5Click(TObject* Sender) {
  MultipointDialogActive = 0;
  if (!closing_) Close();
}

// Handles closing by the window frame: if no button has cleared the flag, it runs Button5Click
// while cancelling is still allowed and Button1Click after a change, with closing_ set so that
// neither calls Close.
void TForm26::FormClose(TObject* Sender, TCloseAction& Action) {
  if (MultipointDialogActive == 0) return;  // left by one of its buttons
  closing_ = true;
  if (Button5->Enabled())
    Button5Click(Sender);
  else
    Button1Click(Sender);
  // Reset so that later button clicks close the window themselves.
  closing_ = false;
}
