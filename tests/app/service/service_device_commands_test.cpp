// The device commands of the service window's menus and hidden buttons
// against the simulated device: the telegrams, the questions, the restarts,
// and the writes that the device refuses.
#include <ctime>

#include "platform/forms/ui_language.h"
#include "tests/app/link/identity_items.h"
#include "tests/app/service/service_fixture.h"

namespace {

using devsim::Fault;
using devsim::FaultKind;
using devsim::kForever;

class DeviceCommands : public ServiceTest {
 protected:
  // The device model is reached only through a WithDevice callback, so the count is copied out of
  // the lambda.
  int Resets() {
    int n = 0;
    sim_.WithDevice(1, [&](devsim::DeviceModel& m) { n = m.resetCount; });
    return n;
  }
  // Returns a reference into the link's set-up image at the section's image offset plus the
  // field's offset. A test can then read or set that one byte in place.
  uint8_t& Image(SetupSection section, const char* field) {
    return link().SetupImage[static_cast<size_t>(Info(section).image_offset + FieldOf(section, field).offset)];
  }
  // Command and data bytes of each request the device received, oldest first.
  std::vector<std::vector<uint8_t>> Requests() const {
    // Frames under nine bytes are skipped, because they are too short to hold a request. Byte 3 is
    // taken as the command.
    std::vector<std::vector<uint8_t>> requests;
    for (const auto& f : Received()) {
      if (f.size() < 9) continue;
      std::vector<uint8_t> r{f[3]};
      const std::vector<uint8_t> data = DataOf(f);
      r.insert(r.end(), data.begin(), data.end());
      requests.push_back(r);
    }
    return requests;
  }
};

// One parameterized case: the menu or button action, the telegram it must produce with its data,
// and whether an "OK!" box follows.
struct SimpleCommand {
  const char* name;
  std::function<void(TForm21&)> action;
  uint8_t command;
  std::vector<uint8_t> data;
  // The link's confirmation of an answered set-up command.
  bool confirmed = false;
};

// Lets the test framework print a case by its name instead of by its raw bytes.
void PrintTo(const SimpleCommand& c, std::ostream* os) { *os << c.name; }

class OneTelegram : public DeviceCommands, public ::testing::WithParamInterface<SimpleCommand> {};

// The test connects and then disconnects, so no polling requests enter the cleared log. The
// command must then be the only request.
TEST_P(OneTelegram, SendsItsTelegramOnly) {
  const SimpleCommand& c = GetParam();
  Connect();
  window().Button1Click(nullptr);  // disconnected: no polling in the log
  sim_.Log().Clear();
  // Only confirmed commands show "OK!", so only they get a queued answer for that box.
  if (c.confirmed) dialogs_.Answer(IDOK);
  c.action(window());
  // Waits until the command has been received exactly once and the link has nothing pending, so
  // that no late telegram is missed.
  ASSERT_TRUE(PumpUntil([&] { return CountOf(c.command) == 1 && link().PendingCount == 0; }));
  ASSERT_EQ(Requests().size(), 1u) << "only the command's telegram";
  EXPECT_EQ(DataOf(ReceivedOf(c.command)[0]), c.data);
  EXPECT_EQ(BoxTexts(), c.confirmed ? std::vector<std::string>{"OK!"} : std::vector<std::string>{});
  // None of these commands restarts the device.
  EXPECT_EQ(Resets(), 0);
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Service, OneTelegram,
    ::testing::Values(
        SimpleCommand{"ResetLoadCounter", [](TForm21& w) { w.ResetLKZ1Click(nullptr); }, CMD_RESET_LOAD_COUNTER, {}},
        SimpleCommand{"DefaultButton", [](TForm21& w) { w.Button27->Click(); }, CMD_DEFAULTS_TO_EEPROM, {}, true},
        SimpleCommand{"RuntimeButton", [](TForm21& w) { w.Runtime->Click(); }, CMD_RUNTIME_TO_EEPROM, {}, true},
        SimpleCommand{"EraseFF", [](TForm21& w) { w.Button33->Click(); }, CMD_SETUP_ERASE, {0, 0, 0xFF}},
        SimpleCommand{"Erase00", [](TForm21& w) { w.Button34->Click(); }, CMD_SETUP_ERASE, {0, 0, 0}},
        SimpleCommand{"StopContinuousFromAdmin", [](TForm21& w) { w.KontGewichtsmodebeenden1->Click(); },
                      CMD_VALUE_STREAM, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The PC time is read once before and once after the click. The telegram must match the fields of
// one second in that span, which holds even if the clock crosses a second boundary meanwhile.
TEST_F(DeviceCommands, ClockTelegramCarriesThePcTimeFromOneReading) {
  Connect();
  window().Button1Click(nullptr);
  sim_.Log().Clear();
  const std::time_t before = std::time(nullptr);
  window().RTCinVD417stellen1->Click();
  ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_SET_CLOCK) == 1 && link().PendingCount == 0; }));
  const std::time_t after = std::time(nullptr);
  const std::vector<uint8_t> data = DataOf(ReceivedOf(CMD_SET_CLOCK)[0]);
  ASSERT_EQ(data.size(), 7u);
  // The fields name one second between the two readings.
  bool matches = false;
  // Usually only one or two seconds are tried.
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    // The field order is seconds, minutes, hours, day of the month, month counted from 1,
    // two-digit year, then weekday.
    const std::vector<uint8_t> expected{static_cast<uint8_t>(local.tm_sec),        static_cast<uint8_t>(local.tm_min),
                                        static_cast<uint8_t>(local.tm_hour),       static_cast<uint8_t>(local.tm_mday),
                                        static_cast<uint8_t>(local.tm_mon + 1),    static_cast<uint8_t>(local.tm_year % 100),
                                        static_cast<uint8_t>(local.tm_wday)};
    // One matching second is enough.
    matches = matches || expected == data;
  }
  EXPECT_TRUE(matches);
  // The device took it: its status carries no error bit.
  EXPECT_EQ(link().TransferFailed, 0);
}

