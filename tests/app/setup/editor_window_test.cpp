// The set-up editor as a window: activation, set-up copy, toolbar and device
// commands, against the simulated device.
#include "app/diag/factory_admin.h"
#include "app/dialogs/password_dialog.h"
#include "tests/app/setup/known_setup.h"
#include "tests/app/setup/sim_editor_fixture.h"

namespace {

using enum SetupSection;
using Bytes = std::vector<uint8_t>;

// Fixture for driving the editor through show and activate calls, so that its activation handler
// runs the way it does when a user opens or returns to the window.
class EditorWindowTest : public SimEditorTest {
 protected:
  // Show comes before Activate, so each Open gives one activation. The tests treat that activation
  // as what sends the set-up query.
  void Open() {
    editor().Show();
    editor().Activate();
  }
  // Makes another window active and then the editor again.
  void SwitchBack() {
    // Activating Form21 takes the focus away from the editor. Activating the editor again is then
    // a second activation within the same opening, which the tests use to check that the query is
    // not repeated.
    Form21->Show();
    Form21->Activate();
    editor().Activate();
  }
  // Panel 9 of Form1's status bar is where the set-up name is expected. With fewer than ten panels
  // it returns "no panel", so the comparison fails instead of indexing past the end.
  std::string Panel() const {
    return Form1->StatusBar1->PanelCount() > 9 ? Form1->StatusBar1->Panel(9).Text : std::string("no panel");
  }
};

// For each set-up number the simulated device reports, one activation must send exactly one select
// query with data byte 1. It must then set label, colour, copy, stored number, panel and boxes.
// Reported 2 loads the default with two boxes, and the unknown 5 gives a red "FAIL" on the first
// copy.
TEST_F(EditorWindowTest, ActivationTakesTheCopyTheDeviceReports) {
  struct Case {
    uint8_t reported;
    const char* label;
    TColor colour;
    uint16_t base;
    const char* panel;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {0, "SETUP 1", clGreen, SETUP_BASE_1, "SETUP1", {}},
      {1, "SETUP 2", clGreen, SETUP_BASE_2, "SETUP2", {}},
      {2,
       "DEFAULT (SET1)",
       clGreen,
       SETUP_BASE_1,
       "DEFAULT (SET1)",
       {"Gerät läuft mit Default-Setup!",
        "DEFAULT-Setup geladen! Bitte Default-Jumper prüfen, Setup überprüfen oder neu programmieren."}},
      {5, "FAIL", clRed, SETUP_BASE_1, "FAIL", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reported));
    // Each case starts from a fresh program with no copy chosen and SetupQueryDone cleared, so
    // Open is a first activation again.
    NewProgram();
    SetupBase = 0;
    SetupQueryDone = 0;
    // With the log cleared, Requests counts only this case's traffic, which the exact count of one
    // relies on.
    sim_.Log().Clear();
    sim_.WithDevice(1, [&](devsim::DeviceModel& m) { m.activeSetup = c.reported; });
    // Only the boxes added by this case are compared later, so the count is taken before opening.
    const size_t before = dialogs_.Boxes().size();
    // One IDOK is queued per expected box: two for reported 2, none for the others.
    for (size_t i = 0; i < c.boxes.size(); ++i) dialogs_.Answer(IDOK);

    Open();

    ASSERT_EQ(Requests(devsim::CMD_SETUP_SELECT).size(), 1u);
    EXPECT_EQ(Requests(devsim::CMD_SETUP_SELECT)[0].data, Bytes{1});
    EXPECT_EQ(editor().Label133->Caption(), c.label);
    EXPECT_EQ(editor().Label133->Font().Color(), c.colour);
    EXPECT_EQ(SetupBase, c.base);
    EXPECT_EQ(ActiveSetup, c.reported) << "also a number the editor does not know is kept";
    EXPECT_EQ(Panel(), c.panel);
    const std::vector<std::string> texts = BoxTexts();
    // The slice starts at `before`. For reported 2 it must hold exactly the two default-set-up
    // messages, in this order.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(before), texts.end()), c.boxes);
    // Closing ends the opening, so the next case's Open queries again.
    editor().Close();
  }
}

// The fault swallows two select requests, so the query gets no answer.
TEST_F(EditorWindowTest, NoAnswerShowsFailAndKeepsTheCopy) {
  // A non-default copy and number are set first, so a failed query that reset them would be
  // visible.
  SetupBase = SETUP_BASE_2;
  ActiveSetup = 1;
  sim_.InjectFault(1, devsim::Fault(devsim::FaultKind::NoAnswer).On(devsim::CMD_SETUP_SELECT).Times(2));
  Open();
  EXPECT_EQ(editor().Label133->Caption(), "FAIL");
  EXPECT_EQ(editor().Label133->Font().Color(), clRed);
  EXPECT_EQ(SetupBase, SETUP_BASE_2) << "an unanswered query changes no copy";
  EXPECT_EQ(ActiveSetup, 1);
}

// Two extra activations in one opening add no query. Closing clears SetupQueryDone, so the next
// Open sends a second one. The log is not cleared in between, so the count rises to 2.
TEST_F(EditorWindowTest, TheQueryRunsOncePerOpening) {
  Open();
  SwitchBack();
  SwitchBack();
  EXPECT_EQ(Requests(devsim::CMD_SETUP_SELECT).size(), 1u);
  editor().Close();
  EXPECT_EQ(SetupQueryDone, 0);
  Open();
  EXPECT_EQ(Requests(devsim::CMD_SETUP_SELECT).size(), 2u);
}

// Requests that another window still waits for are never dropped by the
// activation; its query follows them through the queue.
TEST_F(EditorWindowTest, ActivationLeavesOtherWindowsRequestsAlone) {
  sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.activeSetup = 1; });
  // A clock read is queued for address 1 before the editor opens, so the editor's query has to
  // queue behind a request it did not make.
  ASSERT_TRUE(Form1->QueueRequest(1, CMD_READ_CLOCK, nullptr, 0, 0, 1));
  Open();
  // Once nothing is pending, both the clock read and the select query have been served.
  ASSERT_TRUE(PumpUntil([] { return Form1->PendingCount == 0; }));
  EXPECT_EQ(Requests(devsim::CMD_READ_CLOCK).size(), 1u);
  EXPECT_EQ(Form1->TransferFailed, 0);
  EXPECT_EQ(Requests(devsim::CMD_SETUP_SELECT).size(), 1u);
  EXPECT_EQ(editor().Label133->Caption(), "SETUP 2");
  EXPECT_EQ(SetupBase, SETUP_BASE_2);
  // A later activation within the same opening still sends no query.
  SwitchBack();
  EXPECT_EQ(Requests(devsim::CMD_SETUP_SELECT).size(), 1u);
}

// With firmware type 1, both activations (Open and SwitchBack) show the same information box and
// stop there. No request goes out and the copy stays unchanged. One IDOK is queued per box.
TEST_F(EditorWindowTest, FirmwareType1StopsEveryActivation) {
  Form1->FirmwareType = 1;
  SetupBase = SETUP_BASE_2;
  dialogs_.Answer(IDOK);
  dialogs_.Answer(IDOK);
  Open();
  SwitchBack();
  const std::string text =
      "RTV482_2 ist nicht kompatibel zur Firmware 0x01!\n\nSetup Routinen können nicht ausgeführt werden! -> ABBRUCH!";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{text, text}));
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Information);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(SetupBase, SETUP_BASE_2);
}