TEST_F(DeviceCommands, DevicesWithoutAClockGetNoClockTelegram) {
  Connect();
  window().Button1Click(nullptr);
  // Device types 4 and 5 have no clock. After the queued work has been processed, nothing is
  // pending and nothing was sent.
  for (int type : {4, 5}) {
    link().DeviceType = type;
    sim_.Log().Clear();
    window().RTCinVD417stellen1->Click();
    TestApplication().ProcessMessages();
    EXPECT_EQ(link().PendingCount, 0) << type;
    EXPECT_TRUE(Received().empty()) << type;
  }
}

// In demo mode these four entries do nothing: no question, no telegram, and no Profibus tick.
TEST_F(DeviceCommands, DemoModeSkipsTheSetupCommandsWithoutAQuestion) {
  window().DemoMode = 1;
  // Both presence flags are set, so that demo mode and not a missing set-up or backup is what
  // keeps the entries silent.
  link().SetupPresent = 1;
  link().SetupBackupPresent = 1;
  for (TMenuItem* entry : {window().DefaultSetupinVD4171, window().SetupBackup1, window().SetupRestore1,
                           window().Profibus1})
    entry->Click();
  EXPECT_TRUE(dialogs_.Boxes().empty());
  EXPECT_TRUE(Received().empty());
  EXPECT_FALSE(window().Profibus1->Checked());
}

TEST_F(DeviceCommands, DefaultSetupAsksWritesTheDefaultsAndRestarts) {
  Connect();
  sim_.Log().Clear();
  // The first question is declined: no defaults are written, and the set-up counts as present
  // still.
  dialogs_.Answer(IDNO);
  window().DefaultSetupinVD4171->Click();
  EXPECT_EQ(CountOf(CMD_DEFAULTS_TO_EEPROM), 0u);
  EXPECT_EQ(link().SetupPresent, 1);

  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDOK);
  window().DefaultSetupinVD4171->Click();
  // Box 0 is the declined question, box 1 the repeated question and box 2 the confirmation.
  EXPECT_EQ(BoxTexts()[2], "OK!");
  EXPECT_EQ(BoxTexts()[1], "WARNUNG!\nAlle vorhandenen Einstellungen im Gerät gehen verloren!\n\nWollen Sie fortfahren?");
  EXPECT_EQ(dialogs_.Boxes()[1].request.title, "FRAGE");
  EXPECT_EQ(CountOf(CMD_DEFAULTS_TO_EEPROM), 1u);
  EXPECT_EQ(Resets(), 1);
  // Restarted and connected again; the reconnect reads the set-up anew.
  EXPECT_EQ(ServiceConnected, 1);
  const auto requests = Requests();
  const auto defaults = std::find_if(requests.begin(), requests.end(),
                                     [](const auto& r) { return r[0] == CMD_DEFAULTS_TO_EEPROM; });
  const auto reset = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r[0] == CMD_RESET; });
  // The defaults telegram has to reach the device before the reset.
  EXPECT_LT(defaults, reset);
}