// Button36 and Button35 change copy, number and label within Click itself, before any pumping.
// Their select requests then carry 2 followed by the copy index.
TEST_F(EditorWindowTest, SetupButtonsChooseTheCopyAtOnce) {
  SetupBase = SETUP_BASE_1;
  editor().Button36->Click();
  EXPECT_EQ(SetupBase, SETUP_BASE_2) << "before the request goes out";
  EXPECT_EQ(ActiveSetup, 1);
  EXPECT_EQ(editor().Label133->Caption(), "SETUP 2");
  editor().Button35->Click();
  EXPECT_EQ(SetupBase, SETUP_BASE_1);
  EXPECT_EQ(editor().Label133->Caption(), "SETUP 1");
  // Pumping lets both queued select requests reach the simulated device.
  ASSERT_TRUE(PumpUntil([&] { return Requests(devsim::CMD_SETUP_SELECT).size() == 2; }));
  const std::vector<Request> sent = Requests(devsim::CMD_SETUP_SELECT);
  // The link serves the newest request first.
  EXPECT_EQ(sent[0].data, (Bytes{2, 0}));
  EXPECT_EQ(sent[1].data, (Bytes{2, 1}));
}

// Each button is named by a pointer to a TForm3 member, so one loop can click them all. An empty
// box text means the box's text is not compared.
TEST_F(EditorWindowTest, DeviceCommandsSendTheirRequests) {
  struct Case {
    TButton* TForm3::*button;
    uint8_t command;
    Bytes data;
    std::string box;
  };
  const Case cases[] = {
      {&TForm3::Button13, devsim::CMD_SETUP_CHECKSUM, {1}, ""},
      {&TForm3::Button11, devsim::CMD_SETUP_CHECKSUM, {2}, "OK!"},
      {&TForm3::Button12, devsim::CMD_SETUP_CHECKSUM_TEST, {}, "VD417-CSum OK"},
      {&TForm3::Button20, devsim::CMD_DEFAULTS_TO_EEPROM, {}, "OK!"},
      {&TForm3::Button21, devsim::CMD_RUNTIME_TO_EEPROM, {}, "OK!"},
      {&TForm3::Button45, devsim::CMD_DEFAULTS_TO_EEPROM, {}, "OK!"},
      {&TForm3::Button7, devsim::CMD_LOAD_DEFAULTS, {}, "OK!"},
      {&TForm3::Button9, devsim::CMD_LOAD_EEPROM, {}, "OK!"},
      {&TForm3::Button10, devsim::CMD_SETUP_ACTIVE, {}, ""},
      {&TForm3::Button18, devsim::CMD_RESET, {}, "OK!"},
  };
  editor().RadioButton1->SetChecked(true);
  for (const Case& c : cases) {
    sim_.Log().Clear();
    // One IDOK is queued per command. A new box marks the command as finished, so the loop waits
    // for it before reading the log.
    dialogs_.Answer(IDOK);
    const size_t before = dialogs_.Boxes().size();
    (editor().*c.button)->Click();
    ASSERT_TRUE(PumpUntil([&] { return dialogs_.Boxes().size() > before; })) << static_cast<int>(c.command);
    const std::vector<Request> sent = Requests(c.command);
    ASSERT_EQ(sent.size(), 1u);
    // For the set-up-active command the expected data is byte 1, whatever the table row holds.
    EXPECT_EQ(sent[0].data, c.command == devsim::CMD_SETUP_ACTIVE ? Bytes{1} : c.data);
    if (!c.box.empty()) {
      EXPECT_EQ(dialogs_.Boxes().back().request.text, c.box);
    }
    // The reset is the last row; waiting for the model's reset count keeps the test from ending
    // before the device has restarted.
    if (c.command == devsim::CMD_RESET) {
      ASSERT_TRUE(PumpUntil([&] { return sim_.Model(1).resetCount == 1; }));
    }
  }
  // Box 0 comes from the first row, the checksum request with data 1. rfind at position 0 checks
  // that the text begins with the checksum prefix.
  EXPECT_EQ(dialogs_.Boxes()[0].request.text.rfind("VD417-Setup-CSum : ", 0), 0u);
}