// Without an earlier backup the backup runs with no question, shows only "OK!", enables Restore
// and leaves the status line alone.
TEST_F(DeviceCommands, BackupAsksOnlyOverAnEarlierBackupAndEnablesRestore) {
  Connect();
  window().SetupRestore1->SetEnabled(false);
  link().SetupBackupPresent = 0;
  window().Label14->SetCaption("vorher");
  sim_.Log().Clear();
  dialogs_.Answer(IDOK);
  window().SetupBackup1->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"OK!"});
  // Data 2 marks a backup; the restore test below sends the same command with data 1.
  EXPECT_EQ(CountOf(CMD_SETUP_BACKUP, {2}), 1u);
  EXPECT_TRUE(window().SetupRestore1->Enabled());
  EXPECT_EQ(window().Label14->Caption(), "vorher");
  bool backedUp = false;
  sim_.WithDevice(1, [&](devsim::DeviceModel& m) { backedUp = m.setupBackupPresent; });
  EXPECT_TRUE(backedUp);

  // Once a backup is known, the user is asked first. Declining sends nothing more and does not
  // restart the device.
  link().SetupBackupPresent = 1;
  dialogs_.Answer(IDNO);
  window().SetupBackup1->Click();
  EXPECT_EQ(BoxTexts().back(), "ACHTUNG!\nVorhandenes Backup wird überschrieben!\n\nMöchten Sie fortsetzen?");
  EXPECT_EQ(CountOf(CMD_SETUP_BACKUP, {2}), 1u);
  EXPECT_EQ(Resets(), 0);
}

TEST_F(DeviceCommands, RestoreRestartsOnlyWhenTheUserSaysSo) {
  sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.setupBackupPresent = true; });
  Connect();
  window().SetupRestore1->SetEnabled(true);
  window().Label14->SetCaption("vorher");
  sim_.Log().Clear();
  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDOK);
  // The answers are consumed in order: yes to overwriting, OK for "OK!", and no to the restart
  // question.
  dialogs_.Answer(IDNO);
  window().SetupRestore1->Click();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "ACHTUNG!\nVorhandenes Setup wird mit einem gesicherten Backup überschrieben!\n\n"
                            "Möchten Sie fortsetzen?",
                            "OK!", "Gerät neu starten?"}));
  EXPECT_EQ(CountOf(CMD_SETUP_BACKUP, {1}), 1u);
  // Declining the restart leaves the device unreset and the status line and set-up flag unchanged.
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(window().Label14->Caption(), "vorher");
  EXPECT_EQ(link().SetupPresent, 1);

  // The same three boxes again, now with yes to the restart, which resets the device and
  // reconnects.
  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDOK);
  dialogs_.Answer(IDYES);
  window().SetupRestore1->Click();
  EXPECT_EQ(CountOf(CMD_SETUP_BACKUP, {1}), 2u);
  EXPECT_EQ(Resets(), 1);
  EXPECT_EQ(ServiceConnected, 1);
  // The reconnect identified the device again, whose set-up was replaced.
  EXPECT_GT(CountOf(CMD_IDENT_DATA), 0u);
}

// Without a set-up the Profibus entry only asks for a set-up read and sends nothing.
TEST_F(DeviceCommands, ProfibusFlagNeedsASetup) {
  link().SetupPresent = 0;
  dialogs_.Answer(IDOK);
  window().Profibus1->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Bitte Setup von Gerät lesen!"});
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "HINWEIS");
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Error);
  EXPECT_TRUE(Received().empty());
}

// Turning Profibus on sets the LPC "active" byte to 2 and writes the whole 32-byte LPC section to
// its place in the device, then restarts and reconnects. The second click sets the byte back to 0
// and restarts again.
TEST_F(DeviceCommands, ProfibusFlagWritesTheLpcSectionAndRestarts) {
  Connect();
  window().Profibus1->SetChecked(false);
  sim_.Log().Clear();
  window().Profibus1->Click();
  EXPECT_TRUE(window().Profibus1->Checked());
  EXPECT_EQ(Image(SetupSection::LPC, "active"), 2);
  const auto writes = BlockWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].address, SETUP_BASE_1 + Info(SetupSection::LPC).copy_offset);
  ASSERT_EQ(writes[0].bytes.size(), 32u);
  EXPECT_EQ(writes[0].bytes[0], 2);
  EXPECT_EQ(Resets(), 1);
  EXPECT_EQ(ServiceConnected, 1);

  window().Profibus1->Click();
  EXPECT_FALSE(window().Profibus1->Checked());
  EXPECT_EQ(Image(SetupSection::LPC, "active"), 0);
  EXPECT_EQ(window().Label10->Caption(), "Profibus inaktiv");
  EXPECT_EQ(Resets(), 2);
}

TEST_F(DeviceCommands, AProfibusWriteThatFailsChangesNothingAndDoesNotRestart) {
  Connect();
  window().Profibus1->SetChecked(false);
  // A whole copy of the image, so the check below catches a change to any byte, not only the flag.
  const SetupImageBytes before = link().SetupImage;
  const std::string line = window().Label10->Caption();
  // Every block write goes unanswered until the faults are cleared right after the click, so later
  // steps run without the fault.
  sim_.InjectFault(1, Fault(FaultKind::NoAnswer).On(CMD_BLOCK_WRITE).Times(kForever));
  dialogs_.Answer(IDOK);
  window().Profibus1->Click();
  sim_.ClearFaults(1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Fehler beim Schreiben ins Gerät! -> Abbruch!"});
  EXPECT_TRUE(link().SetupImage == before);
  EXPECT_FALSE(window().Profibus1->Checked());
  EXPECT_EQ(window().Label10->Caption(), line);
  EXPECT_EQ(Resets(), 0);
}

// Each click flips the ADM "setup" byte (1 to 0 sets the tick and shows the note) and writes only
// that one byte, without a restart.
TEST_F(DeviceCommands, WriteProtectionTogglesTheAdmByte) {
  Connect();
  Image(SetupSection::ADM, "setup") = 1;
  sim_.Log().Clear();
  window().SetupROClick(nullptr);
  EXPECT_EQ(Image(SetupSection::ADM, "setup"), 0);
  EXPECT_TRUE(window().SetupRO->Checked());
  EXPECT_TRUE(window().Label26->Visible());
  window().SetupROClick(nullptr);
  EXPECT_EQ(Image(SetupSection::ADM, "setup"), 1);
  EXPECT_FALSE(window().SetupRO->Checked());
  EXPECT_FALSE(window().Label26->Visible());
  const std::vector<BlockWrite> expected{{SetupAddress(SetupSection::ADM, "setup"), {0}},
                                         {SetupAddress(SetupSection::ADM, "setup"), {1}}};
  EXPECT_EQ(BlockWrites(), expected);
  EXPECT_EQ(Resets(), 0);

  // Refused by the device: the image, the tick and the label stay.
  sim_.InjectFault(1, Fault(FaultKind::NoAnswer).On(CMD_BLOCK_WRITE).Times(kForever));
  dialogs_.Answer(IDOK);
  window().SetupROClick(nullptr);
  sim_.ClearFaults(1);
  EXPECT_EQ(Image(SetupSection::ADM, "setup"), 1);
  EXPECT_FALSE(window().SetupRO->Checked());
  EXPECT_FALSE(window().Label26->Visible());
}

TEST_F(DeviceCommands, TheDeviceLinesFollowTheLanguageAndTheReadOnlyNoteItsTick) {
  Connect();
  window().Profibus1->SetChecked(false);
  window().Profibus1->Click();
  ASSERT_EQ(window().Label10->Caption(), "Profibus aktiv");
  window().Englisch1Click(nullptr);
  EXPECT_EQ(window().Label10->Caption(), "Profibus active");
  EXPECT_EQ(CurrentUiLanguage(), UiLanguage::English) << "Qt's own texts switch too";
  window().Profibus1->Click();
  EXPECT_EQ(window().Label10->Caption(), "Profibus not active");
  window().Deutsch1Click(nullptr);
  EXPECT_EQ(window().Label10->Caption(), "Profibus inaktiv");
  EXPECT_EQ(CurrentUiLanguage(), UiLanguage::German);

  // Protected, then restarted without reading the set-up again: the note stays with the tick.
  link().Options.setup_reconnect = 0;
  Image(SetupSection::ADM, "setup") = 1;
  window().SetupROClick(nullptr);
  ASSERT_TRUE(window().SetupRO->Checked());
  window().Englisch1Click(nullptr);
  EXPECT_TRUE(window().Label26->Visible());
  EXPECT_EQ(window().Label26->Caption(), "Setup read only!");
  const int before = Resets();
  window().ResetVD4171Click(nullptr);
  ASSERT_EQ(Resets(), before + 1);
  ASSERT_EQ(ServiceConnected, 1);
  EXPECT_TRUE(window().SetupRO->Checked());
  EXPECT_TRUE(window().Label26->Visible());
  EXPECT_EQ(window().Label10->Caption(), "Profibus not active");
  // Back to German, the language that the expected texts in the other tests are written in.
  window().Deutsch1Click(nullptr);
}

// Starting continuous output ends the service connection, closes the port, disables Connect and
// unticks logging. Stopping it sends the stop telegram, after which a normal request and a new
// connect work again.
TEST_F(DeviceCommands, ContinuousOutputStopsTheConnectionAndTheLinkWorksAfterItsStop) {
  Connect();
  window().LogFunktion1->SetChecked(true);
  sim_.Log().Clear();
  dialogs_.Answer(IDOK);
  window().KontModeGewichtswerte1->Click();
  EXPECT_EQ(ServiceConnected, 0);
  EXPECT_FALSE(window().Button1->Enabled());
  EXPECT_EQ(CountOf(CMD_VALUE_STREAM, {1, 1}), 1u);
  EXPECT_TRUE(window().KontModeGewichtswerte1->Checked());
  // Continuous output and the log function exclude each other, so starting it clears the log tick.
  EXPECT_FALSE(window().LogFunktion1->Checked());
  EXPECT_EQ(window().Label14->Caption(), "Kontinuierliche Ausgabe der Gewichtswerte...");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kont. Gewichtsausgabe wurde gestartet"});
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Information);
  EXPECT_FALSE(link().ComPort1->Connected());

  dialogs_.Answer(IDOK);
  window().KontModeGewichtswerte1->Click();
  ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_VALUE_STREAM, {0, 1}) == 1; }));
  EXPECT_FALSE(window().KontModeGewichtswerte1->Checked());
  EXPECT_TRUE(window().Button1->Enabled());
  EXPECT_EQ(window().Label14->Caption(), "");
  EXPECT_EQ(BoxTexts().back(), "Kont. Gewichtsausgabe wurde gestoppt");
  // Waits until the simulated device has really stopped streaming before the next request goes
  // out.
  EXPECT_TRUE(PumpUntil([&] { return !sim_.Model(1).streamRunning; }));
  // The next request gets its answer: the link takes replies again.
  link().ReadErrorCodes();
  EXPECT_EQ(link().TransferFailed, 0);
  window().Button1->Click();
  EXPECT_EQ(ServiceConnected, 1);
}