// Button37 clears DeviceIdentified synchronously within Click, before any pumping. The reset then
// goes out with data byte 0.
TEST_F(EditorWindowTest, TopResetSendsTheResetWithoutWaitingAndForgetsTheIdentification) {
  Form1->DeviceIdentified = 1;
  editor().Button37->Click();
  EXPECT_EQ(Form1->DeviceIdentified, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Requests(devsim::CMD_RESET).empty(); }));
  EXPECT_EQ(Requests(devsim::CMD_RESET)[0].data, Bytes{0});
}

// The checks follow Click without pumping, so Button54's click itself has waited for the reset
// with byte 1, the device's restart, and SoftResetRequested returning to 0.
TEST_F(EditorWindowTest, SoftResetRestartsTheDeviceWithTheSoftResetByte) {
  editor().Button54->Click();
  ASSERT_EQ(Requests(devsim::CMD_RESET).size(), 1u);
  EXPECT_EQ(Requests(devsim::CMD_RESET)[0].data, Bytes{1});
  EXPECT_EQ(Form1->SoftResetRequested, 0);
  EXPECT_EQ(sim_.Model(1).resetCount, 1);
}

// "Admin Setup" opens the factory administration at once in supervisor mode,
// and not at all when the password dialog is given up.
TEST_F(EditorWindowTest, AdminSetupIsGuarded) {
  // Local windows replace the globals Form17 and Form7. The globals are set back to nullptr at the
  // end because the locals die when the test returns.
  TForm17 password;
  Form17 = &password;
  TForm7 admin;
  Form7 = &admin;
  for (const int supervisor : {1, 0}) {
    SCOPED_TRACE(supervisor);
    Form1->SupervisorMode = supervisor;
    bool adminShown = false;
    bool passwordAsked = false;
    // Button25's Click does not return while a modal window is up. A 10 ms timer owned by the
    // editor notes which window appeared and closes it, so Click can return.
    TTimer watch(&editor());
    watch.SetInterval(10);
    watch.OnTimer = [&](TObject*) {
      if (admin.Visible()) {
        adminShown = true;
        admin.Close();
      }
      if (password.Visible()) {
        passwordAsked = true;
        password.Button1->Click();  // "Abbrechen"
      }
    };
    watch.SetEnabled(true);
    editor().Button25->Click();
    // Disabling the timer stops it firing between rounds.
    watch.SetEnabled(false);
    EXPECT_EQ(adminShown, supervisor == 1);
    EXPECT_EQ(passwordAsked, supervisor == 0);
  }
  Form7 = nullptr;
  Form17 = nullptr;
}

// The first backup attempt gets an error status: Button58 stays disabled and no box appears. The
// second attempt, sent with data byte 2, enables Button58 and shows the only box, "OK!".
TEST_F(EditorWindowTest, RestoreIsEnabledOnlyByAConfirmedBackup) {
  sim_.InjectFault(1, devsim::Fault(devsim::FaultKind::ErrorStatus).On(devsim::CMD_SETUP_BACKUP).Times(1));
  editor().Button57->Click();
  EXPECT_EQ(Requests(devsim::CMD_SETUP_BACKUP).size(), 1u);
  EXPECT_FALSE(editor().Button58->Enabled());
  dialogs_.Answer(IDOK);
  editor().Button57->Click();
  EXPECT_EQ(Requests(devsim::CMD_SETUP_BACKUP)[1].data, Bytes{2});
  EXPECT_TRUE(editor().Button58->Enabled());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"OK!"});
}

TEST_F(EditorWindowTest, EndLocksTheFactoryFieldsAndClosesTheWindow) {
  Open();
  // Clicking GroupBox24 enables the factory buttons, so the end's locking can be seen.
  editor().GroupBox24->Click();
  ASSERT_TRUE(editor().Button52->Enabled());
  // ENDE hides the window and clears SetupQueryDone. It disables Edit85 to Edit88 and makes them
  // read-only, and disables Button52 and Button53.
  editor().ENDE->Click();
  EXPECT_FALSE(editor().Visible());
  EXPECT_EQ(SetupQueryDone, 0);
  for (TEdit* edit : {editor().Edit85, editor().Edit86, editor().Edit87, editor().Edit88}) {
    EXPECT_FALSE(edit->Enabled());
    EXPECT_TRUE(edit->ReadOnly());
  }
  EXPECT_FALSE(editor().Button52->Enabled());
  EXPECT_FALSE(editor().Button53->Enabled());
}

TEST_F(EditorWindowTest, DefaultImagesFillEverySectionButTheFactoryData) {
  // Filling with 0x11 makes every byte the handler leaves alone recognisable afterwards.
  Form1->SetupImage.fill(0x11);
  editor().Button22Click(nullptr);  // the button is hidden
  const SetupImageBytes defaults = known_setup::Defaults();
  for (const SectionInfo& info : Sections()) {
    // Reading through std::as_const keeps the check from changing the image. SAV must still be all
    // 0x11, and every other section must equal the defaults. No request is sent.
    const auto got = SectionBytes(std::as_const(Form1->SetupImage), info.section);
    if (info.section == SAV)
      EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](uint8_t b) { return b == 0x11; }));
    else
      EXPECT_TRUE(std::equal(got.begin(), got.end(), SectionBytes(defaults, info.section).begin())) << info.name;
  }
  EXPECT_EQ(Form1->SetupPresent, 1);
  EXPECT_TRUE(Requests().empty());
}

// "VD417 -> PC" identifies a device that is not identified yet, then reads.
TEST_F(EditorWindowTest, ReadFromTheToolbarIdentifiesFirst) {
  // Runs identified first, then not identified; the log is cleared for each round.
  for (const int identified : {1, 0}) {
    SCOPED_TRACE(identified);
    sim_.Log().Clear();
    Form1->DeviceIdentified = identified;
    editor().Button5->Click();
    const std::vector<Request> all = Requests();
    const auto firstRead =
        std::find_if(all.begin(), all.end(), [](const Request& r) { return r.command == devsim::CMD_BLOCK_READ; });
    const auto firstIdent =
        std::find_if(all.begin(), all.end(), [](const Request& r) { return r.command == devsim::CMD_IDENT_DATA; });
    ASSERT_NE(firstRead, all.end());
    // An identification request appears only when DeviceIdentified was 0.
    EXPECT_EQ(firstIdent != all.end(), identified == 0);
    if (identified == 0) {
      // It must come before the first block read.
      EXPECT_LT(firstIdent - all.begin(), firstRead - all.begin());
    }
    EXPECT_EQ(Form1->SetupPresent, 1);
  }
}

TEST_F(EditorWindowTest, WriteAllFromTheToolbarNeedsASetup) {
  // The IDOK answers the hint box. With no set-up read, Button6 only shows it and sends nothing.
  dialogs_.Answer(IDOK);
  editor().Button6->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Bitte Setup von Gerät lesen!"});
  EXPECT_TRUE(Requests().empty());
}

}  // namespace

// After "VD417 -> PC" the keyboard focus stays on that button: one key press
// must never write the default set-up ("Default-Setup -> VD417") into the device.
TEST_F(EditorWindowTest, ReadFromTheToolbarLeavesTheFocusWhereItWas) {
  Open();
  editor().Button5->SetFocus();
  // Focus changes arrive through the event loop, so the test pumps until Button5 holds the focus.
  ASSERT_TRUE(PumpUntil([&] { return editor().Button5->Focused(); }));
  sim_.Log().Clear();
  editor().Button5->Click();
  ASSERT_FALSE(Requests(devsim::CMD_BLOCK_READ).empty());
  // A predicate that never holds makes this a 200 ms pump, giving any deferred focus change time
  // to happen. Button45 is the button that sends the defaults to the device's EEPROM.
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(editor().Button45->Focused());
  EXPECT_TRUE(editor().Button5->Focused());
}