// The first device has no backup. The second one has a backup, but its backup item goes unread, so
// the window cannot know that it exists.
TEST_F(DeviceCommands, ABackupNotReadFromThisDeviceIsOverwrittenOnlyWhenTheUserSaysSo) {
  AwaitItemAnswersPatiently(link(), sim_, kPatientTimeoutMs);
  sim_.WithDevice(1, [](devsim::DeviceModel& m) {
    FirstDevice(m);
    m.setupBackupPresent = false;
  });
  Connect();
  window().Button1->Click();
  // The next device holds a backup, but does not say so.
  sim_.WithDevice(1, SecondDevice);
  sim_.InjectFault(1, ItemNotRead(IDENT_SETUP_BACKUP));
  Connect();
  // An unread backup item does not enable Restore.
  EXPECT_FALSE(window().SetupRestore1->Enabled());
  sim_.Log().Clear();
  dialogs_.Answer(IDNO);
  // The backup is still treated as possibly there, so the overwrite question appears, and
  // declining it sends no backup telegram.
  window().SetupBackup1->Click();
  EXPECT_EQ(BoxTexts().back(), "ACHTUNG!\nVorhandenes Backup wird überschrieben!\n\nMöchten Sie fortsetzen?");
  EXPECT_EQ(CountOf(CMD_SETUP_BACKUP), 0u);
}

}  // namespace
